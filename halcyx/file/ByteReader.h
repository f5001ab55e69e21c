#pragma once
// Little-endian fields read one by one from a block of bytes in memory. A
// read past the end fails the reader and yields 0; so does every read after.
#include <cstddef>
#include <cstdint>

namespace halcyx {

class ByteReader {
public:
    // Reads the `size` bytes at `data` (not owned).
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // True while no read went past the end.
    bool ok() const { return ok_; }
    // Bytes not yet read.
    size_t remaining() const { return ok_ ? size_ - position_ : 0; }
    // Offset of the next byte.
    size_t position() const { return position_; }
    // Moves to an offset within the block; fails the reader beyond its end.
    void seek(size_t position)
    {
        if (position > size_)
            ok_ = false;
        else
            position_ = position;
    }

    // Next u16 / u32, little-endian.
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    // The next n bytes (null when they are not all there).
    const uint8_t* bytes(size_t n)
    {
        if (!ok_ || n > size_ - position_) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* at = data_ + position_;
        position_ += n;
        return at;
    }
    // Skips n bytes.
    void skip(size_t n) { bytes(n); }

private:
    uint64_t take(int n)
    {
        const uint8_t* at = bytes(static_cast<size_t>(n));
        uint64_t value = 0;
        for (int i = n - 1; at && i >= 0; --i)
            value = (value << 8) | at[i];
        return value;
    }

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool ok_ = true;
};

} // namespace halcyx
