// A member whose action points are spent (by the fight just fought, or as a
// mission opens) is ordered onto a container as a click orders it: he walks
// over; when the points a use costs are not back as he gets there, the use is
// refused at once and the player is told ("Too few action points."); the
// player's next click, once the points are back, opens it. A use never waits
// for the points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/entity/actor/Actor.h"
#include "game/net/GameCommand.h"
#include "game/world/SpawnDriver.h"
#include "game/world/WorldHandler.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

struct LootRecorder : WorldHandler {
    EntityHandle loot;
    std::vector<std::string> told; // the texts floated over the member
    void openLoot(EntityHandle, EntityHandle target) override { loot = target; }
    void floatText(EntityHandle, const WideString& text, halcyx::Color32) override { told.push_back(text.toUtf8()); }
};

class SpentMemberUseTest : public test::BuiltContentFixture {
protected:
    // The mission opened with one player's squad (the demo's first soldier) come in; its member, or null.
    Actor* enter(const char* mission)
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString(mission), true, nullptr);
        world().setHandler(&panels_);
        SpawnParticipant local = localParticipant();
        local.squad.push_back(
            halcyx::fileManager.open(WideString("entities/squad/demo/soldier_1.ent"), halcyx::openRead));
        std::vector<SpawnParticipant> participants{local};
        if (SpawnDriver::run(world(), GameOptions(), false, participants) != 0 || participants[0].seat <= 0)
            return nullptr;
        Player& squad = world().players[static_cast<size_t>(participants[0].seat)];
        return squad.memberCount() > 0 ? dynamic_cast<Actor*>(squad.getActorMember(0).get()) : nullptr;
    }
    // The placed thing by its tag, else by its name.
    EntityHandle thing(const char* name)
    {
        if (Entity* tagged = this->tagged(name))
            return tagged->handle();
        std::vector<EntityHandle> all;
        world().entities().collectEntityHandles(all);
        for (EntityHandle handle : all)
            if (handle.get()->isPlacedOnMap() && handle.get()->getCustomName().toUtf8() == name)
                return handle;
        return EntityHandle();
    }

    LootRecorder panels_;
};

TEST_F(SpentMemberUseTest, AUseShortOfPointsIsRefusedAndToldAndTheNextClickOpens)
{
    struct Row {
        const char* mission;
        const char* container;
    };
    for (const Row& row : {Row{"campaigns/missions/kyv/outpost.mis", "outpostCrate"},
                           Row{"campaigns/missions/kyv/bunker.mis", "Bunker Locker"},
                           Row{"campaigns/missions/kyv/refinery.mis", "Fuel Store"}}) {
        SCOPED_TRACE(std::string(row.mission) + ": " + row.container);
        Actor* member = enter(row.mission);
        ASSERT_NE(member, nullptr);
        std::vector<EntityHandle> all;
        world().entities().collectEntityHandles(all);
        for (EntityHandle handle : all)
            if (handle.get()->isActor() && handle.get()->isAlive() && member->isEnemyOf(handle))
                handle.get()->killOutright(WideString());
        runTicks(20);
        const EntityHandle container = thing(row.container);
        ASSERT_TRUE(container.isValid()) << "the mission has no such container";
        GameCommand use;
        use.code = GameCommand::Use;
        use.actorIndex = static_cast<uint16_t>(member->tableIndex());
        use.handleA = container;
        const auto click = [&] {
            panels_.loot = EntityHandle();
            panels_.told.clear();
            member->doCommand(use);
            runTicks(400);
        };

        // Spent, as the fight leaves him: he walks over; short of the points there, he is told so.
        member->changeActionPoints(-100.0f);
        ASSERT_LT(member->getActionPoints(), 1);
        click();
        const bool opened = panels_.loot == container;
        const bool toldShort =
            std::find(panels_.told.begin(), panels_.told.end(), "Too few action points.") != panels_.told.end();
        EXPECT_TRUE(opened != toldShort) << "the use either opens it or is refused and told";

        // Standing by it, spent again: refused at once and told; it does not open while he stands there.
        member->changeActionPoints(-100.0f);
        click();
        EXPECT_FALSE(panels_.loot.isValid()) << "a use short of its points waited for them";
        EXPECT_NE(std::find(panels_.told.begin(), panels_.told.end(), "Too few action points."), panels_.told.end());

        // The points came back while he stood: the next click opens it.
        click();
        EXPECT_EQ(panels_.loot, container) << "the second use did not open it (the member stands at "
                                           << member->position.x << "," << member->position.z << ")";
    }
}

} // namespace
} // namespace kyv
