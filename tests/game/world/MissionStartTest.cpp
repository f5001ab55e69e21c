// A mission's start in the game's order (its start triggers, then the squad's
// spawn, which moves the clock to the mission's start hour): the timers the
// start triggers set count from the start; and the text shown when the main
// character falls, which the start chose, goes on over a save and a load.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/SpawnDriver.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class MissionStartTest : public BuiltContentFixture {
protected:
    // Opens the mission and starts it as the client does: start triggers first, then the spawn.
    void start(const char* mission)
    {
        world().openMission(WideString(mission), true, nullptr);
        startLoaded();
    }
    void startLoaded()
    {
        world().makeCurrentTriggerWorld();
        world().triggers.startMission();
        SpawnParticipant local = localParticipant();
        std::vector<SpawnParticipant> participants{local};
        World::savedGameMode = 0;
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
    }
    // Saves the world and loads the save into a fresh world, as the game's load does.
    void saveAndLoad()
    {
        const halcyx::test::fs::path folder = halcyx::test::scratchFolder();
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        Server host;
        SessionLink writer(&host);
        SaveHeader header;
        ASSERT_TRUE(world().saveMission(WideString("quicksave.sav"), nullptr, &header, &writer));
        World::current = std::make_unique<World>();
        world().reset();
        world().sessionFlag = 1;
        Server loaded;
        SessionLink reader(&loaded);
        world().openMission(WideString("quicksave.sav"), true, nullptr, &reader);
    }
};

TEST_F(MissionStartTest, TimersTheStartTriggersSetCountFromTheStartHour)
{
    // The campaign's first day begins at 06:29; the outpost starts at 09:00, three clock hours on.
    world().gameTimeMs = 0;
    ASSERT_NO_FATAL_FAILURE(start("campaigns/missions/kyv/outpost.mis"));
    ASSERT_GE(world().gameTimeMs, 3 * 1200000);
    ASSERT_LT(world().gameTimeMs, 3 * 1200000 + 1000);
    EXPECT_EQ(world().timers.getValue(WideString("convoy")), 60000) << "the convoy is a minute away";
}

TEST_F(MissionStartTest, ATutorialsDeathTextGoesOnOverASaveAndALoad)
{
    ASSERT_NO_FATAL_FAILURE(start("campaigns/missions/tutorials/tut2c.mis"));
    runTicks(5);
    ASSERT_EQ(world().triggers.deathText().toUtf8(), "TUT_LOST") << "the tutorial chose its own";
    ASSERT_NO_FATAL_FAILURE(saveAndLoad());
    ASSERT_EQ(world().resumedGame, 1);
    ASSERT_NO_FATAL_FAILURE(startLoaded());
    EXPECT_EQ(world().triggers.deathText().toUtf8(), "TUT_LOST");
    runTicks(5);
    EXPECT_EQ(world().triggers.deathText().toUtf8(), "TUT_LOST");

    // A mission opened afresh in the same world draws a text of its own again.
    ASSERT_NO_FATAL_FAILURE(start("campaigns/missions/kyv/outpost.mis"));
    EXPECT_EQ(world().triggers.deathText().toUtf8().rfind("failure0", 0), 0u) << world().triggers.deathText().toUtf8();
}

} // namespace
} // namespace kyv::test
