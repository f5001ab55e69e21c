/*
 * Lets the player pick a name and character, then join a listed session or host one. A repeating
 * timer calls refreshServerList, which asks the client for sessions and rebuilds the rows while
 * keeping the selection. Edits of the name and address go straight to the options and the client.
 * Joining uses the selected session, hosting builds a server and connects the client to it
 * locally, and both close with Ok once the client has joined. refreshEnabled_ is shared by these
 * paths and holds back the timer's refresh while certain modal boxes are open.
 */
#include "game/gui/lobby/WMultiSetup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVIntBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVText.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/gui/WSaveCharScreen.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/character/WMultiEquip.h"
#include "game/gui/lobby/WCreateServerBox.h"
#include "game/gui/lobby/WGameItem.h"
#include "game/gui/lobby/WPassBox.h"
#include "game/net/Client.h"
#include "game/net/Server.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/network/XNetwork.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/string/Exception.h"
#include "halcyx/style/Style.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

namespace {

// The character screen's modes: making a new character, and reviewing one.
constexpr uint8_t kCreateMode = 0x51;
constexpr uint8_t kReviewMode = 0x60;

// The equipment screen's remembered inventory goes with the front screen's actions.
void forgetEquipmentInventory()
{
    // Assigns through the reference that catalogue returns, so the handle shared with the
    // equipment screen becomes empty.
    WMultiEquip::catalogue() = EntityHandle();
}

} // namespace

// address_ and name_ start as copies of the options. onAddressChanged compares against address_ to
// tell a real change from a repeated one.
WMultiSetup::WMultiSetup(WWindow* parent, Client* client)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/multi")),
      client_(client),
      address_(options.lastIP),
      name_(options.playerName)
{
    forgetEquipmentInventory();
    new WKYVLargeText(this, Rect{0, 0, 800, 51}, lobbygui::text("multiplayerTitle"), Style::AlignCenter);
    new WKYVMediumText(this, Rect{40, 66, 180, 88}, lobbygui::text("multiplayerEnterName"), Style::AlignLeft);
    nameBox_ = new WKYVEditBox(this, Rect{25, 99, 315, 120}, options.playerName,
                               EventCallback(this, &WMultiSetup::onNameChanged));
    new WKYVMediumText(this, Rect{390, 378, 565, 402}, lobbygui::text("multiplayerOptionalIP"), Style::AlignLeft);
    addressBox_ = new WKYVEditBox(this, Rect{575, 384, 755, 398}, options.lastIP,
                                  EventCallback(this, &WMultiSetup::onAddressChanged));
    new WKYVMediumText(this, Rect{392, 59, 532, 81}, lobbygui::text("multiplayerServerList"), Style::AlignLeft);
    new WKYVText(this, Rect{401, 95, 621, 115}, lobbygui::text("multiplayerTitleName"), Style::AlignLeft);
    new WKYVText(this, Rect{620, 95, 690, 115}, lobbygui::text("multiplayerTitlePlayers"), Style::AlignLeft);
    joinButton_ = new WKYVButton(this, Point{540, 436}, EventCallback(this, &WMultiSetup::onJoin),
                                 lobbygui::text("multiplayerJoin"), lobbygui::bigButton);
    // Nothing is selected yet; Join becomes available when a session that is not running is
    // selected.
    joinButton_->setEnabled(false);
    new WKYVButton(this, Point{280, 436}, EventCallback(this, &WMultiSetup::onHost), lobbygui::text("multiplayerHost"),
                   lobbygui::bigButton);
    new WKYVButton(this, Point{20, 436}, EventCallback(this, &WMultiSetup::onBack), lobbygui::text("genericGui_back"),
                   lobbygui::bigButton);
    new WKYVButton(this, Point{180, 325}, EventCallback(this, &WMultiSetup::onCreateCharacter),
                   lobbygui::text("multiplayer_createChar"), lobbygui::mediumButton);
    new WKYVButton(this, Point{180, 357}, EventCallback(this, &WMultiSetup::onEditCharacter),
                   lobbygui::text("multiplayer_editChar"), lobbygui::mediumButton);
    serverList_ = new WListBox(this, Rect{392, 114, 762, 339});
    serverList_->setOpaque(false);
    if (parent != nullptr)
        onParentResized(Point{parent->width(), parent->height()});

    nameBox_->setMaxLength(MaxNameLength);
    if (Style* s = style())
        nameBox_->setFont(s->font(Style::MediumFont));
    // Gives the stored name to the client now, without waiting for the player to edit it.
    nameClient();
    // A network that cannot be opened for the stored address leaves the client without one; the first
    // refresh meets that and handles it as any failed refresh ("net_noConnectIP", address cleared).
    if (!address_.isEmpty())
        client_->useTcpNetwork(address_);
    refreshTimer_.start(EventCallback(this, &WMultiSetup::onRefresh), RefreshPeriod, true);
    // Must be set before the call below, which returns at once while it is zero. That direct call
    // fills the list without waiting for the first timer period.
    refreshEnabled_ = 1;
    refreshServerList();
}

