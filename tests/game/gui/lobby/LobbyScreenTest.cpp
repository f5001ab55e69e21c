// The game setup lobby over loopback networks: players meet, choose teams,
// slots and colours, chat, get ready and are started or kicked by the host;
// a modified client's request is checked by the server; and the server
// options dialog on the hosted game.
#include "common/WKYVEditBox.h"
#include "common/WKYVIntBox.h"
#include "common/WKYVFloatBox.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVSlider.h"
#include "common/WKYVPullDownList.h"
#include "common/WPullDownColorList.h"
#include "game/gui/WRadioButton.h"
#include "game/gui/lobby/WGameOptionsWindow.h"
#include "game/gui/lobby/WGameSetup.h"
#include "game/gui/lobby/WSetupItem.h"
#include "game/net/PlayerInfoMessage.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WImageCheckBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// No test hands this path to the lobby. It has to be the mission that the host's lobby opens by
// itself, or the lobbies would not show the header written here.
constexpr const char* kMission = "missions/assault/uphill battle.mis";

// Sets up one host and one guest, each with a lobby window of his own. The tests set a widget and
// then call its handler, and pump before they look at what the other side has received.
class LobbyScreen : public LobbyFixture {
protected:
    LobbyScreen()
    {
        // The mission file has to be there before the host's lobby is built, since that lobby
        // picks and reads it. Team 1 has seats 1 and 3, team 2 only seat 2.
        writeMission(kMission, headerOf(MissionHeader::GameAssault, {{"Team 1", 1}, {"Team 2", 2}},
                                        {{"Attacker", 1, 1}, {"Defender", 2, 2}, {"Second Attacker", 3, 1}}));
        hostGame();
        joinGuest("Guest");
        // Only the host's lobby gets the server. The guest's lobby is given nullptr, so all it
        // shows has to come through its client.
        hostLobby = new WGameSetup(host.get(), &server());
        pump();
        guestLobby = new WGameSetup(guests[0].get(), nullptr);
        pump();
    }
    Client& guest() { return *guests[0]; }
    // Gives the server's own view of a client, which is what counts after a request. It returns a
    // reference, so a test that compares the entry across a pump takes a copy first.
    const PlayerInfo& serverEntry(const Client& client)
    {
        for (const PlayerInfo& entry : server().players())
            if (entry.playerId == client.playerId())
                return entry;
        // Static, so that the returned reference outlives the call. An unknown client reads as a
        // default entry, and the expectation on it decides the test.
        static const PlayerInfo none;
        return none;
    }
    static std::vector<std::string> rowNames(WGameSetup& lobby)
    {
        std::vector<std::string> names;
        // The cast is unchecked and relies on the player list holding nothing but WSetupItem rows.
        for (halcyx::WListItem* row : lobby.playerList()->getItems())
            names.push_back(static_cast<WSetupItem*>(row)->entry().nameText());
        return names;
    }
    // One blank event serves for the handlers called by hand. It says nothing about the choice, so
    // the widget has to be set before its handler is called.
    halcyx::WindowEvent event{nullptr};
    WGameSetup* hostLobby = nullptr;
    WGameSetup* guestLobby = nullptr;
};

