// When the game window sends a network player back to the lobby: an observer
// when the decided game's end timer runs out, a player who quits a match whose
// outcome is announced; a player who quits a game under way leaves the session.
#include "common/WKYVMessageBox.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/WindowLifeline.h"

namespace ingametest {
namespace {

class LobbyReturnTest : public InGameFixture {};

TEST_F(LobbyReturnTest, ADecidedGameLeadsBackToTheLobbyAndAQuitUnderWayDoesNot)
{
    struct Case {
        const char* what;
        bool observer;        // no record of the local player: the game ends by the end timer
        bool network;         // a network game, not a single player's
        int32_t outcomeTick;  // -1: no outcome announced
        int32_t roundNumber;  // of numGames 3
        bool backToLobby;
    };
    for (const Case& c : {
             Case{"an observer's game ends", true, true, 160, 3, true},
             Case{"a player quits the decided match", false, true, 160, 2, true},
             Case{"a player quits the match under way", false, true, -1, 2, false},
             Case{"a player quits between two rounds", false, true, 160, 0, false},
             Case{"a single player quits after his mission's outcome", false, false, 160, 2, false},
         }) {
        SCOPED_TRACE(c.what);
        client->setReturnToLobby(false);
        world().multiplayer = c.network ? 1 : 0;
        world().options.numGames = 3;
        world().roundNumber = c.roundNumber;
        world().outcomeTick = c.outcomeTick;
        player(Local).info.playerId = c.observer ? 999 : client->playerId();
        WGameMain& screen = openMain();
        // A window that closed itself is deleted at the next frame.
        const windowtest::WindowLifeline screenAlive(&screen);
        if (c.observer) {
            screen.gameOver();
            bed.clock().advance(3001);
            bed.frames(2);
        } else {
            bed.input().idle(2).then([&] {
                for (halcyx::WWindow* w = client->firstChild(); w; w = w->nextSibling())
                    if (auto* box = dynamic_cast<WKYVMessageBox*>(w))
                        box->close(1); // the first button: Yes
            });
            screen.setMode(WGameMain::ModeQuit);
        }
        if (screenAlive.alive()) {
            EXPECT_TRUE(screen.isClosing());
            EXPECT_EQ(screen.exitCode(), halcyx::kExitCancel);
        } else {
            main = nullptr; // closed, and gone already
        }
        EXPECT_EQ(client->returnsToLobby(), c.backToLobby);
        // The window's end makes a new world: the next row seats its players there.
        closeMain();
        seatPlayers();
    }
}

} // namespace
} // namespace ingametest