WMultiSetup::~WMultiSetup()
{
    forgetEquipmentInventory();
    // The timer's callback points at this screen, so it must not fire once the screen is gone.
    refreshTimer_.stop();
}

void WMultiSetup::nameClient()
{
    // Copies the narrow text into a string of its own, since the result of toNarrow is a
    // temporary. The name is then cut, so one of 40 characters reaches the client as its first 31.
    const std::string narrow = name_.toNarrow().c_str();
    client_->ownPlayer().setName(narrow.substr(0, 31).c_str());
}

WGameItem* WMultiSetup::selectedRow() const
{
    return dynamic_cast<WGameItem*>(serverList_->getSelectedItem());
}

void WMultiSetup::onRefresh(const Event&)
{
    refreshServerList();
}

// Runs in three stages: fetch the sessions, recover from a failed network, then replace the rows.
// A failure with an address set drops that address; a failure without one opens the network again
// and retries once.
void WMultiSetup::refreshServerList()
{
    if (!refreshEnabled_ || isClosing())
        return;
    std::vector<Network::Session*> sessions;
    try {
        client_->getSessions(sessions);
    } catch (const XRuntime&) {
        // Discards whatever was gathered before the failure, so the list is not filled from a
        // partial result.
        sessions.clear();
        if (!address_.isEmpty()) {
            WideString message = language.errorText(WideString("net_noConnectIP"));
            message.replaceAll(WideString("<ip>"), address_);
            // The timer can tick while the box is open. Without this, the next tick could fail the
            // same way and put another box on top.
            refreshEnabled_ = 0;
            WKYVMessageBox::showError(this, message);
            refreshEnabled_ = 1;
            addressBox_->setText(WideString());
            address_ = WideString();
            options.lastIP = WideString();
            // An empty address replaces the network that failed. The list is empty for this round,
            // and the next refresh asks the new network.
            client_->useTcpNetwork(WideString());
        } else {
            client_->useTcpNetwork(WideString());
            try {
                // The single retry after opening the network again. If it fails too, the error is
                // shown and the list is left empty until a later refresh.
                client_->getSessions(sessions);
            } catch (const XRuntime&) {
                sessions.clear();
                refreshEnabled_ = 0;
                WKYVMessageBox::showError(this, WideString("net_disconnectedIP"));
            }
        }
    }
    // The screen may have begun closing while an error box was open, so this is checked again
    // before the controls are touched.
    if (isClosing())
        return;
    // The selection follows its session by identity, wherever it is listed now.
    int32_t index = -1;
    // The match has to be made before setItems, while the selected row still names the old
    // session. The first equal session wins.
    if (const WGameItem* row = selectedRow())
        for (size_t i = 0; i < sessions.size() && index < 0; ++i)
            if (sessions[i] != nullptr && sessions[i]->equals(row->session()))
                index = static_cast<int32_t>(i);
    const EventCallback select(this, &WMultiSetup::onServerSelected);
    const EventCallback activate(this, &WMultiSetup::onServerActivated);
    std::vector<WListItem*> rows;
    for (Network::Session* session : sessions)
        if (session != nullptr)
            rows.push_back(new WGameItem(*session, select, activate));
    serverList_->setItems(rows);
    if (index >= 0)
        serverList_->selectIndex(index, false);
    else
        serverList_->clearSelection(false);
    // A session may have started since the last refresh, so Join is set again for the selection
    // that was kept.
    if (const WGameItem* row = selectedRow())
        joinButton_->setEnabled(!row->isRunning());
}

void WMultiSetup::onServerSelected(const Event&)
{
    if (const WGameItem* row = selectedRow())
        joinButton_->setEnabled(!row->isRunning());
}

void WMultiSetup::onServerActivated(const Event&)
{
    // Activating a row bypasses the Join button, so a running session is refused here as well.
    if (const WGameItem* row = selectedRow(); row != nullptr && !row->isRunning())
        join();
}

void WMultiSetup::onNameChanged(const Event&)
{
    name_ = nameBox_->text();
    options.playerName = name_;
    nameClient();
}

void WMultiSetup::onAddressChanged(const Event&)
{
    const WideString text = addressBox_->text();
    // An event that leaves the text as it was must not open the network again; only a different
    // address is stored and passed on.
    if (text == address_)
        return;
    address_ = text;
    options.lastIP = text;
    client_->useTcpNetwork(text);
}

void WMultiSetup::onJoin(const Event&)
{
    join();
}

// Asks for a password when the session needs one, joins, then sends the player's information.
// Cancelling the box or failing to join leaves this screen open for another try.
void WMultiSetup::join()
{
    const WGameItem* row = selectedRow();
    if (row == nullptr)
        return;
    // The session is copied: a refresh under a box may replace the row.
    const std::unique_ptr<Network::Session> session = row->session().clone();
    WideString password;
    if (session->passwordRequired) {
        // Holds back the timer's refresh until the password box has been answered.
        refreshEnabled_ = 0;
        auto* box = new WPassBox(this);
        const int32_t code = box->runModal();
        refreshEnabled_ = 1;
        if (code != kExitOk)
            return;
        // The password goes only into the join proof; it is never kept, logged or shown.
        password = box->passwordBox->text();
        forgetEquipmentInventory();
    }
    try {
        // A session that needs no password is joined with an empty one.
        client_->join(password, session.get());
    } catch (const XRuntime& error) {
        WKYVMessageBox::showException(this, error);
        return;
    }
    // The name is set on the client's player before the information is sent, so the two calls must
    // keep this order.
    nameClient();
    client_->sendPlayerInfo();
    requestClose(kExitOk);
}

