#pragma once
// The player-list overlay of a multiplayer game's in-game screen. Until every
// player has loaded it is the connection list: one row per lobby player with
// coloured progress dots and, for the host, a kick button on every remote
// row. Afterwards it is the score list: team rows and per-player frags,
// units alive and points. It refreshes itself once a second, keeping the
// list scrolled to the same first row.
#include <cstdint>
#include <vector>

#include "halcyx/gui/WPicture.h"
#include "halcyx/time/Timer.h"

namespace halcyx {
class Event;
class WListBox;
class WListItem;
} // namespace halcyx

namespace kyv {

class Client;

// The score table's rows, as the score list (endScreen false: frags, alive
// text, points only in team games) or the end screen (frags and games won)
// shows them: a team row before each new team above 0 (the lobby team grey,
// the local player's team green, others red, by the mission's text of the
// team-name key, or the key), then the player row.
std::vector<halcyx::WListItem*> buildScoreRows(const Client& client, bool endScreen);
// The caption of the points column by the mission's game type (empty: none).
halcyx::WideString pointsCaption();

class WPlayerList : public halcyx::WPicture {
public:
    // The overlay over the parent: the connection list when waiting, else the score list.
    WPlayerList(halcyx::WWindow* parent, Client* client, bool waiting);
    // Stops the refresh timer.
    ~WPlayerList() override;

    // Rebuilds the rows (the list keeps its first visible row).
    void refresh();

    bool isWaiting() const { return waiting_ != 0; }
    halcyx::WListBox* listBox() const { return listBox_; }

private:
    void onTimer(const halcyx::Event& event);
    // The row's kick button: the hosted server drops the row's peer when it still lists it.
    void onKick(const halcyx::Event& event);

    Client* client_ = nullptr;
    halcyx::WListBox* listBox_ = nullptr;
    halcyx::Timer refreshTimer_;
    uint8_t waiting_ = 0;
};

} // namespace kyv
