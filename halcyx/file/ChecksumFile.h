#pragma once
// A write-only sink that keeps four running 8-bit sums of the bytes written
// to it and stores nothing.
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

private:
    uint8_t s0_ = 0;
    uint8_t s1_ = 0;
    uint8_t s2_ = 0;
    uint8_t s3_ = 0;
    int32_t byteCount_ = 0;
};

} // namespace halcyx
