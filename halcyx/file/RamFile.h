#pragma once
// A file over a block of memory it does not own; it never grows.
#include <cstdint>

#include "halcyx/file/File.h"

namespace halcyx {

class RamFile : public File {
public:
    RamFile() = default;
    // Runs close; the memory is never freed here.
    ~RamFile() override;

    // Closes, then serves the block of `size` bytes at `address` from position 0; true.
    bool open(void* address, int32_t size);
    // Forgets the block (address 0, size 0).
    void close();

    // Start of the block (null when closed).
    uint8_t* address() const { return address_; }
    // Size of the block in bytes.
    int32_t size() const { return size_; }

    // Class name ("RamFile").
    WideString className() const override;
    // Moves the position; returns it, or -1 when it lies outside the block (moved all the same).
    int32_t seek(int32_t position) override;
    // Copies up to n bytes from the position; 0 at or beyond the end.
    int32_t read(void* buffer, int32_t n) override;
    // Overwrites up to n bytes at the position, never past the end of the block.
    int32_t write(const void* buffer, int32_t n) override;
    // Size of the block.
    int32_t length() override;
    // Current position.
    int32_t tell() override;

private:
    uint8_t* address_ = nullptr;
    int32_t size_ = 0;
    int32_t position_ = 0;
};

} // namespace halcyx
