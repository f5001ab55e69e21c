/*
 * Packs one player's squad as a player id and a counted list of byte payloads, each behind its
 * length. toBytes and fromBytes put the message type in front of that block or check it there,
 * while the three body methods deal with the block alone, which SquadsMessage embeds once per
 * squad. These three must agree on the layout.
 */
#include "game/net/SquadMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> SquadMessage::toBytes() const
{
    MessageWriter out(kMessageSquads);
    writeBody(out);
    return out.take();
}

bool SquadMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    SquadMessage message;
    message.readBody(in);
    // The body goes into a local message first, so a refusal leaves this object untouched.
    if (!in.ok() || type != kMessageSquads)
        return false;
    *this = std::move(message);
    return true;
}

void SquadMessage::writeBody(MessageWriter& out) const
{
    out.i32(playerId);
    out.i32(static_cast<int32_t>(payloads.size()));
    for (const std::vector<uint8_t>& payload : payloads) {
        out.i32(static_cast<int32_t>(payload.size()));
        out.bytes(payload.data(), payload.size());
    }
}

void SquadMessage::readBody(MessageReader& in)
{
    playerId = in.i32();
    // Every payload takes at least its 4-byte length.
    const uint32_t count = in.checkedCount(in.i32(), 4);
    payloads.clear();
    payloads.reserve(count);
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        const uint32_t size = in.checkedCount(in.i32(), 1);
        const uint8_t* bytes = in.bytes(size);
        if (bytes)
            payloads.emplace_back(bytes, bytes + size);
    }
}

size_t SquadMessage::bodySize() const
{
    // Player id and count take 8 bytes; payloads of 10 and 20 bytes make 8 + 14 + 24 = 46.
    size_t size = 8;
    for (const std::vector<uint8_t>& payload : payloads)
        size += 4 + payload.size();
    return size;
}

} // namespace kyv
