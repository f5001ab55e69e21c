/*
 * Runs the multiplayer lobby screen for both roles: a window given a Server is the host's, one
 * given a null Server is a joined player's. Player choices go into the client's own player record
 * and are sent with sendPlayerInfo, while mission, options and kicks go through the server. State
 * comes back through playersChanged, which rebuilds the rows, reads a changed mission into header_
 * and refills the lists and summary from it. Because those lists are worked out from header_, the
 * mission has to be read before they are rebuilt. The window closes with kExitOk when the game
 * starts and with kExitCancel when the player leaves.
 */
#include "game/gui/lobby/WGameSetup.h"

#include <algorithm>
#include <vector>

#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVIntBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVPullDownList.h"
#include "common/WKYVText.h"
#include "common/WPullDownColorList.h"
#include "common/TintPresets.h"
#include "game/gui/lobby/WCreateServerBox.h"
#include "game/gui/lobby/WGameOptionsWindow.h"
#include "game/gui/lobby/WLoadMissionScreen.h"
#include "game/gui/lobby/WMultiSetup.h"
#include "game/gui/lobby/WSetupItem.h"
#include "game/net/LobbyRules.h"
#include "game/net/Server.h"
#include "game/world/World.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WImageCheckBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/string/Exception.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "game/net/ChatMessage.h"

