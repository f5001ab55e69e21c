#pragma once
// What a saved game asks of the running session: whether this client hosts
// the game server, and the server's own record, written after the saved-game
// block and read back from it.
#include <cstdint>

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class SaveStateLink {
public:
    virtual ~SaveStateLink() = default;
    // True when this client hosts the game server (only then is there a server record).
    virtual bool hostsServer() const = 0;
    // Writes the server's record.
    virtual void writeServerState(halcyx::BOStream& out) = 0;
    // Reads the server's record of a world saved at the tick (ticks of the length); the link keeps the
    // value answered.
    virtual int32_t readServerState(halcyx::BIStream& in, int32_t worldTick, float tickLength) = 0;
};

} // namespace kyv
