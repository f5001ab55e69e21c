#include "halcyx/file/ChecksumFile.h"

#include <cstring>

namespace halcyx {

ChecksumFile::ChecksumFile(uint32_t seed)
{
    reset(seed);
}

void ChecksumFile::reset(uint32_t seed)
{
    // Bytes not yet summed would only have changed the sums being replaced.
    pendingCount_ = 0;
    s0_ = static_cast<uint8_t>(seed);
    s1_ = static_cast<uint8_t>(seed >> 8);
    s2_ = static_cast<uint8_t>(seed >> 16);
    s3_ = static_cast<uint8_t>(seed >> 24);
}

uint32_t ChecksumFile::value() const
{
    uint32_t sums[4] = {s0_, s1_, s2_, s3_};
    sumBytes(sums, pending_, pendingCount_);
    return (sums[0] & 0xFFu) | (sums[1] & 0xFFu) << 8 | (sums[2] & 0xFFu) << 16 | (sums[3] & 0xFFu) << 24;
}

namespace {

// Weight of the byte at position i of a block in each sum after the block:
// s0 counts it once, s1 (N - i) times, s2 C(N - i + 1, 2) times and s3
// C(N - i + 2, 3) times (all mod 256).
struct BlockWeights {
    uint16_t w1[ChecksumFile::BlockSize];
    uint16_t w2[ChecksumFile::BlockSize];
    uint16_t w3[ChecksumFile::BlockSize];
};

constexpr BlockWeights makeBlockWeights()
{
    BlockWeights weights{};
    constexpr uint32_t n = ChecksumFile::BlockSize;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t k = n - i;
        weights.w1[i] = static_cast<uint16_t>(k & 0xFFu);
        weights.w2[i] = static_cast<uint16_t>((k * (k + 1) / 2) & 0xFFu);
        weights.w3[i] = static_cast<uint16_t>((k * (k + 1) * (k + 2) / 6) & 0xFFu);
    }
    return weights;
}

constexpr BlockWeights blockWeights = makeBlockWeights();

} // namespace

void ChecksumFile::sumBlock(uint32_t sums[4], const uint8_t* bytes)
{
    constexpr uint32_t n = BlockSize;
    // Only the low 8 bits of the sums count, so 16-bit lanes that wrap are
    // enough (and twice as many fit in a vector).
    uint16_t a0 = 0;
    uint16_t a1 = 0;
    uint16_t a2 = 0;
    uint16_t a3 = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t b = bytes[i];
        a0 = static_cast<uint16_t>(a0 + b);
        a1 = static_cast<uint16_t>(a1 + b * blockWeights.w1[i]);
        a2 = static_cast<uint16_t>(a2 + b * blockWeights.w2[i]);
        a3 = static_cast<uint16_t>(a3 + b * blockWeights.w3[i]);
    }
    // Each starting sum feeds the later ones once per byte of the block.
    const uint32_t s0 = sums[0];
    const uint32_t s1 = sums[1];
    const uint32_t s2 = sums[2];
    const uint32_t s3 = sums[3];
    sums[0] = s0 + a0;
    sums[1] = s1 + n * s0 + a1;
    sums[2] = s2 + n * s1 + (n * (n + 1) / 2) * s0 + a2;
    sums[3] = s3 + n * s2 + (n * (n + 1) / 2) * s1 + (n * (n + 1) * (n + 2) / 6) * s0 + a3;
}

void ChecksumFile::sumBytes(uint32_t sums[4], const uint8_t* bytes, int32_t n)
{
    uint32_t s0 = sums[0];
    uint32_t s1 = sums[1];
    uint32_t s2 = sums[2];
    uint32_t s3 = sums[3];
    const auto add = [&](uint8_t b) {
        s0 += b;
        s1 += s0;
        s2 += s1;
        s3 += s2;
    };
    // Four bytes a turn: the loop's own count and test cost as much as a byte's sums.
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        add(bytes[i]);
        add(bytes[i + 1]);
        add(bytes[i + 2]);
        add(bytes[i + 3]);
    }
    for (; i < n; ++i)
        add(bytes[i]);
    sums[0] = s0;
    sums[1] = s1;
    sums[2] = s2;
    sums[3] = s3;
}