TEST_F(LobbyScreen, PlayersMeetChooseChatGetReadyAndAreStarted)
{
    // The host's lobby starts on the default mission; both lobbies read it from the lobby state.
    EXPECT_EQ(narrow(server().missionPath), kMission);
    EXPECT_EQ(narrow(options.lastMap), kMission);
    // The host asked for no name, and no text table gives a default one here.
    for (WGameSetup* lobby : {hostLobby, guestLobby}) {
        EXPECT_EQ(rowNames(*lobby), (std::vector<std::string>{"", "Guest"}));
        EXPECT_EQ(lobby->header().gameType, MissionHeader::GameAssault);
        EXPECT_EQ(narrow(lobby->missionName()), kMission);
    }
    // The game type sits in bits 1 to 4 of the first byte: the shift drops bit 0 and the mask cuts
    // off the bits above. A type of 2 is thus stored as 4 in that byte.
    EXPECT_EQ((server().sessionData()[0] >> 1) & 0xF, MissionHeader::GameAssault) << "published game type";
    // A joining player's selection stays on his own row; the host's kick shows only past row 0.
    guestLobby->playerList()->selectIndex(0, false);
    // The guest's own row is 1, so the handler has to move the selection back from the host's row
    // 0.
    guestLobby->onRowSelected(event);
    EXPECT_EQ(guestLobby->playerList()->getSelectedIndex(), 1);
    EXPECT_FALSE(hostLobby->kickButton()->isVisible());
    hostLobby->playerList()->selectIndex(1, false);
    hostLobby->onRowSelected(event);
    EXPECT_TRUE(hostLobby->kickButton()->isVisible());

    // The guest takes team 1 and its first slot; the host then is offered the other attacker only.
    guestLobby->teamList()->setSelectedIndex(1);
    guestLobby->onTeamChosen(event);
    pump();
    EXPECT_EQ(serverEntry(guest()).team, 1);
    // The slot list is built alike: entry 1 is the first free seat of team 1, "Attacker" with
    // number 1.
    guestLobby->slotList()->setSelectedIndex(1);
    guestLobby->onSlotChosen(event);
    pump();
    EXPECT_EQ(serverEntry(guest()).missionPlayer, 1);
    hostLobby->teamList()->setSelectedIndex(1);
    hostLobby->onTeamChosen(event);
    pump();
    // The automatic entry plus one seat: number 1 is now the guest's and number 2 belongs to the
    // other team. The pumps before this are needed for the host to know of the guest's choice.
    EXPECT_EQ(hostLobby->slotList()->entries().size(), 2u);
    EXPECT_EQ(narrow(hostLobby->slotList()->entries()[1]), "Second Attacker");
    // The host's colour is not offered to the guest.
    const int32_t hostColour = serverEntry(*host).colour;
    const std::vector<int32_t>& offered = guestLobby->offeredColours();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), hostColour), 0);
    // 16 colours less the host's one; the guest's own colour is still among them.
    EXPECT_EQ(offered.size(), 15u);

    // Chat: the line reaches the host's lobby, escaped for the markup; the entry empties.
    const size_t linesBefore = hostLobby->chatList()->formattedText().lines().size();
    guestLobby->chatEntry()->setText(wide("hello <b>"));
    // Stands for pressing Return in the entry: the event names the box, its text and the reason.
    guestLobby->onChat(halcyx::TextChangedEvent(guestLobby->chatEntry(), wide("hello <b>"), 0, 0.0f,
                                                halcyx::TextChangedEvent::ReasonReturn));
    pump();
    EXPECT_TRUE(guestLobby->chatEntry()->text().isEmpty());
    EXPECT_NE(narrow(host->chatLog()).find("Guest:"), std::string::npos);
    // The "<" is doubled so that the markup shows it as a character and does not read a tag from
    // what the player typed.
    EXPECT_NE(narrow(host->chatLog()).find("hello <<b>"), std::string::npos) << "escaped: shown as typed";
    EXPECT_GT(hostLobby->chatList()->formattedText().lines().size(), linesBefore);

    // Ready, then the host starts: both lobbies close with Ok.
    guestLobby->readyBox()->setChecked(true, false);
    guestLobby->onReadyChanged(event);
    pump();
    EXPECT_EQ(serverEntry(guest()).ready, 1);
    // Called on the host's lobby only; the guest's lobby has to close through the message that the
    // pump brings it.
    hostLobby->startGame();
    pump();
    EXPECT_TRUE(server().isStarted());
    for (WGameSetup* lobby : {hostLobby, guestLobby}) {
        EXPECT_TRUE(lobby->isClosing());
        EXPECT_EQ(lobby->exitCode(), halcyx::kExitOk);
    }
}

