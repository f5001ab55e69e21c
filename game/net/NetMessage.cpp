/*
 * Reads the type at a message's start and builds messages of a type alone, using MessageReader and
 * MessageWriter.
 */
#include "game/net/NetMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

int32_t netMessageType(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    return in.ok() ? type : 0;
}

std::vector<uint8_t> makeTypeMessage(NetMessageType type)
{
    return MessageWriter(type).take();
}

} // namespace kyv
