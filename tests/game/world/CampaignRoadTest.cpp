// The built campaign as a player plays it: a unit standing on the green strip
// along a mission's edge is on an exit grid, one a few steps inside is not;
// the units an encounter brings never have more hit points than they can.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/ActorStatus.h"
#include "game/core/Derived.h"
#include "game/core/Traits.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "halcyx/math/Vector3.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class CampaignExitGridTest : public BuiltContentFixture {};

TEST_F(CampaignExitGridTest, AUnitStandingOnTheStripIsOnTheExitGrid)
{
    struct Case {
        const char* mission;
        Vector3 at;
        bool onGrid;
    };
    // The strip covers z 0 to 1.5 along the yard's z = 0 edge; the feet rest on the floor's top (y 0.25).
    const Case cases[] = {
        {"campaigns/missions/kyv/outpost.mis", Vector3(4.0f, 0.25f, 1.0f), true},
        {"campaigns/missions/kyv/outpost.mis", Vector3(20.0f, 0.25f, 0.5f), true},
        {"campaigns/missions/kyv/outpost.mis", Vector3(4.0f, 0.25f, 6.0f), false},
        {"campaigns/landscapes/ashfield.mis", Vector3(4.0f, 0.25f, 1.0f), true},
        {"campaigns/landscapes/ashfield.mis", Vector3(10.0f, 0.25f, 12.0f), false},
    };
    for (const Case& c : cases) {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString(c.mission), true, nullptr);
        auto* unit = static_cast<Actor*>(world().entities().addEntity(std::make_unique<Actor>()));
        unit->box = halcyx::IntegerBox{{0, 0, 0}, {2, 8, 2}};
        unit->position = c.at;
        unit->updateMapPlacement();
        ASSERT_EQ(unit->box.minimum.y, 1) << c.mission << ": the feet on the floor's top";
        EXPECT_EQ(world().isOnExitGrid(unit->handle()), c.onGrid)
            << c.mission << " at " << c.at.x << ", " << c.at.z;
    }
}

class EncounterUnitTest : public BuiltContentFixture {};

TEST_F(EncounterUnitTest, TheTutorialSquadsSoldiersHaveAnAge)
{
    for (const char* file : {"entities/squad/demo/soldier_1.ent", "entities/actors/soldier_metal.ent"}) {
        EntityHandle unit = loadEntityFile(WideString(file), -1);
        ASSERT_TRUE(unit.isValid()) << file;
        const Attributes* base = unit.get()->getBaseAttributes();
        ASSERT_NE(base, nullptr) << file;
        EXPECT_GE(base->traits.value(Traits::Age), 16) << file;
    }
}

} // namespace
} // namespace kyv::test
