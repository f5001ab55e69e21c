#pragma once
// A write-only sink that keeps four running 8-bit sums of the bytes written
// to it and stores nothing. Small writes are gathered into blocks that are
// summed in one step (same sums as byte by byte).
#include <cstdint>

#include "halcyx/file/File.h"

namespace halcyx {

// What a run of bytes adds to the sums wherever it is written: its length,
// the sums it leaves from a zero seed, and the length's weights in the sums
// that follow. Worked out once, it stands for bytes that rarely change.
struct ChecksumSpan {
    int32_t length = 0;
    uint8_t sums[4] = {};
    uint8_t weights[3] = {}; // n, n(n+1)/2 and n(n+1)(n+2)/6 mod 256
};

class ChecksumFile final : public File {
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

    // What the bytes written since a zero seed add to any sums (a fresh file's bytes).
    ChecksumSpan span() const;
    // Adds the bytes a span stands for, as writing them would.
    void writeSpan(const ChecksumSpan& span);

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
