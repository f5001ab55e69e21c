#pragma once
// The game client through which every game runs. Its window is created under
// the given parent, so under the menu manager it replaces the current
// front-end screen. The games themselves are not built yet: each way into a
// game shows the "not available yet" box over the client's window and
// returns, as a game that ended at once would.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/net/GameCommand.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Network;
class WWindow;
} // namespace halcyx

namespace kyv {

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
    void runLobbyGame(halcyx::Network* network);

    // Command codes the client queues.
    static constexpr uint8_t kCommandUse = 4;
    static constexpr uint8_t kCommandSetTimer = 26;
    static constexpr uint8_t kCommandSetFrequency = 27;

    // Stamps the acting entity's index into the command and appends it to the outgoing list.
    void queueCommand(EntityHandle actor, GameCommand command);
    // Queues code 4: the actor uses the item (handle B) on the target (handle A); bit 0 run.
    void commandUse(EntityHandle actor, EntityHandle item, EntityHandle target, bool run);
    // Queues code 26: the item's (handle B) timer is set to the seconds (value from bit 3).
    void commandSetTimer(EntityHandle item, EntityHandle actor, int32_t seconds);
    // Queues code 27: the item's (handle B) frequency is set (value from bit 3).
    void commandSetFrequency(EntityHandle item, EntityHandle actor, int32_t frequency);
    // The commands queued and not yet sent, oldest first.
    const std::vector<GameCommand>& outgoingCommands() const { return outgoing_; }

    // The client's window (null without a parent); owned by the window tree.
    halcyx::WWindow* window() const { return window_; }

    // Replaces what stands in for the games (empty: the "not available yet" box).
    static void setGameStandIn(GameStandIn standIn);

private:
    // The stand-in game of the mode and path.
    void playStandIn(Mode mode, const halcyx::WideString& path);
    // Queues the code with the item as handle B and the value from bit 3 of the parameter.
    void queueItemValue(uint8_t code, EntityHandle item, EntityHandle actor, int32_t value);

    halcyx::WWindow* window_ = nullptr;
    std::vector<GameCommand> outgoing_;
};

} // namespace kyv
