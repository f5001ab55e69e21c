#pragma once
// Fields of one network message appended in order, little-endian, with no
// padding: nothing reaches the wire but the fields written.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kyv {

class MessageWriter {
public:
    // Starts a message with its type.
    explicit MessageWriter(int32_t type);

    // Appends a u8, u16, u32 or i32.
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void i32(int32_t value);
    // Appends n bytes.
    void bytes(const void* data, size_t n);
    // Appends n bytes of 0.
    void zeros(size_t n);

    // The message so far.
    const std::vector<uint8_t>& data() const { return bytes_; }
    // Hands the message over.
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace kyv