namespace kyv {

using namespace halcyx;

namespace {

// The chat list keeps to its end unless the player scrolled away.
constexpr int32_t kKeepAtEnd = 2;

// Null when the window has no style, so the text lists are then created with a null font.
Font* standardFont(WWindow& window)
{
    return window.style() ? window.style()->normalFont() : nullptr;
}

} // namespace

void WGameSetup::registerWithClient()
{
    // Neither lambda captures anything; each works only from the client and server passed in. The
    // server pointer goes through unchecked, since null is what makes a joined player's lobby.
    Client::setFrontScreenFactory([](Client& client) -> WWindow* { return new WMultiSetup(&client, &client); });
    Client::setLobbyFactory(
        [](Client& client, Server* server) -> Client::ClientWindow* { return new WGameSetup(&client, server); });
}

// The controls differ by role, so kickButton_ and readyBox_ are tested for null before use
// elsewhere. Controls without a member are reached only through this window, which they are given
// as parent.
WGameSetup::WGameSetup(Client* client, Server* server)
    : ClientWindow(client, Rect{0, 0, 800, 600}), client_(client), server_(server)
{
    new WPicture(this, Point{0, 0}, WideString("gui/back/game_setup"));
    new WKYVLargeText(this, Rect{0, 12, 800, 46}, lobbygui::text("gameSetupTitle"), Style::AlignCenter);
    new WKYVButton(this, Point{508, 538}, EventCallback(this, &WGameSetup::onLeave), lobbygui::text("gameSetupLeaveGame"),
                   lobbygui::bigButton);
    new WKYVMediumText(this, Rect{20, 61, 145, 91}, lobbygui::text("gameSetupSetTeamTitle"), Style::AlignCenter);
    new WKYVMediumText(this, Rect{20, 103, 145, 133}, lobbygui::text("gameSetupSetPlayerTitle"), Style::AlignCenter);
    playerList_ = new WListBox(this, Rect{36, 187, 406, 407});
    new WKYVText(this, Rect{42, 162, 152, 182}, lobbygui::text("gameSetupNameTitle"), Style::AlignLeft);
    new WKYVText(this, Rect{157, 162, 267, 182}, lobbygui::text("gameSetupPlayerTitle"), Style::AlignLeft);
    new WKYVText(this, Rect{287, 162, 397, 182}, lobbygui::text("gameSetupTeamTitle"), Style::AlignLeft);
    teamList_ = new WKYVPullDownList(this, Rect{160, 62, 397, 90}, EventCallback(this, &WGameSetup::onTeamChosen), false);
    colourList_ = new WPullDownColorList(this, Rect{409, 63, 431, 89}, EventCallback(this, &WGameSetup::onColourChosen));
    slotList_ = new WKYVPullDownList(this, Rect{156, 105, 431, 133}, EventCallback(this, &WGameSetup::onSlotChosen), false);
    summaryList_ = new WTextList(this, Rect{511, 96, 745, 296}, standardFont(*this));
    if (server_ != nullptr) {
        new WKYVButton(this, Point{508, 443}, EventCallback(this, &WGameSetup::onStart), lobbygui::text("gameSetupStartGame"),
                       lobbygui::bigButton);
        kickButton_ = new WKYVButton(this, Point{280, 390}, EventCallback(this, &WGameSetup::onKick),
                                     lobbygui::text("gameSetupKickPlayer"), lobbygui::smallButton);
        new WKYVButton(this, Point{480, 340}, EventCallback(this, &WGameSetup::onChooseMission),
                       lobbygui::text("gameSetupChooseMission"), lobbygui::smallButton);
        new WKYVButton(this, Point{480, 370}, EventCallback(this, &WGameSetup::onServerOptions),
                       lobbygui::text("optionsNet_options"), lobbygui::smallButton);
        new WKYVButton(this, Point{620, 370}, EventCallback(this, &WGameSetup::onSessionSettings),
                       lobbygui::text("gameSetupHost"), lobbygui::smallButton);
    } else {
        new WPicture(this, Point{466, 443}, WideString("gui/btn/ready_txt"));
        new WKYVMediumText(this, Rect{484, 459, 698, 480}, lobbygui::text("gameSetupReady"), Style::AlignLeft);
        // The box starts from the player's current ready mark, so a lobby opened with the mark
        // already set shows it.
        readyBox_ = new WImageCheckBox(this, Point{606, 402}, EventCallback(this, &WGameSetup::onReadyChanged),
                                       WideString("gui/btn/ready_up"), WideString("gui/btn/ready_dn"),
                                       client_->ownPlayer().ready != 0);
        readyBox_->setCheckSound(WideString("sound/game/BUTN_ReadyOn.wav"));
        readyBox_->setUncheckSound(WideString("sound/game/BUTN_ReadyOff.wav"));
    }
    new WKYVMediumText(this, Rect{44, 440, 135, 474}, lobbygui::text("gameSetupChatTitle"), Style::AlignRight);
    chatEntry_ = new WKYVEditBox(this, Rect{143, 450, 406, 465}, WideString(), EventCallback(this, &WGameSetup::onChat));
    chatEntry_->setMaxLength(static_cast<int32_t>(ChatMessage::maxLineLength));
    chatList_ = new WTextList(this, Rect{30, 500, 415, 585}, standardFont(*this));
    if (style() != nullptr)
        chatList_->setTextColor(style()->kyvTextColor(), false);
    chatList_->setOption(false);
    // The client keeps the chat log, so lines from before this window existed appear here too.
    chatList_->appendText(client_->chatLog(), kKeepAtEnd);
    // One pixel high (182 to 183): a line between the column titles and the player list, which
    // starts at 187.
    auto* rule = new WBackground(this, Rect{33, 182, 405, 183});
    if (style() != nullptr)
        rule->setColor(style()->kyvTextColor());

    if (server_ != nullptr) {
        // Hidden until a row below the first is selected; see onRowSelected.
        if (kickButton_ != nullptr)
            kickButton_->hide();
        // A remembered mission that is empty or whose file is gone is replaced by the default, so
        // the path offered below is not a stale one.
        if (options.lastMap.isEmpty() || !fileManager.exists(options.lastMap))
            options.lastMap = WideString(DefaultMission);
        // Every lobby reads the mission from the lobby state: it goes out at once when it changed.
        if (!(server_->missionPath == options.lastMap)) {
            server_->missionPath = options.lastMap;
            server_->broadcastLobby(false);
        }
    }
    centerInParent();
    // Comes last because it fills controls created above. The argument has no effect, as
    // playersChanged ignores its parameter.
    playersChanged(1);
}

WGameSetup::~WGameSetup() = default;

// ---- The client's events

void WGameSetup::playersChanged(uint8_t)
{
    // Rows are made in the order of the client's player list, so a row index is also an index into
    // that list; kickSelected relies on this.
    const std::vector<PlayerInfo>& players = client_->players();
    const EventCallback select(this, &WGameSetup::onRowSelected);
    std::vector<WListItem*> rows;
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].playerId == client_->playerId())
            ownRow_ = static_cast<int32_t>(i);
        rows.push_back(new WSetupItem(players[i], &header_, select));
    }
    // For the host ownRow_ means the selected row, not his own, and it must be read before
    // setItems replaces the rows. With row 2 selected and three players left, row 2 is selected
    // again; with two left, 2 < 2 fails and the selection is cleared.
    if (server_ != nullptr)
        ownRow_ = playerList_->getSelectedIndex();
    playerList_->setItems(rows);
    if (ownRow_ >= 0 && ownRow_ < static_cast<int32_t>(rows.size()))
        playerList_->selectIndex(ownRow_, false);
    else
        playerList_->clearSelection(false);
    if (server_ != nullptr) {
        server_->setHostPlayer(client_->playerId());
        // Row 0 and an empty selection both fail the test, so neither offers a kick.
        if (kickButton_ != nullptr)
            kickButton_->setVisible(playerList_->getSelectedIndex() > 0);
    } else if (readyBox_ != nullptr) {
        // The tick follows the client's record, so a ready mark cleared elsewhere also clears the
        // box.
        readyBox_->setChecked(client_->ownPlayer().ready != 0, false);
    }
    // Must precede the rebuilds below, which read header_. It returns early for an unchanged or
    // unreadable mission, so the lists are rebuilt here whatever it did.
    setMission(client_->missionPath());
    rebuildTeamList();
    rebuildPlayerSlotList();
    colourList_->show();
    rebuildColorList();
    updateSummary();
}

