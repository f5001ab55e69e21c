#pragma once
// Fields of one network message read in order, little-endian. A read past
// the end fails the reader for good and yields 0, so a message is read
// field by field with one check at the end. Counts and lengths taken from
// the message are checked against the bytes left before anything uses them.
#include <cstddef>
#include <cstdint>

#include "halcyx/file/ByteReader.h"

namespace kyv {

class MessageReader {
public:
    // Reads the size bytes at data (not owned).
    MessageReader(const void* data, size_t size);

    // True while no read went past the end and no count was refused.
    bool ok() const { return in_.ok(); }
    // Bytes not yet read.
    size_t remaining() const { return in_.remaining(); }

    // The next u8, u16, u32 or i32.
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32();
    // The next n bytes (null, and the reader failed, when they are not all there).
    const uint8_t* bytes(size_t n);
    // A count of items of itemBytes each that the message says follow: 0,
    // and the reader failed, when it is negative or more than the bytes left hold.
    uint32_t checkedCount(int64_t count, size_t itemBytes);
    // Fails the reader (a field read that the message's rules refuse).
    void fail();

private:
    halcyx::ByteReader in_;
};

} // namespace kyv
