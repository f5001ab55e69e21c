/*
 * Converts the lobby state to the flat bytes of one message and back. toBytes appends the fields
 * in a fixed order through MessageWriter, and fromBytes takes them in that same order through
 * MessageReader, so a change to one needs the same change in the other. Reading fills a separate
 * object that replaces this one as the last step.
 */
#include "game/net/LobbyStateMessage.h"

#include <algorithm>
#include <cstring>

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"
#include "halcyx/file/ByteReader.h"

namespace kyv {

std::vector<uint8_t> LobbyStateMessage::toBytes() const
{
    MessageWriter out(kMessageLobbyState);
    const auto optionBytes = options.toBytes();
    out.bytes(optionBytes.data(), optionBytes.size());
    // The cut at 259 bytes leaves room for the terminator: a path of 10 bytes is followed by 250
    // zeros, one of 300 by a single zero.
    const size_t pathLength = std::min(std::strlen(missionPath.c_str()), pathBytes - 1);
    out.bytes(missionPath.data(), pathLength);
    out.zeros(pathBytes - pathLength);
    out.u8(readyReset);
    out.u8(started);
    out.i32(static_cast<int32_t>(players.size()));
    for (const PlayerInfo& player : players) {
        uint8_t entry[PlayerInfo::Size] = {};
        player.toBytes(entry);
        out.bytes(entry, sizeof entry);
    }
    return out.take();
}

bool LobbyStateMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    LobbyStateMessage message;
    if (!message.options.fromBytes(in.bytes(GameOptions::byteSize), GameOptions::byteSize))
        in.fail();
    if (const uint8_t* path = in.bytes(pathBytes)) {
        const auto* chars = reinterpret_cast<const char*>(path);
        message.missionPath.assign(chars, strnlen(chars, pathBytes - 1));
    }
    message.readyReset = in.u8();
    message.started = in.u8();
    // The count is checked against the bytes left before the resize below, so a false count cannot
    // cause a huge allocation.
    const uint32_t count = in.checkedCount(in.i32(), PlayerInfo::Size);
    if (!in.ok() || type != kMessageLobbyState)
        return false;
    message.players.resize(count);
    for (PlayerInfo& player : message.players) {
        halcyx::ByteReader entry(in.bytes(PlayerInfo::Size), PlayerInfo::Size);
        if (!player.fromBytes(entry))
            return false;
    }
    message.options.clampToBounds();
    *this = std::move(message);
    return true;
}

} // namespace kyv
