/*
 * Builds a message by appending to one byte vector, beginning with the type that the constructor
 * writes.
 */
#include "game/net/MessageWriter.h"

namespace kyv {

MessageWriter::MessageWriter(int32_t type)
{
    i32(type);
}

void MessageWriter::u8(uint8_t value)
{
    bytes_.push_back(value);
}

void MessageWriter::u16(uint16_t value)
{
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void MessageWriter::u32(uint32_t value)
{
    // The lowest byte goes first whatever the machine's own order: 201 becomes 201, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void MessageWriter::i32(int32_t value)
{
    u32(static_cast<uint32_t>(value));
}

void MessageWriter::bytes(const void* data, size_t n)
{
    // With n of 0 the pointer is not used, so it may be null.
    if (n == 0)
        return;
    const auto* from = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), from, from + n);
}

void MessageWriter::zeros(size_t n)
{
    bytes_.insert(bytes_.end(), n, 0);
}

} // namespace kyv
