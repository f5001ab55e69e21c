/*
 * Packs the player id, protocol version and reserved value behind the message type, and reads them
 * back in the same order.
 */
#include "game/net/WelcomeMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> WelcomeMessage::toBytes() const
{
    MessageWriter out(kMessageWelcome);
    out.i32(playerId);
    out.i32(version);
    out.i32(reserved);
    return out.take();
}

bool WelcomeMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    WelcomeMessage message;
    message.playerId = in.i32();
    message.version = in.i32();
    message.reserved = in.i32();
    // The version is not compared here; a message with another version still reads as valid, and
    // the caller must check it.
    if (!in.ok() || type != kMessageWelcome)
        return false;
    *this = message;
    return true;
}

} // namespace kyv
