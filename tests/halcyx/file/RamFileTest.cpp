/*
 * Exercises RamFile, which reads and writes a block of memory that the caller owns and whose size
 * stays fixed. The position may leave the block, and the tests pin what a transfer then returns: 0
 * past the end, -1 before the start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "halcyx/file/RamFile.h"

namespace halcyx {
namespace {

TEST(RamFile, SeekBeyondTheSizeFailsButMoves)
{
    std::string memory = "0123456789";
    auto file = makeRef<RamFile>();
    ASSERT_TRUE(file->open(memory.data(), 10));
    EXPECT_EQ(file->seek(10), 10);
    EXPECT_EQ(file->seek(12), -1);
    EXPECT_EQ(file->tell(), 12);
    char buffer[4] = {};
    EXPECT_EQ(file->read(buffer, 4), 0);
    EXPECT_EQ(file->write("ab", 2), 0);
    // Counted from the block's end, 10 - 3 = 7; the stray position 12 plays no part.
    EXPECT_EQ(file->seekFromEnd(-3), 7);
    EXPECT_EQ(file->read(buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
}

TEST(RamFile, WritesNeverGrowTheBlock)
{
    char memory[11] = "..........";
    auto file = makeRef<RamFile>();
    file->open(memory, 10);
    EXPECT_EQ(file->seek(4), 4);
    // From position 4 only 10 - 4 = 6 of the 20 bytes fit. The zero at index 10 stays, and the
    // string comparison below relies on it.
    EXPECT_EQ(file->write("ABCDEFGHIJKLMNOPQRST", 20), 6);
    EXPECT_EQ(file->tell(), 10);
    EXPECT_EQ(file->length(), 10);
    EXPECT_STREQ(memory, "....ABCDEF");
}

TEST(RamFile, NegativePositionsTransferNothing)
{
    char memory[4] = "abc";
    auto file = makeRef<RamFile>();
    file->open(memory, 3);
    EXPECT_EQ(file->seek(-1), -1);
    char buffer[4] = {};
    EXPECT_EQ(file->read(buffer, 4), -1);
    EXPECT_EQ(file->write("x", 1), -1);
    EXPECT_STREQ(memory, "abc");
}

TEST(RamFile, CloseForgetsTheBlockWithoutFreeingIt)
{
    std::string memory = "keep me";
    auto file = makeRef<RamFile>();
    file->open(memory.data(), static_cast<int32_t>(memory.size()));
    EXPECT_EQ(file->address(), reinterpret_cast<uint8_t*>(memory.data()));
    file->close();
    EXPECT_EQ(file->address(), nullptr);
    EXPECT_EQ(file->length(), 0);
    // Reopening starts at position 0 of the new block.
    file->open(memory.data() + 5, 2);
    char buffer[4] = {};
    EXPECT_EQ(file->read(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), "me");
    EXPECT_TRUE(file->className() == WideString("RamFile"));
    file = nullptr; // destroying the file leaves the memory alone
    EXPECT_EQ(memory, "keep me");
}

} // namespace
} // namespace halcyx
