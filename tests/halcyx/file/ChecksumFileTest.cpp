/*
 * Checks a write-only file that keeps four chained 8-bit sums of its bytes. Each byte is added to
 * the first sum and each updated sum to the next, and the value packs them with the first sum in
 * the low byte. The expected values come from a plain loop over the same bytes, which must agree
 * however the input is split. A span condenses a run of bytes so that it can be added to another
 * file later without the bytes themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "halcyx/file/ChecksumFile.h"

namespace halcyx {
namespace {

TEST(ChecksumFile, FourRunningSums)
{
    auto file = makeRef<ChecksumFile>(0u);
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(file->write(bytes, 3), 3);
    // After 1, 2, 3 the first sum is 6, the second 1+3+6 = 10, the third 1+4+10 = 15 and the
    // fourth 1+5+15 = 21, which is 0x15.
    EXPECT_EQ(file->value(), 0x150F0A06u);
    EXPECT_EQ(file->length(), 3);
    EXPECT_EQ(file->tell(), 3);

    file->reset(0);
    EXPECT_EQ(file->value(), 0u);
    // A reset replaces the sums but not the count of bytes written.
    EXPECT_EQ(file->length(), 3);
}

TEST(ChecksumFile, SeedAndWrapAround)
{
    // The seed's low byte starts the first sum, so the sums begin at 1, 2, 3 and 4.
    auto file = makeRef<ChecksumFile>(0x04030201u);
    EXPECT_EQ(file->value(), 0x04030201u);
    const uint8_t bytes[] = {0xFF, 0xFF};
    file->write(bytes, 2);
    // Sums after the first byte: 0, 2, 5, 9; after the second: 255, 1, 6, 15.
    EXPECT_EQ(file->value(), 0x0F0601FFu);
    file->reset(0xAABBCCDDu);
    EXPECT_EQ(file->value(), 0xAABBCCDDu);
    EXPECT_EQ(file->length(), 2);
}

TEST(ChecksumFile, OneLongWriteSumsAsByteByByte)
{
    // Long enough that every sum wraps many times within one write.
    std::vector<uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    auto whole = makeRef<ChecksumFile>(0x01020304u);
    auto single = makeRef<ChecksumFile>(0x01020304u);
    whole->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The seed 0x01020304 taken apart from its low byte upwards.
    uint8_t s0 = 4, s1 = 3, s2 = 2, s3 = 1;
    for (const uint8_t b : bytes) {
        single->write(&b, 1);
        s0 = static_cast<uint8_t>(s0 + b);
        s1 = static_cast<uint8_t>(s1 + s0);
        s2 = static_cast<uint8_t>(s2 + s1);
        s3 = static_cast<uint8_t>(s3 + s2);
    }
    EXPECT_EQ(whole->value(), single->value());
    // Checks against sums worked out here as well, since the two files could agree on the same
    // wrong value.
    EXPECT_EQ(whole->value(), uint32_t(s0) | uint32_t(s1) << 8 | uint32_t(s2) << 16 | uint32_t(s3) << 24);
    EXPECT_EQ(whole->length(), 5000);
}

// The running sums of the bytes after the seed, one byte at a time.
uint32_t plainSums(uint32_t seed, const uint8_t* bytes, size_t n)
{
    auto s0 = static_cast<uint8_t>(seed), s1 = static_cast<uint8_t>(seed >> 8);
    auto s2 = static_cast<uint8_t>(seed >> 16), s3 = static_cast<uint8_t>(seed >> 24);
    for (size_t i = 0; i < n; ++i) {
        // The order of these four lines matters: each sum takes the one before it after that has
        // been updated.
        s0 = static_cast<uint8_t>(s0 + bytes[i]);
        s1 = static_cast<uint8_t>(s1 + s0);
        s2 = static_cast<uint8_t>(s2 + s1);
        s3 = static_cast<uint8_t>(s3 + s2);
    }
    return uint32_t(s0) | uint32_t(s1) << 8 | uint32_t(s2) << 16 | uint32_t(s3) << 24;
}

TEST(ChecksumFile, PiecesOfAnySizeSumAsByteByByte)
{
    std::vector<uint8_t> bytes(400);
    // The shift term changes the step every 8 bytes, so the data does not simply repeat every 256.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 151 + (i >> 3) * 7 + 200);
    const uint32_t seed = 0xC3A51E77u;
    // Piece sizes cycled through: 0 means the rest in one write.
    const std::vector<std::vector<int32_t>> patterns = {{0}, {1}, {3}, {2, 4, 1}, {63}, {64}, {65}, {7, 0}, {130, 5}, {1, 128}};
    for (const std::vector<int32_t>& pattern : patterns) {
        // Different start offsets vary the alignment of the input pointer.
        for (size_t start = 0; start < 4; ++start) {
            for (const size_t length : {size_t(0), size_t(1), size_t(31), size_t(63), size_t(64), size_t(65), size_t(67),
                                        size_t(128), size_t(129), size_t(300)}) {
                SCOPED_TRACE(testing::Message() << "pattern " << pattern.front() << " start " << start << " length " << length);
                auto file = makeRef<ChecksumFile>(seed);
                const uint8_t* data = bytes.data() + start;
                size_t done = 0;
                // A length of 0 writes nothing, and the value must then still be the seed.
                for (size_t piece = 0; done < length; ++piece) {
                    const int32_t want = pattern[piece % pattern.size()];
                    // The last piece is cut to what is left. With the pattern 7, 0 and a length of
                    // 65 the pieces are 7 and 58.
                    const size_t count = want == 0 ? length - done : std::min(length - done, size_t(want));
                    ASSERT_EQ(file->write(data + done, static_cast<int32_t>(count)), static_cast<int32_t>(count));
                    done += count;
                    // The value holds every byte written so far, even mid-block.
                    ASSERT_EQ(file->value(), plainSums(seed, data, done));
                }
                EXPECT_EQ(file->value(), plainSums(seed, data, length));
                EXPECT_EQ(file->length(), static_cast<int32_t>(length));
            }
        }
    }
}

// The span of bytes, from a fresh file.
ChecksumSpan spanOf(const uint8_t* bytes, size_t n)
{
    // Seed 0 starts the sums at zero, so only the bytes given contribute to the span.
    auto file = makeRef<ChecksumFile>(0u);
    file->write(bytes, static_cast<int32_t>(n));
    return file->span();
}

// Adding a span needs its length as well as its sums, because sums already present go on feeding
// later ones: with a first sum of 1, two zero bytes still raise the second sum by 2.
TEST(ChecksumFile, SpanAddsWhatItsBytesWould)
{
    std::vector<uint8_t> bytes(400);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 97 + (i >> 2) * 13 + 5);
    // With seed 0 and nothing pending there is no earlier state to carry forward, so a non-zero
    // seed is tried too.
    for (const uint32_t seed : {0u, 0xC3A51E77u}) {
        for (size_t length = 0; length <= 130; ++length) {
            const ChecksumSpan span = spanOf(bytes.data() + 200, length);
            ASSERT_EQ(span.length, static_cast<int32_t>(length));
            // Tries each count of earlier bytes from 0 to 63, so the span arrives at each point
            // within a run of 64.
            for (size_t pending = 0; pending < 64; ++pending) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " length " << length << " pending " << pending);
                // Bytes, the span, a few bytes, the span again and a second span at once.
                auto summed = makeRef<ChecksumFile>(seed);
                // Mirrors the bytes the file has been given, directly or as a span, as input for
                // the plain sums.
                std::vector<uint8_t> written(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(pending));
                summed->write(written.data(), static_cast<int32_t>(pending));
                // Adds the span to the file and its bytes to the mirror; from and count must
                // describe the same bytes as the span.
                const auto addSpan = [&](const ChecksumSpan& part, size_t from, size_t count) {
                    summed->writeSpan(part);
                    written.insert(written.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
                };
                addSpan(span, 200, length);
                // Reading the value here must not disturb the sums, as more bytes and spans
                // follow.
                ASSERT_EQ(summed->value(), plainSums(seed, written.data(), written.size()));
                summed->write(bytes.data() + 7, 3);
                written.insert(written.end(), bytes.begin() + 7, bytes.begin() + 10);
                addSpan(span, 200, length);
                addSpan(spanOf(bytes.data() + 11, 70), 11, 70);
                summed->write(bytes.data(), 64);
                written.insert(written.end(), bytes.begin(), bytes.begin() + 64);
                EXPECT_EQ(summed->value(), plainSums(seed, written.data(), written.size()));
                EXPECT_EQ(summed->length(), static_cast<int32_t>(written.size()));
            }
        }
    }
}

TEST(ChecksumFile, SpanOfManyBytesKeepsItsWeights)
{
    // Long enough that n(n+1)(n+2) overflows 64 bits.
    std::vector<uint8_t> bytes(3000017);
    // A first sum standing before n bytes enters the fourth n(n+1)(n+2)/6 times. For n = 3000017
    // the product is about 2.7e19, above 2^64, so dividing after the multiplication would start
    // from a wrapped number.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    // Gives the sums a state before the span, so that its weights have something to multiply.
    const uint8_t before[5] = {9, 8, 7, 6, 5};
    auto summed = makeRef<ChecksumFile>(0x01020304u);
    auto written = makeRef<ChecksumFile>(0x01020304u);
    summed->write(before, 5);
    written->write(before, 5);
    summed->writeSpan(spanOf(bytes.data(), bytes.size()));
    written->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(summed->value(), written->value());
    EXPECT_EQ(summed->length(), written->length());
}

TEST(ChecksumFile, ResetDropsBytesNotYetSummed)
{
    std::vector<uint8_t> bytes(100, 0x5A);
    auto file = makeRef<ChecksumFile>(0u);
    // Ten bytes are too few to fill a run of 64, so they may still be waiting when the reset
    // comes; they must not leak into the new sums.
    file->write(bytes.data(), 10);
    file->reset(0x11223344u);
    EXPECT_EQ(file->value(), 0x11223344u);
    file->write(bytes.data(), 100);
    EXPECT_EQ(file->value(), plainSums(0x11223344u, bytes.data(), 100));
    // 10 bytes before the reset and 100 after it.
    EXPECT_EQ(file->length(), 110);
    // A count of 0 is accepted even with a null pointer, while a negative count is an error.
    EXPECT_EQ(file->write(nullptr, 0), 0);
    EXPECT_EQ(file->write(bytes.data(), -1), -1);
}

TEST(ChecksumFile, RefusesReadingAndSeeking)
{
    auto file = makeRef<ChecksumFile>(0u);
    char buffer[4] = {};
    EXPECT_EQ(file->read(buffer, 4), -1);
    EXPECT_EQ(file->seek(0), -1);
    EXPECT_EQ(file->seekRelative(0), -1);
    EXPECT_EQ(file->seekFromEnd(0), -1);
    EXPECT_EQ(file->getChar(), -1);
    // Flushing succeeds, unlike reading and seeking, which this file refuses.
    EXPECT_EQ(file->flush(), 0);
    EXPECT_TRUE(file->className() == WideString("ChecksumFile"));
}

} // namespace
} // namespace halcyx
