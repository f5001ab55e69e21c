/*
 * Writes and reads an 8-byte message, a type word and then a player id, and takes over the id once
 * both words were present and the type matched.
 */
#include "game/net/OutOfSyncMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> OutOfSyncMessage::toBytes() const
{
    MessageWriter out(kMessageOutOfSync);
    out.i32(playerId);
    return out.take();
}

bool OutOfSyncMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    const int32_t id = in.i32();
    if (!in.ok() || type != kMessageOutOfSync)
        return false;
    playerId = id;
    return true;
}

} // namespace kyv
