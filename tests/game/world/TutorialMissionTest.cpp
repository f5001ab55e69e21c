// The tutorial missions as the generator stored them: the skirmish on the
// one-region map and its variants on the two-region map, every unit armed.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

using TutorialMissionTest = BuiltContentFixture;

TEST_F(TutorialMissionTest, EachTutorialPitsSixArmedMembersAgainstArmedRaiders)
{
    struct Case {
        const char* name;
        size_t regions;
    };
    const Case cases[] = {{"tut1", 1}, {"tut2a", 2}, {"tut2b", 2}, {"tut2c", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(
            WideString::fromUtf8((std::string("campaigns/missions/tutorials/") + c.name + ".mis").c_str()), true,
            nullptr);
        EXPECT_EQ(world().map().regions().size(), c.regions);
        std::string prefix = std::string("MISSION_") + c.name;
        for (char& ch : prefix)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_FALSE(world().missionText(WideString::fromUtf8((prefix + "_NAME").c_str())).isEmpty());

        world().players[1].info.active = 1;
        ASSERT_TRUE(world().finishSpawning());
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_TRUE(world().players[1].getActorMember(i).isValid()) << "member " << i;
        EXPECT_FALSE(world().players[1].getActorMember(6).isValid());
        Entity* member = tagged("member1");
        ASSERT_NE(member, nullptr);
        for (const char* unitTag : {"member1", "member6", "foe1", "foe2"}) {
            Entity* unit = tagged(unitTag);
            ASSERT_NE(unit, nullptr) << unitTag;
            EntityHandle held = unit->getItemInSlot(0);
            ASSERT_TRUE(held.isValid()) << unitTag;
            // Held, not a bare hand: the unit's template carries the pistol, so it stays when
            // the mission re-reads its units from their templates.
            EXPECT_EQ(held.get()->entPath().toUtf8(), "entities/weapons/pistols/pistol9mm.ent") << unitTag;
            EXPECT_GT(held.get()->getLoadedAmmoCount(), 0) << unitTag << "'s pistol is loaded";
        }
        for (const char* foe : {"foe1", "foe2"})
            EXPECT_TRUE(member->isEnemyOf(tagged(foe)->handle())) << foe;
    }
}

} // namespace
} // namespace kyv::test