void WMultiSetup::onHost(const Event&)
{
    host();
}

// Builds the server completely before the client connects to it. Until setServer the server
// belongs to this function, so a failure can destroy it without the client ever having held it.
void WMultiSetup::host()
{
    refreshEnabled_ = 0;
    auto* box = new WCreateServerBox(this, options.playerName);
    const int32_t code = box->runModal();
    refreshEnabled_ = 1;
    if (code != kExitOk)
        return;
    const WideString sessionName = box->nameBox->text();
    const WideString password = box->passwordBox->text();
    const int32_t maxClients = box->maxClientsBox->getValue();
    // The client leaves its current connection before the server is set up; the failure path below
    // therefore has to give it a network again.
    client_->disconnect();
    auto server = std::make_unique<Server>();
    server->options = options.gameOptions;
    // The local network is what the host's own client connects through later; the one added below
    // serves the other players.
    server->addLocalNetwork();
    RefPtr<Network> network;
    try {
        network = Client::makeNetwork();
        // A missing network is turned into an exception, so it is reported and cleaned up like a
        // failure to add the network or to host.
        if (!network)
            throw XNetwork("net_CnoNetwork");
        server->addNetwork(network.get());
        server->host(sessionName, maxClients, password);
    } catch (const XRuntime& error) {
        WKYVMessageBox::showException(this, error);
        server.reset();
        client_->useTcpNetwork(WideString());
        // Without a network this screen can neither list nor join sessions, so it closes with
        // Cancel. Otherwise it stays open and the player can try again.
        if (client_->network() == nullptr)
            requestClose(kExitCancel);
        return;
    }
    network = nullptr;
    client_->connectLocal();
    // No session is passed, because the client is already connected locally. The password is the
    // one the server was given just above.
    client_->join(password, nullptr);
    // Ownership moves to the client here, so the server lives on after this function and this
    // screen are done.
    client_->setServer(std::move(server));
    requestClose(kExitOk);
}

void WMultiSetup::onBack(const Event&)
{
    forgetEquipmentInventory();
    requestClose(kExitCancel);
}

// Alternates between two screens until one settles it. Cancelling the review ends everything, Ok
// goes on to the equipment, Ok there finishes, and any other answer there returns to the review.
void WMultiSetup::reviewAndEquip(const EntityHandle& character)
{
    WWindow* root = getRoot();
    for (;;) {
        if ((new WCharacter(root, &character, kReviewMode))->runModal() != kExitOk)
            return;
        if ((new WMultiEquip(this, character))->runModal() == kExitOk)
            return;
    }
}

void WMultiSetup::onCreateCharacter(const Event&)
{
    Actor* actor = Actor::createInWorld();
    if (actor == nullptr)
        return;
    // Only the handle is kept for the screens that follow; the actor pointer is used just for the
    // setup here.
    const EntityHandle character = actor->handle();
    actor->resetToRace();
    actor->setSprite(WideString());
    // Leaving the creation screen with anything but Ok skips both the review and the equipment.
    if ((new WCharacter(getRoot(), &character, kCreateMode))->runModal() == kExitOk)
        reviewAndEquip(character);
}

void WMultiSetup::onEditCharacter(const Event&)
{
    editCharacter();
}

void WMultiSetup::editCharacter()
{
    // The screen's chosenPath is read after runModal has returned, so the object must still exist
    // then.
    auto* screen = new WSaveCharScreen(this, EntityHandle(), false);
    if (screen->runModal() == kExitOk) {
        const EntityHandle character = loadCharacterFile(screen->chosenPath, 0);
        // A file that does not load as a character opens nothing.
        if (character.isValid())
            reviewAndEquip(character);
    }
}

void WMultiSetup::draw(DrawContext& context)
{
    WPicture::draw(context);
    if (Style* s = style()) {
        const ColorVector& c = s->kyvTextColor();
        // Draws a line one pixel high just above the server list, which begins at y = 114. Each
        // colour component is limited to the range 0 to 1 before conversion, so 1.4 counts as 1
        // and -0.2 as 0.
        context.rect(Rect{400, 110, 775, 111},
                     ColorVector(std::min(std::max(c.r, 0.0f), 1.0f), std::min(std::max(c.g, 0.0f), 1.0f),
                                 std::min(std::max(c.b, 0.0f), 1.0f))
                         .toColor32(),
                     true);
    }
}

void WMultiSetup::onParentResized(const Point& size)
{
    // Half the spare space goes on each side; in a parent smaller than the screen the position
    // becomes negative and both edges are cut.
    moveTo(Point{(size.x - width()) / 2, (size.y - height()) / 2});
}

} // namespace kyv