ChecksumSpan ChecksumFile::span() const
{
    ChecksumSpan span;
    span.length = byteCount_;
    const uint32_t sums = value();
    for (int i = 0; i < 4; ++i)
        span.sums[i] = static_cast<uint8_t>(sums >> (8 * i));
    // The binomials mod 256 without overflow: the factors 2 and 3 come out
    // of the product before the rest is reduced.
    const auto n = static_cast<uint64_t>(static_cast<uint32_t>(byteCount_));
    uint64_t a = n;
    uint64_t b = n + 1;
    uint64_t c = n + 2;
    span.weights[0] = static_cast<uint8_t>(a);
    span.weights[1] = static_cast<uint8_t>((a % 2 == 0 ? (a / 2) * b : a * (b / 2)) & 0xFFu);
    if (a % 3 == 0)
        a /= 3;
    else if (b % 3 == 0)
        b /= 3;
    else
        c /= 3;
    if (a % 2 == 0)
        a /= 2;
    else
        b /= 2;
    span.weights[2] = static_cast<uint8_t>(((a & 0xFFu) * (b & 0xFFu) * (c & 0xFFu)) & 0xFFu);
    return span;
}

void ChecksumFile::writeSpan(const ChecksumSpan& span)
{
    byteCount_ = addPositions(byteCount_, span.length);
    // The bytes waiting in the block come first.
    uint32_t sums[4] = {s0_, s1_, s2_, s3_};
    sumBytes(sums, pending_, pendingCount_);
    pendingCount_ = 0;
    // Each sum before the span feeds the later ones by the length's weights.
    const uint32_t w1 = span.weights[0];
    const uint32_t w2 = span.weights[1];
    const uint32_t w3 = span.weights[2];
    s0_ = static_cast<uint8_t>(sums[0] + span.sums[0]);
    s1_ = static_cast<uint8_t>(sums[1] + w1 * sums[0] + span.sums[1]);
    s2_ = static_cast<uint8_t>(sums[2] + w1 * sums[1] + w2 * sums[0] + span.sums[2]);
    s3_ = static_cast<uint8_t>(sums[3] + w1 * sums[2] + w2 * sums[1] + w3 * sums[0] + span.sums[3]);
}

WideString ChecksumFile::className() const
{
    return WideString("ChecksumFile");
}

int32_t ChecksumFile::seek(int32_t)
{
    return -1;
}

int32_t ChecksumFile::read(void*, int32_t)
{
    return -1;
}

namespace {

// Copies fewer than a block's bytes in a few fixed-size moves: most writes
// to the sums are a handful of bytes, too short to pay for a library call.
void copyShort(uint8_t* to, const uint8_t* from, int32_t n)
{
    if (n >= 8) {
        for (int32_t i = 0; i < n - 8; i += 8)
            std::memcpy(to + i, from + i, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

} // namespace

int32_t ChecksumFile::write(const void* buffer, int32_t n)
{
    if (n <= 0)
        return n == 0 ? 0 : -1;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    byteCount_ = addPositions(byteCount_, n);
    // Short writes only fill the pending block.
    if (n < BlockSize - pendingCount_) {
        copyShort(pending_ + pendingCount_, bytes, n);
        pendingCount_ += n;
        return n;
    }
    // The sums run in locals: the bytes may alias the members.
    uint32_t sums[4] = {s0_, s1_, s2_, s3_};
    int32_t done = 0;
    if (pendingCount_ > 0) {
        done = BlockSize - pendingCount_;
        std::memcpy(pending_ + pendingCount_, bytes, static_cast<size_t>(done));
        sumBlock(sums, pending_);
        pendingCount_ = 0;
    }
    for (; n - done >= BlockSize; done += BlockSize)
        sumBlock(sums, bytes + done);
    pendingCount_ = n - done;
    std::memcpy(pending_, bytes + done, static_cast<size_t>(pendingCount_));
    s0_ = static_cast<uint8_t>(sums[0]);
    s1_ = static_cast<uint8_t>(sums[1]);
    s2_ = static_cast<uint8_t>(sums[2]);
    s3_ = static_cast<uint8_t>(sums[3]);
    return n;
}

int32_t ChecksumFile::length()
{
    return byteCount_;
}

int32_t ChecksumFile::tell()
{
    return byteCount_;
}

} // namespace halcyx
