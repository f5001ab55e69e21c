#include <gtest/gtest.h>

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
    EXPECT_EQ(file->value(), 0x150F0A06u);
    EXPECT_EQ(file->length(), 3);
    EXPECT_EQ(file->tell(), 3);

    file->reset(0);
    EXPECT_EQ(file->value(), 0u);
    EXPECT_EQ(file->length(), 3);
}

TEST(ChecksumFile, SeedAndWrapAround)
{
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
    uint8_t s0 = 4, s1 = 3, s2 = 2, s3 = 1;
    for (const uint8_t b : bytes) {
        single->write(&b, 1);
        s0 = static_cast<uint8_t>(s0 + b);
        s1 = static_cast<uint8_t>(s1 + s0);
        s2 = static_cast<uint8_t>(s2 + s1);
        s3 = static_cast<uint8_t>(s3 + s2);
    }
    EXPECT_EQ(whole->value(), single->value());
    EXPECT_EQ(whole->value(), uint32_t(s0) | uint32_t(s1) << 8 | uint32_t(s2) << 16 | uint32_t(s3) << 24);
    EXPECT_EQ(whole->length(), 5000);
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
    EXPECT_EQ(file->flush(), 0);
    EXPECT_TRUE(file->className() == WideString("ChecksumFile"));
}

} // namespace
} // namespace halcyx