TEST_F(LobbyScreen, TheServerRefusesATakenColourAndSlotFromAModifiedClient)
{
    hostLobby->teamList()->setSelectedIndex(1);
    hostLobby->onTeamChosen(event);
    pump();
    hostLobby->slotList()->setSelectedIndex(1);
    hostLobby->onSlotChosen(event);
    pump();
    // A copy, as is the guest's entry below, because both are compared with the server's state
    // after later messages.
    const PlayerInfo held = serverEntry(*host);
    // With slot 0 the request below would only ask for the automatic seat, and the test would show
    // nothing about a taken one.
    ASSERT_NE(held.missionPlayer, 0);
    const PlayerInfo before = serverEntry(guest());
    // A modified client asks for the host's seat and colour, bypassing its lobby.
    PlayerInfoMessage forged;
    // Starts from the guest's real entry, so that only the three fields set next differ from an
    // ordinary request.
    forged.info = guest().ownPlayer();
    forged.info.missionPlayer = held.missionPlayer;
    forged.info.colour = held.colour;
    // The mission has teams 1 and 2 only, so the team is refused on its own account.
    forged.info.team = 7;
    const std::vector<uint8_t> bytes = forged.toBytes();
    guest().send(bytes.data(), bytes.size(), true);
    pump();
    EXPECT_EQ(serverEntry(guest()).missionPlayer, before.missionPlayer);
    EXPECT_EQ(serverEntry(guest()).colour, before.colour);
    EXPECT_EQ(serverEntry(guest()).team, before.team);
}

TEST_F(LobbyScreen, KickCutsTheSelectedPlayer)
{
    hostLobby->kickSelected();
    EXPECT_EQ(server().players().size(), 2u) << "nothing selected: nothing happens";
    // onRowSelected is not called here: kickSelected reads the selection from the list itself.
    hostLobby->playerList()->selectIndex(1, false);
    hostLobby->kickSelected();
    // The server goes first, so that the host's poll can pick up the changed player list. The
    // guest is cut off and is not polled.
    server().poll();
    host->poll();
    EXPECT_EQ(server().players().size(), 1u);
    EXPECT_EQ(rowNames(*hostLobby), (std::vector<std::string>{""}));
}