void WGameSetup::gameStarting()
{
    requestClose(kExitOk);
}

void WGameSetup::chatMessage(int32_t, const WideString&, const WideString& line, uint8_t)
{
    soundManager.playSound(0, WideString("sound/game/guiChat.wav"), false, -1);
    chatList_->appendText(line, kKeepAtEnd);
}

// ---- Steps

void WGameSetup::showError(const WideString& key)
{
    WKYVMessageBox::showError(this, key);
}

void WGameSetup::setMission(const WideString& name)
{
    // The player list changes far more often than the mission. Without this check each change
    // would read the file again and put the player back on "Auto Select".
    if (name == missionName_) {
        restoreMissionText();
        return;
    }
    // The name is kept even when it fails, so that later lobby states do not read it again.
    missionName_ = name;
    header_.reset();
    // Only a mission file of the content's own mission folder is read.
    if (!lobby::isMissionPath(name) || !World::readMissionHeader(name, header_)) {
        // Cleared a second time so that nothing a failed read left in header_ reaches the lists.
        header_.reset();
        showError(WideString("mission_connect"));
        return;
    }
    // The speech file goes in before the lists are rebuilt, because their entries are mission
    // texts looked up through lobbyMissionText.
    if (World::current)
        World::current->loadSpeechFile(header_.speechFile);
    // Each mission read, the next round's on its new lobby screen too, starts the player on "Auto Select".
    client_->ownPlayer().missionPlayer = 0;
    client_->ownPlayer().team = 0;
    // Sent once, after both the seat and the team are reset, so the server does not get a new seat
    // with an old team.
    client_->sendPlayerInfo();
    if (server_ != nullptr) {
        server_->setSessionGameType(header_.gameType);
        // Remembered only after a successful read, and only by the host, whose next lobby opens
        // with this mission.
        options.lastMap = name;
    }
    rebuildPlayerSlotList();
    rebuildTeamList();
}

// True only when the texts were loaded again, which tells onUpdate to redraw what shows them.
// setMission can ignore the result, since playersChanged rebuilds the lists after it.
bool WGameSetup::restoreMissionText()
{
    // The played world is replaced when a game ends, its texts with it: the mission's are read into the new
    // one, the player's seat and team kept.
    if (header_.valid == 0 || !World::current || World::current->header.speechFile == header_.speechFile)
        return false;
    World::current->loadSpeechFile(header_.speechFile);
    return true;
}

