/*
 * Reads message fields through a ByteReader, which holds the position and the failed state that
 * every method here shares.
 */
#include "game/net/MessageReader.h"

namespace kyv {

MessageReader::MessageReader(const void* data, size_t size)
    : in_(data ? static_cast<const uint8_t*>(data) : nullptr, data ? size : 0)
{
}

uint8_t MessageReader::u8()
{
    const uint8_t* at = in_.bytes(1);
    return at ? *at : 0;
}

uint16_t MessageReader::u16()
{
    return in_.u16();
}

uint32_t MessageReader::u32()
{
    return in_.u32();
}

int32_t MessageReader::i32()
{
    return static_cast<int32_t>(in_.u32());
}

const uint8_t* MessageReader::bytes(size_t n)
{
    return in_.bytes(n);
}

uint32_t MessageReader::checkedCount(int64_t count, size_t itemBytes)
{
    // Dividing the bytes left avoids the overflow a product could have: with 100 left and items of
    // 55, a count of 2 is refused.
    if (!in_.ok() || count < 0 || (itemBytes > 0 && static_cast<uint64_t>(count) > in_.remaining() / itemBytes)) {
        fail();
        return 0;
    }
    return static_cast<uint32_t>(count);
}

void MessageReader::fail()
{
    in_.seek(SIZE_MAX);
}

} // namespace kyv