TEST_F(LobbyScreen, ServerOptionsClampDefaultAndPublishTheWholeRecord)
{
    // The guest has to be ready beforehand, or the check at the end that new rules make him
    // unready would pass without any change.
    guestLobby->readyBox()->setChecked(true, false);
    guestLobby->onReadyChanged(event);
    pump();
    ASSERT_EQ(serverEntry(guest()).ready, 1);
    // Under the violence lock the violence knob is not built; bandwidth 1 (no listed rate) shows the fastest.
    options.violenceLocked = true;
    server().options.bandwidth = 1;
    // The lock is read while the dialog is built, so this dialog serves for this one check and a
    // second is built after the lock is lifted.
    EXPECT_EQ((new WGameOptionsWindow(hostLobby, &server(), false))->violenceKnob(), nullptr);
    options.violenceLocked = false;
    server().options.maxSquadMembers = 3;
    auto* dialog = new WGameOptionsWindow(hostLobby, &server(), hostLobby->header().isTeamGame());
    EXPECT_EQ(dialog->working().maxSquadMembers, 3) << "a copy of the server's rules";
    EXPECT_NE(dialog->violenceKnob(), nullptr);
    // The knob runs against the number: the faster the rate, the smaller the bandwidth and the
    // higher the position. Here 1 gives position 3, and the default of 4 gives position 2 further
    // down.
    EXPECT_EQ(dialog->bandwidthKnob()->value(), 3);
    EXPECT_FALSE(dialog->pointsLimitBox()->isVisible()) << "assault is no team game";
    EXPECT_TRUE(dialog->ctbSpeedSlider()->isVisible()) << "not turn-based";
    EXPECT_FALSE(dialog->turnTimeLabel()->isVisible());
    EXPECT_FALSE(dialog->respawnDelayBox()->isVisible());
    EXPECT_EQ(narrow(dialog->friendlyFireText()->text()), "25%");
    EXPECT_EQ(narrow(dialog->ctbSpeedText()->text()), "100%");

    // The pointer to member lets one loop check the record's field next to the box that edits it.
    struct Clamp {
        WKYVIntBox* box;
        int32_t typed;
        int32_t kept;
        int32_t GameOptions::*field;
    };
    // A row goes beyond one end of a range, and the kept value is that end: 1 to 6 squad members,
    // 5 to 120 for the turn time. For the other boxes only one end is tried.
    const Clamp clamps[] = {
        {dialog->maxMembersBox(), 0, 1, &GameOptions::maxSquadMembers},
        {dialog->maxMembersBox(), 9, 6, &GameOptions::maxSquadMembers},
        {dialog->numGamesBox(), 500, 100, &GameOptions::numGames},
        {dialog->pointsLimitBox(), 0, 1, &GameOptions::pointsLimit},
        {dialog->turnTimeBox(), 1, 5, &GameOptions::turnTimeLimit},
        {dialog->turnTimeBox(), 200, 120, &GameOptions::turnTimeLimit},
        {dialog->squadTimeBox(), -5, 0, &GameOptions::squadSelectTime},
        {dialog->respawnDelayBox(), 700, 600, &GameOptions::respawnDelay},
    };
    for (const Clamp& c : clamps) {
        c.box->setValue(c.typed);
        // Each box has its own handler, so it is picked by comparing pointers. A row for a box not
        // named here would end in the last branch and call the respawn handler.
        if (c.box == dialog->maxMembersBox())
            dialog->onMaxMembersChanged(event);
        else if (c.box == dialog->numGamesBox())
            dialog->onNumGamesChanged(event);
        else if (c.box == dialog->pointsLimitBox())
            dialog->onPointsLimitChanged(event);
        else if (c.box == dialog->turnTimeBox())
            dialog->onTurnTimeLimitChanged(event);
        else if (c.box == dialog->squadTimeBox())
            dialog->onSquadTimeLimitChanged(event);
        else
            dialog->onRespawnDelayChanged(event);
        // The handler has to correct both places: the box, so that the host sees the value in
        // force, and the record that is published later.
        EXPECT_EQ(c.box->getValue(), c.kept) << c.typed;
        EXPECT_EQ(dialog->working().*c.field, c.kept) << c.typed;
    }
    // The box takes minutes, the record keeps seconds from 60 to 1800: half a minute is 30 and is
    // raised to 60, 45 minutes are 2700 and are cut to 1800, 10 minutes are 600 and stay.
    for (const auto& [minutes, seconds] : std::vector<std::pair<float, float>>{{0.5f, 60.0f}, {45.0f, 1800.0f}, {10.0f, 600.0f}}) {
        dialog->gameTimeBox()->setValue(minutes);
        dialog->onGameTimeLimitChanged(event);
        EXPECT_EQ(dialog->working().gameTimeLimit, seconds) << minutes;
    }

    // Default resets the whole record (the violence lock keeps the level), Done publishes it whole.
    options.violenceLocked = true;
    // Written straight into the working record, past the widgets, so that the reset has something
    // to change or to keep.
    dialog->working().violenceLevel = 0;
    dialog->working().numTeams = 5;
    dialog->setDefaults();
    GameOptions defaults;
    defaults.setDefaults();
    EXPECT_EQ(dialog->working().maxSquadMembers, defaults.maxSquadMembers);
    EXPECT_EQ(dialog->working().numTeams, defaults.numTeams) << "also the fields the dialog does not show";
    EXPECT_EQ(dialog->working().violenceLevel, 0);
    EXPECT_EQ(dialog->working().bandwidth, 4);
    EXPECT_EQ(dialog->bandwidthKnob()->value(), 2);
    // Changed after the reset, so that the published record differs from the defaults and cannot
    // match them by chance.
    dialog->bandwidthKnob()->setValue(0);
    dialog->onBandwidthChanged(event);
    dialog->done();
    EXPECT_TRUE(dialog->isClosing());
    // The dialog closes with the cancel code even though its record was published, so the code
    // does not tell whether the rules were taken.
    EXPECT_EQ(dialog->exitCode(), halcyx::kExitCancel);
    // Comparing the bytes covers the fields that the dialog does not show, such as the number of
    // teams.
    EXPECT_EQ(server().options.toBytes(), dialog->working().toBytes());
    // The same record also goes into the local options, next to the one on the server.
    EXPECT_EQ(options.gameOptions.toBytes(), dialog->working().toBytes());
    EXPECT_EQ(server().frameInterval(), 16);
    pump();
    EXPECT_EQ(serverEntry(guest()).ready, 0) << "every guest is unready";
    // The host is left ready; only the guests have to agree to the new rules again.
    EXPECT_EQ(serverEntry(*host).ready, 1);
    EXPECT_EQ(guest().gameOptions().toBytes(), dialog->working().toBytes());
}

} // namespace
} // namespace lobbytest
