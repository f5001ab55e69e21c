// How a decided network game ends for each of its players: the outcome its
// actions announced picks each player's end screen whatever exit the
// mission's "End Mission" names, and every player goes back to the lobby;
// a joiner still in the game when the host has gone back follows him with
// the end screen of the outcome; the end screen counts the games each
// player won.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/EndScreenRequest.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/PlayerListRows.h"
#include "game/net/StartMessage.h"
#include "game/net/WPlayerList.h"
#include "game/world/ScoreTable.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/WindowLifeline.h"

namespace ingametest {
namespace {

class NetworkGameEndTest : public InGameFixture {
protected:
    // The three end-screen flags as one word: "win", "fail", "death" or "none".
    static std::string endScreen()
    {
        if (showWinScreen)
            return "win";
        if (showFailScreen)
            return "fail";
        return showDeathScreen ? "death" : "none";
    }
    void receive(const std::vector<uint8_t>& bytes)
    {
        client->receive(bytes.data(), bytes.size(), halcyx::Network::noPeer);
    }
};

TEST_F(NetworkGameEndTest, EndMissionInANetworkGameShowsTheAnnouncedOutcomeAndLeadsBackToTheLobby)
{
    struct Case {
        const char* what;
        bool network;
        bool announced; // an outcome action decided the game
        bool localWon;
        MissionExit exit;
        const char* screen;
        bool backToLobby;
    };
    for (const Case& c : {
             Case{"the loser of a decided game, the mission naming the win screen", true, true, false,
                  MissionExit::WinScreen, "fail", true},
             Case{"the winner of a decided game, the mission naming the fail screen", true, true, true,
                  MissionExit::FailScreen, "win", true},
             Case{"a network game nobody decided", true, false, false, MissionExit::WinScreen, "win", true},
             Case{"a single player's mission", false, true, false, MissionExit::WinScreen, "win", false},
         }) {
        SCOPED_TRACE(c.what);
        client->setReturnToLobby(false);
        showWinScreen = showFailScreen = showDeathScreen = false;
        world().multiplayer = c.network ? 1 : 0;
        world().outcomeTick = c.announced ? 160 : -1;
        player(Local).hasWon = c.localWon ? 1 : 0;
        player(Other).hasWon = c.localWon ? 0 : 1;
        WGameMain& screen = openMain();
        addUnit(Local);
        const windowtest::WindowLifeline screenAlive(&screen);
        world().endMission(c.exit);
        EXPECT_EQ(endScreen(), c.screen);
        EXPECT_EQ(client->returnsToLobby(), c.backToLobby);
        EXPECT_TRUE(!screenAlive.alive() || screen.isClosing());
        closeMain();
        seatPlayers();
    }
    showWinScreen = showFailScreen = showDeathScreen = false;
}

TEST_F(NetworkGameEndTest, AJoinerStillInTheGameFollowsTheHostBackToTheLobby)
{
    world().multiplayer = 1;
    world().outcomeTick = 160;
    player(Local).hasWon = 1;
    addUnit(Local);
    showWinScreen = showFailScreen = showDeathScreen = false;
    LobbyStateMessage lobby;
    lobby.missionPath = "missions/demo/demo.mis";
    receive(lobby.toBytes());
    StartMessage start;
    receive(start.toBytes());
    ASSERT_TRUE(client->started());
    WGameMain& screen = openMain();
    const windowtest::WindowLifeline screenAlive(&screen);

    // The host's server went back to the lobby: its lobby state clears every ready flag.
    lobby.readyReset = 1;
    receive(lobby.toBytes());
    EXPECT_TRUE(client->returnsToLobby());
    EXPECT_TRUE(!screenAlive.alive() || (screen.isClosing() && screen.exitCode() == halcyx::kExitCancel));
    EXPECT_EQ(endScreen(), "win") << "the outcome the game announced";
    showWinScreen = false;
}

TEST_F(NetworkGameEndTest, APlayerWhoQuitsADecidedGameBeforeItsEndSeesItsOutcome)
{
    world().multiplayer = 1;
    world().options.numGames = 1;
    world().outcomeTick = 160; // announced; the match's end has not come round yet
    player(Local).hasWon = 1;
    addUnit(Local);
    showWinScreen = showFailScreen = showDeathScreen = false;
    WGameMain& screen = openMain();
    const windowtest::WindowLifeline screenAlive(&screen);
    bed.input().idle(2).then([&] {
        for (halcyx::WWindow* w = client->firstChild(); w; w = w->nextSibling())
            if (auto* box = dynamic_cast<WKYVMessageBox*>(w))
                box->close(1); // the first button: Yes
    });
    screen.setMode(WGameMain::ModeQuit);
    if (!screenAlive.alive())
        main = nullptr;
    EXPECT_TRUE(client->returnsToLobby());
    EXPECT_EQ(endScreen(), "win");
    showWinScreen = false;
}

TEST_F(NetworkGameEndTest, TheEndScreenCountsTheGamesEachPlayerWon)
{
    world().multiplayer = 1;
    for (int32_t index : {Local, Other}) {
        Player& seat = player(index);
        seat.info.active = 1;
        seat.info.inGame = 1;
        seat.info.setName(index == Local ? "Anna" : "Bert");
        seat.tally = 0;
    }
    player(Local).roundsWon = 2;
    player(Other).roundsWon = 1;
    world().scoreTable()->update();
    std::vector<std::pair<std::string, int32_t>> won;
    for (halcyx::WListItem* row : buildScoreRows(*client, true)) {
        if (auto* item = dynamic_cast<WPlayerItem*>(row))
            won.emplace_back(item->name().toUtf8(), item->points());
        delete row;
    }
    std::sort(won.begin(), won.end());
    EXPECT_EQ(won, (std::vector<std::pair<std::string, int32_t>>{{"Anna", 2}, {"Bert", 1}}));
}

} // namespace
} // namespace ingametest
