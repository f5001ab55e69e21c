/*
 * Converts a list of commands to and from one message: a type, a 16-bit count and 27 bytes a
 * command. Parsing fills a separate list and moves it in at the end, so a refused message leaves
 * the old commands.
 */
#include "game/net/CommandsMessage.h"

#include <algorithm>
#include <cstring>

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> CommandsMessage::toBytes() const
{
    // The cap keeps the count within 16 bits; 65536 would be cast to 0.
    const size_t count = std::min(commands.size(), maxCommands);
    MessageWriter out(kMessageCommands);
    out.u16(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i)
        out.bytes(commands[i].data(), commandBytes);
    return out.take();
}

bool CommandsMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    const uint32_t count = in.checkedCount(in.u16(), commandBytes);
    if (!in.ok() || type != kMessageCommands)
        return false;
    std::vector<CommandBytes> list(count);
    for (CommandBytes& command : list)
        std::memcpy(command.data(), in.bytes(commandBytes), commandBytes);
    commands = std::move(list);
    return true;
}

} // namespace kyv
