// The tutorials played as a new player plays them: a member told to talk to
// the trader or to loot a body out of reach walks over first; the last two
// tutorials are two different missions; and each tutorial ends, its objective
// set at the start and completed once no raider stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/net/GameCommand.h"
#include "game/script/TriggerManager.h"
#include "game/world/SpawnDriver.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class TutorialField : public BuiltContentFixture {
protected:
    void openTutorial(const char* name)
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(
            WideString::fromUtf8((std::string("campaigns/missions/tutorials/") + name + ".mis").c_str()), true,
            nullptr);
        SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        std::vector<SpawnParticipant> participants{local};
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
    }
    // Hands the unit a command as the dispatcher gets it from the wire.
    static void command(Entity& unit, uint8_t code, EntityHandle target)
    {
        GameCommand order;
        order.code = code;
        order.actorIndex = static_cast<uint16_t>(unit.tableIndex());
        order.handleA = target;
        unit.doCommand(order);
    }
    static float apart(Entity& a, Entity& b) { return (a.position - b.position).length(); }
    bool objectiveListed(const std::vector<WideString>& list) const
    {
        return std::find(list.begin(), list.end(), WideString("OBJ_RAIDERS")) != list.end();
    }
};

TEST_F(TutorialField, AMemberToldToTalkOrLootOutOfReachWalksOverFirst)
{
    // The member of the squad farthest from the trader, fresh from the briefing.
    openTutorial("tut2a");
    Entity* arlo = tagged("member1");
    Entity* odo = tagged("trader");
    ASSERT_TRUE(arlo && odo);
    auto* talker = dynamic_cast<Actor*>(arlo);
    ASSERT_NE(talker, nullptr);
    ASSERT_FALSE(talker->canReach(odo->handle()));
    const Vector3 start = arlo->position;
    command(*arlo, GameCommand::Interact, odo->handle());
    runTicks(300);
    EXPECT_TRUE(talker->canReach(odo->handle()))
        << "from " << start.x << "," << start.z << " to " << arlo->position.x << "," << arlo->position.z;

    // A raider's body far from a member: the member walks to it and opens it (the squad has had time to
    // gather its action points).
    openTutorial("tut1");
    runTicks(100);
    Entity* boss = tagged("foe1");
    Entity* member = tagged("member4");
    ASSERT_TRUE(boss && member);
    boss->killOutright(WideString());
    ASSERT_FALSE(boss->isAlive());
    auto* looter = dynamic_cast<Actor*>(member);
    ASSERT_NE(looter, nullptr);
    ASSERT_FALSE(looter->canReach(boss->handle()));
    command(*member, GameCommand::Use, boss->handle());
    runTicks(400);
    EXPECT_TRUE(looter->canReach(boss->handle())) << "ends " << apart(*member, *boss) << " from the body";
    EXPECT_EQ(looter->getLootSource(), boss->handle());
}

TEST_F(TutorialField, TheOutpostKeepsItsRaidersBehindTheHouseUnlikeTheCrossing)
{
    // The house stands between z 9 and 13.5 (world units) on both maps of two regions.
    struct Places {
        float squadZ = 0.0f;
        float raidersZ = 0.0f;
    };
    auto places = [this](const char* name) {
        openTutorial(name);
        Places at;
        at.squadZ = tagged("member1")->position.z;
        at.raidersZ = std::min(tagged("foe1")->position.z, tagged("foe2")->position.z);
        return at;
    };
    const Places crossing = places("tut2b");
    const Places outpost = places("tut2c");
    EXPECT_LT(crossing.raidersZ, 9.0f) << "the crossing's raiders wait before the house";
    EXPECT_GT(crossing.squadZ, 13.0f) << "the crossing's squad comes from behind it";
    EXPECT_GT(outpost.raidersZ, 13.5f) << "the outpost's raiders hold out behind the house";
    EXPECT_LT(outpost.squadZ, 9.0f) << "the outpost's squad comes from the yard before it";
}

TEST_F(TutorialField, EachTutorialSetsItsObjectiveAndCompletesItOnceNoRaiderStands)
{
    for (const char* name : {"tut1", "tut2a", "tut2b", "tut2c"}) {
        SCOPED_TRACE(name);
        openTutorial(name);
        runTicks(20);
        EXPECT_TRUE(objectiveListed(world().missionStringsA));
        EXPECT_FALSE(objectiveListed(world().missionStringsB));
        EXPECT_EQ(world().triggers.deathText(), WideString("TUT_LOST"));
        EXPECT_FALSE(world().missionText(WideString("TUT_LOST")).isEmpty());
        EXPECT_FALSE(world().missionText(WideString("TUT_DEBRIEF")).isEmpty());

        tagged("foe1")->killOutright(WideString());
        runTicks(100);
        EXPECT_FALSE(objectiveListed(world().missionStringsB)) << "a raider still stands";
        tagged("foe2")->killOutright(WideString());
        runTicks(150);
        EXPECT_TRUE(objectiveListed(world().missionStringsB));
        ASSERT_EQ(world().debriefLines.size(), 1u);
        EXPECT_EQ(world().debriefLines[0].key, WideString("TUT_DEBRIEF"));
    }
}

} // namespace
} // namespace kyv::test