void WGameSetup::onUpdate()
{
    // Checked on each update because the world can be replaced without a player change to trigger
    // playersChanged.
    if (restoreMissionText()) {
        rebuildPlayerSlotList();
        rebuildTeamList();
        updateSummary();
    }
    ClientWindow::onUpdate();
}

void WGameSetup::rebuildPlayerSlotList()
{
    // Entry 0 is "Auto Select" and the available slots follow, so an entry is not a slot number:
    // with slots 1 and 3 available, entry 2 is slot 3. slotEntry here and chooseSlot in
    // onSlotChosen get the same header, players and own record, so that they agree on this order.
    const PlayerInfo& self = client_->ownPlayer();
    std::vector<WideString> entries{lobbygui::text("gameSetupAutoSelect")};
    for (size_t slot : lobby::availableSlots(header_, client_->players(), self))
        entries.push_back(lobbyMissionText(header_.playerNames[slot]));
    slotList_->setEntries(entries);
    slotList_->setSelectedIndex(lobby::slotEntry(header_, client_->players(), self));
}

void WGameSetup::rebuildTeamList()
{
    teamList_->setEntries(lobby::teamListEntries(header_, lobbyMissionTextRaw));
    teamList_->setSelectedIndex(lobby::teamEntry(header_, client_->ownPlayer()));
}

void WGameSetup::rebuildColorList()
{
    const PlayerInfo& self = client_->ownPlayer();
    // Kept in a member because the list control receives only tints; onColourChosen turns the
    // chosen index back into a colour through it.
    offeredColours_ = lobby::availableColours(client_->players(), self);
    std::vector<SpriteTint> colours;
    int32_t selected = 0;
    for (size_t i = 0; i < offeredColours_.size(); ++i) {
        colours.push_back(teamTintPreset(offeredColours_[i]));
        // With colours 2, 5 and 7 offered and 5 the player's own, entry 1 is selected. If his
        // colour is not offered, entry 0 is shown and his record stays unchanged.
        if (offeredColours_[i] == self.colour)
            selected = static_cast<int32_t>(i);
    }
    colourList_->setColors(colours);
    colourList_->setSelectedIndex(selected);
}

void WGameSetup::updateSummary()
{
    summaryList_->setText(WideString());
    if (style() != nullptr)
        summaryList_->setTextColor(style()->kyvTextColor(), false);
    // Built from both the mission header and the client's copy of the game options, so it has to
    // run after either has changed.
    summaryList_->setText(lobby::summaryText(header_, client_->gameOptions(), lobbyMissionTextRaw));
}

// ---- Control callbacks

void WGameSetup::onRowSelected(const Event&)
{
    // The host may select freely, since his selection picks whom to kick.
    if (server_ != nullptr) {
        if (kickButton_ != nullptr)
            kickButton_->setVisible(playerList_->getSelectedIndex() > 0);
        return;
    }
    // A joining player's selection stays on his own row.
    if (ownRow_ >= 0 && ownRow_ < static_cast<int32_t>(playerList_->getItems().size()))
        playerList_->selectIndex(ownRow_, false);
    else
        playerList_->clearSelection(false);
}

void WGameSetup::onSlotChosen(const Event&)
{
    lobby::chooseSlot(header_, client_->players(), client_->ownPlayer(), slotList_->getSelectedIndex());
    client_->sendPlayerInfo();
}

void WGameSetup::onTeamChosen(const Event&)
{
    lobby::chooseTeam(header_, client_->ownPlayer(), teamList_->getSelectedIndex());
    client_->sendPlayerInfo();
}

void WGameSetup::onColourChosen(const Event&)
{
    const int32_t entry = colourList_->getSelectedIndex();
    // Covers no selection as well as an index beyond the colours last offered.
    if (entry < 0 || static_cast<size_t>(entry) >= offeredColours_.size())
        return;
    client_->ownPlayer().colour = offeredColours_[static_cast<size_t>(entry)];
    client_->sendPlayerInfo();
}

