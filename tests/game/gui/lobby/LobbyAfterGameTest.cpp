// A joiner back in the lobby after a game: the played world that held the
// mission's texts has been replaced by a fresh one, and the lobby still shows
// the mission's own texts and the team he chose, not raw text keys.
#include <string>

#include "common/WKYVPullDownList.h"
#include "game/gui/lobby/WGameSetup.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/game/gui/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

constexpr const char* kMission = "missions/assault/yard.mis";

class LobbyAfterGameTest : public LobbyFixture {};

TEST_F(LobbyAfterGameTest, AJoinerBackFromAGameSeesTheMissionsOwnTextsAndHisTeam)
{
    MissionHeader header = headerOf(MissionHeader::GameAssault, {{"TEAM_YARD_ONE", 1}, {"TEAM_YARD_TWO", 2}},
                                    {{"Attacker", 1, 1}, {"Defender", 2, 2}});
    header.speechFile = WideString("locale/missions/yard/yard.txt");
    header.nameKey = WideString("MISSION_YARD_NAME");
    writeMission(kMission, header);
    writeFile("locale/missions/yard/yard.txt",
              "{MISSION_YARD_NAME} = {Test Yard}\n{TEAM_YARD_ONE} = {Wardens}\n{TEAM_YARD_TWO} = {Raiders}\n");
    hostGame();
    server().missionPath = WideString(kMission);
    server().broadcastLobby(false);
    Client& guest = joinGuest("Bert");
    auto* lobby = new WGameSetup(&guest, nullptr);
    pump();
    ASSERT_NE(listText(lobby->summaryList()).find("Test Yard"), std::string::npos) << listText(lobby->summaryList());
    // The joiner chooses the second team.
    lobby->teamList()->setSelectedIndex(2);
    lobby->onTeamChosen(halcyx::WindowEvent(lobby));
    pump();
    ASSERT_EQ(guest.ownPlayer().team, 2);

    // The game was played and is over: its world, which held the mission's texts, is replaced by a fresh one.
    World::current = std::make_unique<World>();
    bed.frames(2);
    // The next lobby state rebuilds the screen.
    server().broadcastLobby(false);
    pump();
    bed.frames(2);
    const std::string summary = listText(lobby->summaryList());
    EXPECT_NE(summary.find("Test Yard"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("MISSION_YARD_NAME"), std::string::npos) << summary;
    EXPECT_EQ(guest.ownPlayer().team, 2) << "his team kept";
    EXPECT_EQ(lobby->teamList()->getSelectedIndex(), 2);
    ASSERT_GE(lobby->teamList()->entries().size(), 3u);
    EXPECT_EQ(narrow(lobby->teamList()->entries()[2]), "Raiders");
}

} // namespace
} // namespace lobbytest
