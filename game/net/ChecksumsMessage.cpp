/*
 * Carries one tick's checksum values as the tick, a count and that many 32-bit integers, written
 * and read in the same order.
 */
#include "game/net/ChecksumsMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> ChecksumsMessage::toBytes() const
{
    MessageWriter out(kMessageChecksums);
    out.i32(frame);
    out.i32(static_cast<int32_t>(values.size()));
    for (int32_t value : values)
        out.i32(value);
    return out.take();
}

bool ChecksumsMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    const int32_t tick = in.i32();
    const uint32_t count = in.checkedCount(in.i32(), 4);
    if (!in.ok() || type != kMessageChecksums)
        return false;
    // Sized only once the count has passed the check at four bytes a value: 3 values need 12 bytes
    // after the count.
    std::vector<int32_t> list(count);
    for (int32_t& value : list)
        value = in.i32();
    frame = tick;
    values = std::move(list);
    return true;
}

} // namespace kyv
