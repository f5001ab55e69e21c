/*
 * Packs the game's seed behind the message type and reads it back, taking the seed over only once
 * the type matched and both fields were present.
 */
#include "game/net/StartMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> StartMessage::toBytes() const
{
    MessageWriter out(kMessageStart);
    out.i32(seed);
    return out.take();
}

bool StartMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    const int32_t value = in.i32();
    if (!in.ok() || type != kMessageStart)
        return false;
    seed = value;
    return true;
}

} // namespace kyv
