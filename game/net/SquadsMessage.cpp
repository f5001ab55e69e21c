/*
 * Carries several squads in one message: a type, a count, then each SquadMessage block behind its
 * byte length. Reading gives each block a reader of its own, and the finished list replaces squads
 * only when everything was in order.
 */
#include "game/net/SquadsMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> SquadsMessage::toBytes() const
{
    MessageWriter out(kMessageSquads);
    out.i32(static_cast<int32_t>(squads.size()));
    for (const SquadMessage& squad : squads) {
        // bodySize must equal what writeBody appends next, as fromBytes cuts the block by this
        // number.
        out.i32(static_cast<int32_t>(squad.bodySize()));
        squad.writeBody(out);
    }
    return out.take();
}

bool SquadsMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    // Every block takes at least its length and the 8 bytes of id and count.
    const uint32_t count = in.checkedCount(in.i32(), 12);
    std::vector<SquadMessage> list;
    list.reserve(count);
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        const uint32_t size = in.checkedCount(in.i32(), 1);
        const uint8_t* block = in.bytes(size);
        if (!block)
            break;
        MessageReader blockIn(block, size);
        SquadMessage squad;
        squad.readBody(blockIn);
        // Bytes left over count as an error too; failing the outer reader ends the loop and
        // refuses the message.
        if (!blockIn.ok() || blockIn.remaining() != 0)
            in.fail();
        list.push_back(std::move(squad));
    }
    if (!in.ok() || type != kMessageSquads)
        return false;
    squads = std::move(list);
    return true;
}

} // namespace kyv
