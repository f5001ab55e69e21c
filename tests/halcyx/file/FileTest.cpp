/*
 * Exercises the one-byte look-ahead that File keeps in front of its read and write operations, and
 * printToStream, the formatted output to a file. Most tests run over a StringFile that
 * stringFileWith fills and rewinds, so the expected bytes follow from the literal. The look-ahead
 * is state apart from the file position: a peek moves the position on, and the character calls
 * after it take the held byte before they read again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileTestSupport.h"
#include "halcyx/file/File.h"
#include "halcyx/file/RamFile.h"

namespace halcyx {
namespace {

using test::bytesOf;
using test::stringFileWith;

TEST(FileCharacters, PeekKeepsTheByteUntilGetTakesIt)
{
    auto file = stringFileWith("AB");
    EXPECT_EQ(file->peekChar(), 'A');
    EXPECT_EQ(file->peekChar(), 'A');
    EXPECT_EQ(file->getChar(), 'A');
    EXPECT_EQ(file->getChar(), 'B');
    EXPECT_EQ(file->peekChar(), -1);
    EXPECT_EQ(file->getChar(), -1);
    EXPECT_EQ(file->peekChar(), -1);
}

TEST(FileCharacters, HighBytesComeBackUnsigned)
{
    auto file = stringFileWith("\xFF\x80");
    // Sign extension would turn 0xFF into -1, the value that marks the end of the file, so bytes
    // must come back as 0 to 255.
    EXPECT_EQ(file->peekChar(), 0xFF);
    EXPECT_EQ(file->getChar(), 0xFF);
    EXPECT_EQ(file->rawGetChar(), 0x80);
}

TEST(FileCharacters, ReadBufferedDeliversThePendingByteFirst)
{
    auto file = stringFileWith("ABCDEFG");
    ASSERT_EQ(file->peekChar(), 'A');
    // The slot operations do not see the look-ahead: the byte has left the file.
    EXPECT_EQ(file->tell(), 1);

    char buffer[8] = {};
    // One byte comes from the look-ahead and three from the file, so E is next.
    EXPECT_EQ(file->readBuffered(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "ABCD");
    EXPECT_EQ(file->getChar(), 'E');

    // Without a pending byte it is a plain read.
    EXPECT_EQ(file->readBuffered(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), "FG");
}

TEST(FileCharacters, ReadBufferedAtTheEndCountsOnlyThePendingByte)
{
    auto file = stringFileWith("Z");
    ASSERT_EQ(file->peekChar(), 'Z');
    char buffer[4] = {};
    EXPECT_EQ(file->readBuffered(buffer, 4), 1);
    EXPECT_EQ(buffer[0], 'Z');
    EXPECT_EQ(file->getChar(), -1);
}

TEST(FileCharacters, ReadBufferedOfNothingKeepsThePendingByte)
{
    auto file = stringFileWith("QR");
    ASSERT_EQ(file->peekChar(), 'Q');
    char guard = '#';
    EXPECT_EQ(file->readBuffered(&guard, 0), 0);
    EXPECT_EQ(guard, '#');
    EXPECT_EQ(file->getChar(), 'Q');
}

TEST(FileCharacters, SkipAndNextMoveOverOneByte)
{
    auto file = stringFileWith("ABCD");
    EXPECT_EQ(file->nextChar(), 'B'); // drops A, keeps B waiting
    EXPECT_EQ(file->peekChar(), 'B');
    file->skipChar(); // drops the waiting B
    EXPECT_EQ(file->getChar(), 'C');
    file->skipChar(); // nothing waits: reads and drops D
    EXPECT_EQ(file->getChar(), -1);
    EXPECT_EQ(file->nextChar(), -1);
}

TEST(FileCharacters, ClearLookAheadForgetsThePendingByte)
{
    auto file = stringFileWith("AB");
    ASSERT_EQ(file->peekChar(), 'A');
    file->clearLookAhead();
    // The peek already moved the position to 1, so the forgotten A returns only after a seek.
    EXPECT_EQ(file->getChar(), 'B');
    file->seek(0);
    EXPECT_EQ(file->getChar(), 'A');
}

TEST(FileCharacters, PutCharWritesOneByteAndDropsTheLookAhead)
{
    auto file = stringFileWith("abc");
    ASSERT_EQ(file->peekChar(), 'a');
    EXPECT_EQ(file->putChar('X'), 0); // written at position 1, after the peeked byte
    EXPECT_EQ(file->putChar(-1), 0);  // writes nothing
    EXPECT_EQ(file->getChar(), 'c');
    EXPECT_EQ(bytesOf(file->text()), "aXc");

    auto full = makeRef<RamFile>();
    full->open(nullptr, 0);
    EXPECT_EQ(full->putChar('x'), -1);
}

TEST(PrintToStream, FormatsAndWrites)
{
    auto file = makeRef<StringFile>(String());
    // The count is that of the formatted text: %% yields one character, which makes 12 in all.
    EXPECT_EQ(printToStream(file.get(), "%s(%ld): %d%%", "here", 12L, 7), 12);
    EXPECT_EQ(bytesOf(file->text()), "here(12): 7%");
}

TEST(PrintToStream, CutsLongOutputTo2047Characters)
{
    std::string text(3000, 'w');
    // The markers straddle the limit: L at index 2046 is the last character kept, X at 2047 the
    // first one cut.
    text[2046] = 'L';
    text[2047] = 'X';
    auto file = makeRef<StringFile>(String());
    EXPECT_EQ(printToStream(file.get(), "%s", text.c_str()), 2047);
    EXPECT_EQ(bytesOf(file->text()), text.substr(0, 2047));
}

} // namespace
} // namespace halcyx
