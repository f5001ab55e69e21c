// A network game on any mission the lobby offers, as its players meet it:
// ready players start whatever the mission seats; a host who leaves a decided game for the lobby takes the joiners
// still in that game back with him, where before they waited for frames that
// never came.
#include <functional>
#include <string>

#include "common/EndScreenRequest.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVMessageBox.h"
#include "game/gui/lobby/WGameSetup.h"
#include "game/gui/lobby/WPassBox.h"
#include "halcyx/gui/WEditBox.h"
#include "game/net/WMultiEndScreen.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/lobby/LobbyFixture.h"
#include "tests/support/window/WindowLifeline.h"

namespace lobbytest {
namespace {

constexpr const char* kLobbyMission = "missions/assault/uphill battle.mis";

// The in-game screen of a joiner: the one client window that plays the game.
class GameScreen : public Client::ClientWindow {
public:
    explicit GameScreen(halcyx::WWindow* parent) : ClientWindow(parent, halcyx::Rect{0, 0, 800, 600}) {}
    bool isGameMain() const override { return true; }
};

class EveryMissionLobby : public LobbyFixture {
protected:
    // The host and a joiner in the host's game, the joiner ready.
    Client& hostAndReadyGuest(const MissionHeader& header)
    {
        writeMission(kLobbyMission, header);
        hostGame();
        Client& guest = joinGuest("Guest");
        guest.ownPlayer().ready = 1;
        guest.sendPlayerInfo();
        pump();
        return guest;
    }
    // The text of the modal message box the next start shows; empty when none comes.
    std::string boxShownBy(const std::function<void()>& act)
    {
        std::string shown;
        bed.input().idle(1).then([this, &shown] {
            if (auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop())) {
                shown = listText(box->textList());
                box->requestClose(halcyx::kExitOk);
            }
        });
        act();
        return shown;
    }
};

TEST_F(EveryMissionLobby, ReadyPlayersStartWhateverTheMissionsPlayerLimit)
{
    // Start asks only that every player be ready: a player the mission seats no one for watches the game.
    struct Case {
        const char* what;
        int32_t maxPlayers;
    };
    for (const Case& c : {Case{"a one-player mission with two joined", 1}, Case{"a two-player mission with two joined", 2}}) {
        SCOPED_TRACE(c.what);
        MissionHeader header = headerOf(MissionHeader::GameNormal, {{"Squad", 1}}, {{"Runner", 1, 1}});
        header.maxPlayers = c.maxPlayers;
        hostAndReadyGuest(header);
        auto* lobby = new WGameSetup(host.get(), &server());
        pump();
        const std::string shown = boxShownBy([lobby] { lobby->startGame(); });
        pump();
        EXPECT_TRUE(server().isStarted());
        EXPECT_EQ(shown, "");
        bed.frames(1);
        guests.clear();
        host.reset();
        bed.frames(1);
    }
}

TEST_F(EveryMissionLobby, JoinersFollowAHostWhoLeavesADecidedGameForTheLobby)
{
    Client& guest = hostAndReadyGuest(headerOf(MissionHeader::GameAssault, {{"Team 1", 1}, {"Team 2", 2}},
                                               {{"Attacker", 1, 1}, {"Defender", 2, 2}}));
    server().startGame(true);
    pump();
    ASSERT_TRUE(guest.started());
    auto* screen = new GameScreen(&guest);
    const windowtest::WindowLifeline screenAlive(screen);

    // The host quits the decided game: while his end screen shows, the joiner's game ends, the session kept.
    host->setReturnToLobby(true);
    showWinScreen = true;
    bool followed = false;
    bool gameClosed = false;
    bed.input().idle(2).then([&] {
        for (int32_t round = 0; round < 4; ++round)
            guest.poll();
        followed = guest.returnsToLobby();
        gameClosed = !screenAlive.alive() || (screen->isClosing() && screen->exitCode() == halcyx::kExitCancel);
        for (halcyx::WWindow* child = host->firstChild(); child != nullptr; child = child->nextSibling())
            if (auto* end = dynamic_cast<WMultiEndScreen*>(child); end != nullptr && !end->isClosing())
                end->close(halcyx::kExitOk);
    });
    host->finishMultiplayerGame();
    EXPECT_TRUE(followed) << "the joiner goes back to the lobby with the host";
    EXPECT_TRUE(gameClosed) << "the joiner's game screen ends";
    EXPECT_TRUE(guest.shownMessages().empty()) << "the session goes on: nothing says it was lost";
    EXPECT_NE(guest.network(), nullptr);
    EXPECT_FALSE(server().isStarted()) << "the host's server is back in the lobby";

    // Back in the lobby, a new lobby state (ready flags cleared by the host's mission choice) ends nothing.
    guest.setReturnToLobby(false);
    auto* lobby = new WGameSetup(&guest, nullptr);
    pump();
    server().broadcastLobby(true);
    pump();
    EXPECT_FALSE(lobby->isClosing());
    EXPECT_FALSE(guest.returnsToLobby());
    bed.frames(1);
}

TEST_F(EveryMissionLobby, ReturnInTheJoinPasswordBoxLeavesTheBoxOpen)
{
    // Only Ok and Cancel end the box: Return in its edit box does nothing.
    auto* box = new WPassBox(&bed.manager());
    const windowtest::WindowLifeline boxAlive(box);
    const halcyx::Rect edit = box->passwordBox->rect();
    const halcyx::Point inside{box->rect().left + edit.left + 10, box->rect().top + edit.top + 5};
    std::string typed;
    bool openAfterReturn = false;
    bed.input().idle(1).click(inside).key('E', 'e').key('M', 'm').then([&] {
        typed = narrow(box->passwordBox->text());
    }).key(10).idle(2).then([&] {
        openAfterReturn = boxAlive.alive() && !box->isClosing();
        if (openAfterReturn)
            box->requestClose(halcyx::kExitCancel);
    });
    EXPECT_EQ(box->runModal(), halcyx::kExitCancel);
    EXPECT_TRUE(openAfterReturn);
    EXPECT_EQ(typed, "em");
}

} // namespace
} // namespace lobbytest
