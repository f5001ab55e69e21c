/*
 * Builds the rows of the multiplayer player list, both while players connect and once scores
 * count. buildScoreRows turns the current world's score table into team and player rows and also
 * serves the end screen. WPlayerList fixes its mode and headings at construction, then a timer
 * calls refresh, which replaces the whole set of rows from the client's players or from the score
 * table. Kick buttons lead back through onKick to the hosted server.
 */
#include "game/net/WPlayerList.h"

#include <string>

#include "common/Language.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "game/net/Client.h"
#include "game/net/PlayerListRows.h"
#include "game/net/Server.h"
#include "game/world/Player.h"
#include "game/world/ScoreTable.h"
#include "game/world/World.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"

namespace kyv {

namespace {

// Stands for no team row yet; the first entry of a team above 0 differs from it and gets its
// heading.
constexpr int32_t kNoPreviousTeam = -1;

// The team of the local player's world record; -1 when none is local.
int32_t localTeam(const Client& client, World& world)
{
    // The first local player found decides. The -1 for none matches no team above 0, so no heading
    // turns green.
    for (const Player& player : world.players)
        if (client.isLocalPlayer(&player))
            return player.info.team;
    return -1;
}

} // namespace

std::vector<halcyx::WListItem*> buildScoreRows(const Client& client, bool endScreen)
{
    std::vector<halcyx::WListItem*> rows;
    // Without a world or a score table the answer is an empty list, not an error.
    World* world = World::current.get();
    if (world == nullptr)
        return rows;
    ScoreTable* table = world->scoreTable();
    if (table == nullptr)
        return rows;
    const bool teamGame = world->header.isTeamGame();
    const int32_t ownTeam = localTeam(client, *world);
    int32_t previousTeam = kNoPreviousTeam;
    for (const ScoreEntry& entry : table->entries()) {
        // A heading appears whenever the team changes, so the table must list each team's players
        // together. Teams 0, 1, 1, 2 give player, heading, player, player, heading, player: team 0
        // gets none.
        if (entry.team != previousTeam && entry.team > 0) {
            if (entry.team == ScoreTable::NoTeam) {
                rows.push_back(new WTeamItem(listText("scoreList_lobbyTeam"), halcyx::ColorVector::grey));
            } else {
                // A key without a mission text is shown as it stands.
                halcyx::WideString label = world->missionText(entry.teamName);
                if (label.isEmpty())
                    label = entry.teamName;
                rows.push_back(new WTeamItem(label, entry.team == ownTeam ? halcyx::ColorVector::green
                                                                           : halcyx::ColorVector::red));
            }
        }
        previousTeam = entry.team;
        // The table can name a player the world no longer finds; the row then takes colour 0, is
        // not marked local and shows no games won on the end screen.
        const Player* player = world->findPlayer(entry.playerIndex);
        const halcyx::ColorVector colour = playerColour(player ? player->info.colour : 0);
        const bool local = player != nullptr && player->info.playerId == client.playerId();
        if (endScreen)
            // The end screen's points are the games the player won.
            rows.push_back(new WPlayerItem(entry.name, entry.score, -1, -1, colour, local,
                                           player != nullptr ? player->roundsWon : 0));
        else
            rows.push_back(new WPlayerItem(entry.name, entry.score, entry.alive, entry.dead, colour, local,
                                           teamGame ? entry.tally : -1));
    }
    return rows;
}

halcyx::WideString pointsCaption()
{
    World* world = World::current.get();
    if (world == nullptr)
        return halcyx::WideString();
    // Only type 0 lets the mission replace the caption, and an empty mission text falls back to
    // the default. Types not listed have no caption.
    switch (world->header.gameType) {
    case 0: {
        const halcyx::WideString custom = world->missionText(halcyx::WideString("optionsNet_pointsLimit_custom"));
        return custom.isEmpty() ? listText("optionsNet_pointsLimit_default") : custom;
    }
    case 1:
        return listText("score_title");
    case 3:
        return listText("optionsNet_pointsLimit_ctf");
    case 4:
        return listText("optionsNet_pointsLimit_scavenger");
    default:
        return halcyx::WideString();
    }
}

WPlayerList::WPlayerList(halcyx::WWindow* parent, Client* client, bool waiting)
    : WPicture(parent, halcyx::Point{0, 0}, halcyx::WideString("gui/back/player_list")),
      client_(client),
      waiting_(waiting ? 1 : 0)
{
    // Without the background picture there is no size to take over, so one is set here, before the
    // width is read for the title.
    if (image() == nullptr)
        setSize(halcyx::Point{600, 450});
    const int32_t w = width();
    new WKYVLargeText(this, halcyx::Rect{0, 18, w, 48},
                      listText(waiting ? "connectList_connect" : "scoreList_score"), halcyx::Style::AlignCenter);
    auto head = [this](const halcyx::WideString& text, int32_t left, int32_t right) {
        new WKYVMediumText(this, halcyx::Rect{left, 65, right, 85}, text, halcyx::Style::AlignLeft);
    };
    if (waiting) {
        head(listText("connectList_players"), 40, 330);
        head(listText("connectList_status"), 330, 430);
    } else {
        head(listText("scoreList_teams"), 40, 330);
        // The points heading needs a world, a team game and a client, and carries the points limit
        // in brackets: a limit of 50 adds "(50)".
        if (World::current && World::current->header.isTeamGame() && client_ != nullptr) {
            const std::string limit = "(" + std::to_string(client_->gameOptions().pointsLimit) + ")";
            head(pointsCaption() + halcyx::WideString(limit.c_str()), 260, 360);
        }
        head(listText("scoreList_frags"), 360, 460);
        head(listText("scoreList_alive"), 460, 560);
    }
    listBox_ = new halcyx::WListBox(this, halcyx::Rect{30, 120, 580, 430});
    listBox_->setOpaque(false);
    // Filled at once, since the timer first fires after a second and then refreshes only while the
    // in-game screen exists.
    refresh();
    refreshTimer_.start(halcyx::EventCallback(this, &WPlayerList::onTimer), 1000, true);
}

WPlayerList::~WPlayerList()
{
    // The callback points at this object, so the timer must not outlive it.
    refreshTimer_.stop();
}

void WPlayerList::onTimer(const halcyx::Event&)
{
    // Only while the in-game screen exists.
    Client::ClientWindow* screen = client_ ? client_->findClientWindow() : nullptr;
    if (screen != nullptr && screen->isGameMain())
        refresh();
}

void WPlayerList::refresh()
{
    if (client_ == nullptr)
        return;
    std::vector<halcyx::WListItem*> rows;
    if (waiting_) {
        // A client that runs the server is the host; the other clients get rows with an empty kick
        // callback.
        const bool hosting = client_->server() != nullptr;
        for (const PlayerInfo& record : client_->players()) {
            const bool local = record.playerId == client_->playerId();
            // The host's own row has no kick button action either.
            const halcyx::EventCallback kick =
                hosting && !local ? halcyx::EventCallback(this, &WPlayerList::onKick) : halcyx::EventCallback();
            rows.push_back(new WPlayerWait(listBox_->style() ? listBox_->style() : style(),
                                           halcyx::WideString(record.nameText()), record.squadReceived != 0,
                                           record.loaded != 0, playerColour(record.colour & 0xF), local, record.peer,
                                           record.inGame != 0, client_->spawned(), kick));
        }
    } else {
        rows = buildScoreRows(*client_, false);
    }
    // Replacing the items would lose the reader's place, so the offset is taken before and set
    // again after.
    const int32_t top = listBox_->getScrollOffset();
    listBox_->setItems(rows);
    listBox_->scrollTo(top);
}

void WPlayerList::onKick(const halcyx::Event& event)
{
    // The cast is unchecked: this handler may be bound to button presses only.
    const auto& press = static_cast<const halcyx::ButtonPressEvent&>(event);
    Server* server = client_ ? client_->server() : nullptr;
    Client::ClientWindow* screen = client_ ? client_->findClientWindow() : nullptr;
    if (server == nullptr || screen == nullptr || !screen->isGameMain())
        return;
    // The button's parent is its row, and the row holds the peer. Both casts are checked, so a
    // press from another kind of widget does nothing.
    auto* button = dynamic_cast<WKickButton*>(press.source);
    auto* row = button ? dynamic_cast<WPlayerWait*>(button->parent()) : nullptr;
    // The peer is never reused: one that left is no longer listed, and nothing happens.
    if (row != nullptr && server->findPlayer(row->peer()) != nullptr)
        server->kickPlayer(row->peer());
}

} // namespace kyv
