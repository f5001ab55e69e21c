// Back in the lobby after a game, as the game takes a player there: the
// client builds a new lobby screen for the next round, which reads the
// mission again and starts every player on "Auto Select" (team and seat 0),
// in his entry, in the lobby's lists and on the server; each chooses again.
#include <string>

#include "common/WKYVPullDownList.h"
#include "game/gui/lobby/WGameSetup.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/game/gui/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

constexpr const char* kMission = "missions/assault/yard.mis";

class LobbyNextRoundTest : public LobbyFixture {
protected:
    // The team of the player in the server's lobby list.
    uint16_t serverTeam(const Client& client)
    {
        for (const PlayerInfo& entry : server().players())
            if (entry.playerId == client.playerId())
                return entry.team;
        return 999;
    }
};

TEST_F(LobbyNextRoundTest, EveryPlayerStartsOnAutoSelectInTheNextRoundsNewLobbyScreen)
{
    MissionHeader header = headerOf(MissionHeader::GameAssault, {{"TEAM_YARD_ONE", 1}, {"TEAM_YARD_TWO", 2}},
                                    {{"Attacker", 1, 1}, {"Defender", 2, 2}});
    header.speechFile = WideString("locale/missions/yard/yard.txt");
    writeMission(kMission, header);
    writeFile("locale/missions/yard/yard.txt", "{TEAM_YARD_ONE} = {Wardens}\n{TEAM_YARD_TWO} = {Raiders}\n");
    options.lastMap = WideString(kMission);
    hostGame();
    Client& guest = joinGuest("Bert");
    auto* hostLobby = new WGameSetup(host.get(), &server());
    auto* guestLobby = new WGameSetup(&guest, nullptr);
    pump();
    // The host takes the first team, the joiner the second team and its seat.
    const auto choose = [&] {
        hostLobby->teamList()->setSelectedIndex(1);
        hostLobby->onTeamChosen(halcyx::WindowEvent(hostLobby));
        guestLobby->teamList()->setSelectedIndex(2);
        guestLobby->onTeamChosen(halcyx::WindowEvent(guestLobby));
        pump();
        guestLobby->slotList()->setSelectedIndex(1);
        guestLobby->onSlotChosen(halcyx::WindowEvent(guestLobby));
        pump();
        ASSERT_EQ(host->ownPlayer().team, 1);
        ASSERT_EQ(guest.ownPlayer().team, 2);
        ASSERT_EQ(guest.ownPlayer().missionPlayer, 2) << "the Defender's seat";
    };
    choose();

    for (int32_t round = 0; round < 1; ++round) { // the next round
        // The game starts: each lobby screen closes and is gone.
        delete hostLobby;
        delete guestLobby;
        bed.frames(1);
        // The game was played; the client and the server are made ready for the next round.
        World::current = std::make_unique<World>();
        host->resetForGame();
        server().resetForNextGame();
        guest.resetForGame();
        pump();
        // The next round's lobby screens.
        hostLobby = new WGameSetup(host.get(), &server());
        guestLobby = new WGameSetup(&guest, nullptr);
        pump();
        bed.frames(2);
        EXPECT_EQ(host->ownPlayer().team, 0) << "round " << round;
        EXPECT_EQ(guest.ownPlayer().team, 0) << "round " << round;
        EXPECT_EQ(guest.ownPlayer().missionPlayer, 0) << "round " << round;
        EXPECT_EQ(serverTeam(*host), 0) << "round " << round;
        EXPECT_EQ(serverTeam(guest), 0) << "round " << round;
        EXPECT_EQ(hostLobby->teamList()->getSelectedIndex(), 0) << "round " << round;
        EXPECT_EQ(guestLobby->teamList()->getSelectedIndex(), 0) << "round " << round;
        EXPECT_EQ(guestLobby->slotList()->getSelectedIndex(), 0) << "round " << round;
    }

    // Another mission chosen by the host starts every player on "Auto Select" again.
    const char* other = "missions/assault/other.mis";
    writeMission(other, header);
    server().missionPath = WideString(other);
    server().broadcastLobby(false);
    pump();
    bed.frames(2);
    pump();
    EXPECT_EQ(guest.ownPlayer().team, 0);
    EXPECT_EQ(host->ownPlayer().team, 0);
    delete hostLobby;
    delete guestLobby;
}

} // namespace
} // namespace lobbytest
