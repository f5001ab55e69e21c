#pragma once
// The game client through which every game runs. Its window is created under
// the given parent, so under the menu manager it replaces the current
// front-end screen. The games themselves are not built yet: each way into a
// game shows the "not available yet" box over the client's window and
// returns, as a game that ended at once would.
#include <cstdint>
#include <functional>

#include "halcyx/string/WideString.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

class Network;

class Client {
public:
    // The run modes of runMode; the game stand-in also hears of the two other
    // ways into a game (startLocalGame, runLobbyGame).
    enum Mode : int32_t {
        kLobbyGame = -2,
        kLocalGame = -1,
        kHostGame = 0,
        kMultiplayer = 1,
        kWorldEditor = 2,
        kCampaign = 3
    };

    // What stands in for a game until the game runs here: the mode and the
    // file; may throw XRuntime.
    using GameStandIn = std::function<void(Client& client, Mode mode, const halcyx::WideString& path)>;

    // Creates the client's window (the parent's size) under the parent.
    explicit Client(halcyx::WWindow* parent);
    // The window stays with the window tree.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Runs a game of the mode to its end (host set-up, multiplayer, world editor, campaign loop).
    void runMode(Mode mode);
    // Plays the saved game or mission of the path on a local server until it ends.
    void startLocalGame(const halcyx::WideString& path);
    // Runs the multiplayer game that a lobby program launched.
    void runLobbyGame(Network* network);

    // The client's window (null without a parent); owned by the window tree.
    halcyx::WWindow* window() const { return window_; }

    // Replaces what stands in for the games (empty: the "not available yet" box).
    static void setGameStandIn(GameStandIn standIn);

private:
    // The stand-in game of the mode and path.
    void playStandIn(Mode mode, const halcyx::WideString& path);

    halcyx::WWindow* window_ = nullptr;
};

} // namespace kyv
