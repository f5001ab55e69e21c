#pragma once
// The game client's side of a saved game: whether it hosts the game server,
// the server's record and the client's queues of orders under way after it,
// and the value the server's record gave back when a game was loaded.
#include <cstdint>

#include "game/world/SaveStateLink.h"

namespace kyv {

class Client;
class Server;

class SessionLink : public SaveStateLink {
public:
    // A link to the hosted server (null for a client that does not host) and to the client whose orders
    // under way a save keeps (null where no game runs: the world map, a headless run).
    explicit SessionLink(Server* hosted, Client* client = nullptr) : hosted_(hosted), client_(client) {}

    // True when the client hosts a server.
    bool hostsServer() const override { return hosted_ != nullptr; }
    // The hosted server writes its record, then the client its queues (nothing without a server).
    void writeServerState(halcyx::BOStream& out) override;
    // The hosted server reads its record; the answer is kept (0 without a server). A clock whose next
    // frame lies before the world's tick would never send the frame the world waits for: the server
    // takes the clock of a host that ran to the world's tick instead. Client queues after it go to the
    // client (are passed over without one).
    int32_t readServerState(halcyx::BIStream& in, int32_t worldTick, float tickLength) override;
    // The value the last server record read gave back (the server's next frame tick).
    int32_t keptFrameTick() const { return keptFrameTick_; }
    // True when the last read handed the client its saved queues.
    bool restoredQueues() const { return restoredQueues_; }

private:
    Server* hosted_ = nullptr;
    Client* client_ = nullptr;
    int32_t keptFrameTick_ = 0;
    bool restoredQueues_ = false;
};

} // namespace kyv
