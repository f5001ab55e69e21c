// How the in-game main window ends a mission for the triggers: the end-screen
// flags, the leader's sex for the failure picture and exit code 16; and the
// jump to a campaign mission that keeps the client's campaign loop going.
#include "game/world/WorldHandler.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using EndMissionHookTest = InGameFixture;

TEST_F(EndMissionHookTest, EndMissionSetsItsScreenFlagAndTheLeadersSexThenClosesWith16)
{
    struct Row {
        MissionExit exit;
        bool male;
        bool death;
        bool fail;
        bool win;
    };
    const Row rows[] = {
        {MissionExit::MainMenu, true, false, false, false},
        {MissionExit::DeathScreen, false, true, false, false},
        {MissionExit::FailScreen, true, false, true, false},
        {MissionExit::WinScreen, false, false, false, true},
    };
    // One window serves every row: closing an already closing window changes nothing.
    WGameMain& screen = openMain();
    TestUnit* leader = addUnit(Local);
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.exit));
        showDeathScreen = showFailScreen = showWinScreen = false;
        leaderIsMale = !row.male;
        leader->male = row.male;
        world().endMission(row.exit);
        EXPECT_EQ(showDeathScreen, row.death);
        EXPECT_EQ(showFailScreen, row.fail);
        EXPECT_EQ(showWinScreen, row.win);
        EXPECT_EQ(leaderIsMale, row.male) << "recorded for every screen, the main menu's too";
        EXPECT_TRUE(screen.isClosing());
        EXPECT_EQ(screen.exitCode(), halcyx::kExitCancel);
    }
}

TEST_F(EndMissionHookTest, LeavingForThePendingMissionKeepsTheCampaignLoopGoing)
{
    WGameMain& screen = openMain();
    ASSERT_TRUE(client->campaignLoopMayEnd);
    world().handler->leaveForPendingMission();
    EXPECT_FALSE(client->campaignLoopMayEnd);
    EXPECT_EQ(screen.exitCode(), halcyx::kExitCancel);
}

} // namespace
} // namespace ingametest
