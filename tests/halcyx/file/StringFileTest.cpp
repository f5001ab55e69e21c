/*
 * Exercises StringFile, a file whose content is a String that grows as it is written. The tests
 * follow the position through reads, writes and seeks, and compare the text afterwards. Unlike
 * RamFile, it accepts a position outside its content without reporting failure; the transfer that
 * follows decides the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "halcyx/file/StringFile.h"

namespace halcyx {
namespace {

using test::bytesOf;

TEST(StringFile, WriteBeyondTheEndFillsTheGapWithZeros)
{
    auto file = makeRef<StringFile>(String("abc"));
    EXPECT_EQ(file->length(), 3);
    EXPECT_EQ(file->seek(5), 5);
    EXPECT_EQ(file->write("x", 1), 1);
    EXPECT_EQ(file->tell(), 6);
    EXPECT_EQ(file->length(), 6);
    // The explicit length 6 keeps the two gap bytes in the expected string, which would otherwise
    // stop at the first zero.
    EXPECT_EQ(bytesOf(file->text()), std::string("abc\0\0x", 6));

    char buffer[4] = {};
    EXPECT_EQ(file->seek(10), 10);
    EXPECT_EQ(file->read(buffer, 4), 0);
    EXPECT_EQ(file->tell(), 10);
}

TEST(StringFile, ReadsAndOverwritesFromThePosition)
{
    auto file = makeRef<StringFile>(String("hello world"));
    char buffer[16] = {};
    EXPECT_EQ(file->read(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(file->read(buffer, 16), 6);
    EXPECT_EQ(std::string(buffer, 6), " world");
    EXPECT_EQ(file->read(buffer, 16), 0);

    EXPECT_EQ(file->seek(6), 6);
    EXPECT_EQ(file->write("there!", 6), 6);
    // The six bytes before this replaced the five of "world", growing the text from 11 to 12, so
    // this one makes it 13.
    EXPECT_EQ(file->write("?", 1), 1);
    EXPECT_EQ(bytesOf(file->text()), "hello there!?");
}

TEST(StringFile, SeeksRelativeAndFromTheEnd)
{
    auto file = makeRef<StringFile>(String("0123456789"));
    EXPECT_EQ(file->seek(4), 4);
    EXPECT_EQ(file->seekRelative(3), 7);
    EXPECT_EQ(file->seekRelative(-5), 2);
    EXPECT_EQ(file->seekFromEnd(-1), 9);
    EXPECT_EQ(file->getChar(), '9');
    EXPECT_EQ(file->seekFromEnd(2), 12); // no range check
}

TEST(StringFile, WritingCopiesASharedText)
{
    String original("shared");
    auto file = makeRef<StringFile>(original);
    // The file was built from original, so a write in place into a shared buffer would show up
    // there.
    EXPECT_EQ(file->write("SH", 2), 2);
    EXPECT_EQ(bytesOf(original), "shared");
    EXPECT_EQ(bytesOf(file->text()), "SHared");

    // A text handed out afterwards is not changed by later writes either.
    String taken = file->text();
    // The position is 2 after the first write, so AR replaces the letters "ar".
    EXPECT_EQ(file->write("AR", 2), 2);
    EXPECT_EQ(bytesOf(taken), "SHared");
    EXPECT_EQ(bytesOf(file->text()), "SHARed");
}

TEST(StringFile, NegativePositionsTransferNothing)
{
    auto file = makeRef<StringFile>(String("abc"));
    EXPECT_EQ(file->seek(-2), -2);
    char buffer[4] = {};
    EXPECT_EQ(file->read(buffer, 4), -1);
    EXPECT_EQ(file->write("x", 1), -1);
    EXPECT_EQ(bytesOf(file->text()), "abc");
}

TEST(StringFile, AnswersItsClassName)
{
    auto file = makeRef<StringFile>(String());
    EXPECT_TRUE(file->className() == WideString("StringFile"));
    EXPECT_EQ(file->flush(), 0);
}

} // namespace
} // namespace halcyx
