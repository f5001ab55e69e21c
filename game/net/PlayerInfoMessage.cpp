/*
 * Packs one lobby entry behind a type word and unpacks it again, leaving the entry's own checks to
 * PlayerInfo.
 */
#include "game/net/PlayerInfoMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> PlayerInfoMessage::toBytes() const
{
    MessageWriter out(kMessagePlayerInfo);
    uint8_t entry[PlayerInfo::Size] = {};
    info.toBytes(entry);
    out.bytes(entry, sizeof entry);
    return out.take();
}

bool PlayerInfoMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    const uint8_t* entry = in.bytes(PlayerInfo::Size);
    if (!in.ok() || type != kMessagePlayerInfo)
        return false;
    // The entry is parsed after the check above, because a short message has no full entry to
    // read.
    halcyx::ByteReader fields(entry, PlayerInfo::Size);
    return info.fromBytes(fields);
}

} // namespace kyv
