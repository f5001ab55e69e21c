#pragma once
// A write-only sink that keeps four running 8-bit sums of the bytes written
// to it and stores nothing. Small writes are gathered into blocks that are
// summed in one step (same sums as byte by byte).
#include <cstdint>

#include "halcyx/file/File.h"

namespace halcyx {

class ChecksumFile : public File {
public:
    // Sums from the seed, byte count 0.
    explicit ChecksumFile(uint32_t seed);

    // Sets the sums from the seed's bytes (lowest first); keeps the byte count.
    void reset(uint32_t seed);
    // The four sums as one little-endian value (s0 the low byte).
    uint32_t value() const;

    // Class name ("ChecksumFile").
    WideString className() const override;
    // Not seekable: -1.
    int32_t seek(int32_t position) override;
    // Not readable: -1.
    int32_t read(void* buffer, int32_t n) override;
    // Adds the bytes to the sums; returns n.
    int32_t write(const void* buffer, int32_t n) override;
    // Bytes written so far.
    int32_t length() override;
    // Bytes written so far.
    int32_t tell() override;

    // Block length summed in one step.
    static constexpr int32_t BlockSize = 64;

private:
    // Sums a whole block into the running sums.
    static void sumBlock(uint32_t sums[4], const uint8_t* bytes);
    // Sums n bytes one by one into the running sums.
    static void sumBytes(uint32_t sums[4], const uint8_t* bytes, int32_t n);

    uint8_t pending_[BlockSize] = {};
    int32_t pendingCount_ = 0;
    uint8_t s0_ = 0;
    uint8_t s1_ = 0;
    uint8_t s2_ = 0;
    uint8_t s3_ = 0;
    int32_t byteCount_ = 0;
};

} // namespace halcyx
