#pragma once
// The game client's side of a saved game: whether it hosts the game server,
// and the value the server's record gave back when a game was loaded.
#include <cstdint>

#include "game/world/SaveStateLink.h"

namespace kyv {

class Server;

class SessionLink : public SaveStateLink {
public:
    // A link to the hosted server; null for a client that does not host.
    explicit SessionLink(Server* hosted) : hosted_(hosted) {}

    // True when the client hosts a server.
    bool hostsServer() const override { return hosted_ != nullptr; }
    // The hosted server writes its record (nothing without one).
    void writeServerState(halcyx::BOStream& out) override;
    // The hosted server reads its record; the answer is kept (0 without a server). A clock whose next
    // frame lies before the world's tick would never send the frame the world waits for: the server
    // takes the clock of a host that ran to the world's tick instead.
    int32_t readServerState(halcyx::BIStream& in, int32_t worldTick, float tickLength) override;
    // The value the last server record read gave back (the server's next frame tick).
    int32_t keptFrameTick() const { return keptFrameTick_; }

private:
    Server* hosted_ = nullptr;
    int32_t keptFrameTick_ = 0;
};

} // namespace kyv