void WGameSetup::onReadyChanged(const Event&)
{
    if (readyBox_ == nullptr)
        return;
    client_->ownPlayer().ready = readyBox_->isChecked() ? 1 : 0;
    client_->sendPlayerInfo();
}

void WGameSetup::onChat(const Event& event)
{
    const auto* edit = dynamic_cast<const TextChangedEvent*>(&event);
    // Taken as a copy before the box is emptied on the next line. An event of another type carries
    // no text, so the box's own content is used.
    const WideString text = edit != nullptr ? edit->text : chatEntry_->text();
    chatEntry_->setText(WideString());
    // After Return the box goes back into editing, so the player can type the next line at once;
    // other reasons for the event leave it.
    if (edit != nullptr && edit->reason == TextChangedEvent::ReasonReturn)
        chatEntry_->beginEdit();
    if (!text.isEmpty())
        client_->sendChat(text, 0, EntityHandle());
}

void WGameSetup::onLeave(const Event&)
{
    requestClose(kExitCancel);
}

void WGameSetup::onStart(const Event&)
{
    startGame();
}

void WGameSetup::startGame()
{
    if (server_ == nullptr)
        return;
    // A single entry without a ready mark stops the start.
    for (const PlayerInfo& entry : client_->players())
        if (!entry.ready) {
            showError(WideString("net_playersReady"));
            return;
        }
    if (World::current) {
        // The whole options set is copied first; setSinglePlayer then adjusts the world's options
        // and would be overwritten in the other order.
        World::current->options = server_->options;
        if (!World::current->multiplayer)
            World::current->options.setSinglePlayer();
    }
    try {
        // Success does not close the lobby here; gameStarting does that. An XRuntime is shown in a
        // message box and the lobby stays open.
        server_->startGame(false);
    } catch (const XRuntime& error) {
        WKYVMessageBox::showException(this, error);
    }
}

void WGameSetup::onKick(const Event&)
{
    kickSelected();
}

void WGameSetup::kickSelected()
{
    const int32_t index = playerList_->getSelectedIndex();
    const std::vector<PlayerInfo>& players = client_->players();
    if (server_ == nullptr || index < 0 || static_cast<size_t>(index) >= players.size())
        return;
    // The server's own record names the peer: the id is the one thing of the row the lobby trusts.
    const int32_t id = players[static_cast<size_t>(index)].playerId;
    for (const PlayerInfo& entry : server_->players())
        if (entry.playerId == id && entry.peer != Network::noPeer) {
            // Returns straight after the kick, so the loop does not go on over a player list the
            // kick may have changed. An entry without a peer is passed over.
            server_->kickPlayer(entry.peer);
            return;
        }
}

void WGameSetup::onChooseMission(const Event&)
{
    if (server_ == nullptr)
        return;
    // The loader opens at the current mission, or at the mission folder when none is set.
    const WideString start = server_->missionPath.isEmpty() ? WideString(lobby::missionFolder) : server_->missionPath;
    auto* loader = new WLoadMissionScreen(this, start);
    if (loader->runModal() != kExitOk)
        return;
    // Only the server's path is set here. The host's own lobby reads the mission when
    // playersChanged finds the new path in the client's state, as a joined player's does.
    server_->missionPath = loader->chosenPath;
    server_->broadcastLobby(true);
}

void WGameSetup::onServerOptions(const Event&)
{
    if (server_ == nullptr)
        return;
    (new WGameOptionsWindow(this, server_, header_.isTeamGame()))->runModal();
}

void WGameSetup::onSessionSettings(const Event&)
{
    if (server_ == nullptr)
        return;
    // The session's password stands in the box: left alone, the game stays as closed as it was.
    auto* box = new WCreateServerBox(this, server_->sessionName(), server_->password());
    if (box->runModal() != kExitOk)
        return;
    // Reached only on kExitOk. Name, client limit and password are set together from the box, so
    // an untouched field hands back what it showed.
    server_->setSessionInfo(box->nameBox->text(), box->maxClientsBox->getValue(), box->passwordBox->text());
}

} // namespace kyv
