/*
 * Checks byte for byte what BOStream puts into a file and what BIStream takes back out of it. The
 * tests fill a file or write one through a stream, then compare its bytes or rewind it and read
 * the values back in the same order. Position belongs to the file, so a stream starts wherever the
 * file stands. A string is a four-byte count followed by its characters, with the count's top bit
 * marking 16-bit ones. Errors collect in the stream's state, and a failed read blocks later reads
 * until a file is attached again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StreamTestSupport.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace halcyx {
namespace {

using test::bytesOf;
using test::fileWith;

TEST(BinaryStreams, ValuesAreLittleEndianWithoutPadding)
{
    auto file = fileWith("");
    BOStream out(file.get(), true);
    out.writeChar('A').writeByte(0xFE).writeBool(true).writeShort(-2).writeUShort(0x1234);
    out.writeInt(-5).writeUInt(0xA1B2C3D4u).writeLong(7).writeULong(8);
    out.writeInt64(0x0102030405060708LL).writeFloat(1.5f).writeDouble(-2.25).writeLongDouble(0.5L);
    ASSERT_TRUE(out.good());

    // The pieces carry explicit lengths because they contain zero bytes. Long and unsigned long
    // take four bytes each whatever the platform's own width, and a long double is stored as an
    // eight-byte double: 0.5 ends in E0 3F.
    const std::string expected = std::string("A\xFE\x01", 3) + std::string("\xFE\xFF\x34\x12", 4) +
        std::string("\xFB\xFF\xFF\xFF\xD4\xC3\xB2\xA1", 8) + std::string("\x07\0\0\0\x08\0\0\0", 8) +
        std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) + std::string("\0\0\xC0\x3F", 4) +
        std::string("\0\0\0\0\0\0\x02\xC0", 8) + std::string("\0\0\0\0\0\0\xE0\x3F", 8);
    EXPECT_EQ(bytesOf(*file), expected);

    // Writing left the position at the end; without the rewind the first read would find nothing.
    file->seek(0);
    BIStream in(file.get(), true);
    EXPECT_EQ(in.readChar(), 'A');
    EXPECT_EQ(in.readByte(), 0xFE);
    EXPECT_TRUE(in.readBool());
    EXPECT_EQ(in.readShort(), -2);
    EXPECT_EQ(in.readUShort(), 0x1234);
    EXPECT_EQ(in.readInt(), -5);
    EXPECT_EQ(in.readUInt(), 0xA1B2C3D4u);
    EXPECT_EQ(in.readLong(), 7);
    EXPECT_EQ(in.readULong(), 8u);
    EXPECT_EQ(in.readInt64(), 0x0102030405060708LL);
    EXPECT_EQ(in.readFloat(), 1.5f);
    EXPECT_EQ(in.readDouble(), -2.25);
    EXPECT_EQ(in.readLongDouble(), 0.5L);
    EXPECT_TRUE(in.good());
    // The count is that of the last read alone, here the eight bytes of the long double.
    EXPECT_EQ(in.lastReadCount(), 8);
}

TEST(BinaryStreams, StringBytes)
{
    auto file = fileWith("");
    BOStream out(file.get(), true);
    // Two characters give the count 0x80000002. The expected literal is split after \x80 because a
    // hex escape would take the following "a" as another digit.
    out.writeWideString(WideString(u"ab"));
    EXPECT_EQ(bytesOf(*file),
              std::string("\x02\0\0\x80"
                          "a\0b\0",
                          8));

    auto narrow = fileWith("");
    BOStream narrowOut(narrow.get(), true);
    // Narrow strings leave the top bit clear, and an empty one is just a zero count.
    narrowOut.writeString(String::fromBytes("a\0c", 3)).writeString(String());
    EXPECT_EQ(bytesOf(*narrow),
              std::string("\x03\0\0\0"
                          "a\0c"
                          "\0\0\0\0",
                          11));

    // Strings read back whole, embedded zeros and characters above 255 included.
    auto mixed = fileWith("");
    BOStream mixedOut(mixed.get(), true);
    const char16_t wide[] = {u'x', 0, 0x20AC, 0xFFFF};
    mixedOut.writeString(String::fromBytes("a\0c", 3)).writeWideString(WideString::fromChars(wide, 4));
    mixed->seek(0);
    BIStream in(mixed.get(), true);
    // The old text shows that a read replaces its target instead of adding to it.
    String text("old");
    WideString wideText(u"old");
    in.readString(text).readWideString(wideText);
    EXPECT_TRUE(in.good());
    EXPECT_TRUE(text == String::fromBytes("a\0c", 3));
    EXPECT_TRUE(wideText == WideString::fromChars(wide, 4));

    // A long string goes out whole and in order, low byte first, however the writer divides it.
    for (const uint32_t length : {127u, 128u, 129u, 300u}) {
        std::u16string chars;
        std::string expected("\0\0\0\x80", 4);
        // Only the two low bytes of the count vary: 300 is 0x012C, so the count goes out as 2C 01
        // 00 80.
        expected[0] = static_cast<char>(length & 0xFF);
        expected[1] = static_cast<char>(length >> 8);
        for (uint32_t i = 0; i < length; ++i) {
            // The values stay within 16 bits: the largest is 0x0101 * 250 + 0x20 = 64282. For i =
            // 1 it is 0x0121, whose two bytes differ, so a swapped byte order shows. The period of
            // 251 does not line up with 128, so a repeated or misplaced block shows too.
            const auto c = static_cast<char16_t>(0x0101 * (i % 251) + 0x20);
            chars.push_back(c);
            expected.push_back(static_cast<char>(c & 0xFF));
            expected.push_back(static_cast<char>(c >> 8));
        }
        auto longFile = fileWith("");
        BOStream longOut(longFile.get(), true);
        longOut.writeWideString(WideString::fromChars(chars.data(), length));
        EXPECT_TRUE(longOut.good());
        EXPECT_EQ(bytesOf(*longFile), expected) << length;
    }

    // A 16-bit string written with the top bit clear holds 8-bit characters.
    auto eight = fileWith(std::string("\x02\0\0\0"
                                      "ab",
                                      6));
    BIStream eightIn(eight.get(), true);
    eightIn.readWideString(wideText);
    EXPECT_TRUE(eightIn.good());
    EXPECT_TRUE(wideText == WideString(u"ab"));
    // Each byte widens to its own code unit, on either side of the short-text limit.
    for (const uint32_t length : {0u, BIStream::ShortTextBytes, BIStream::ShortTextBytes + 1}) {
        std::string bytes("\0\0\0\0", 4);
        // Only the low byte of the count is filled in, which is enough for lengths up to 255.
        bytes[0] = static_cast<char>(length & 0xFF);
        std::u16string chars;
        for (uint32_t i = 0; i < length; ++i) {
            // 0xE9 is above 0x7F, so a widening that extended the sign would give 0xFFE9 instead
            // of 0x00E9.
            const auto b = static_cast<unsigned char>(i % 2 == 0 ? 0xE9 : 'a' + i % 26);
            bytes.push_back(static_cast<char>(b));
            chars.push_back(static_cast<char16_t>(b));
        }
        auto file = fileWith(bytes);
        BIStream in(file.get(), true);
        WideString read(u"old");
        in.readWideString(read);
        EXPECT_TRUE(in.good()) << length;
        EXPECT_TRUE(read == WideString::fromChars(chars.data(), length)) << length;
    }
}

TEST(BinaryStreams, ImpossibleStringCountsAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool wide;
        // A count refused outright leaves the target as it was. A read that runs into the end of
        // the file leaves it empty.
        bool targetKept; // else emptied by a short read
        // A refused count costs its own four bytes and no characters. In the last case the count
        // is 4 with three characters left, so 4 + 3 = 7 bytes are gone.
        int32_t consumed;
    };
    // 0x01000001 is above the limit with or without the top bit. Past the end, 0x03E8 asks for
    // 1000 characters and the wide count 3 for six bytes, with three bytes left in each.
    const Case cases[] = {
        {"narrow count above the limit",
         std::string("\x01\0\0\x01"
                     "abc",
                     7),
         false, true, 4},
        {"wide count above the limit",
         std::string("\x01\0\0\x81"
                     "abc",
                     7),
         true, true, 4},
        {"8-bit wide count above the limit",
         std::string("\x01\0\0\x01"
                     "abc",
                     7),
         true, true, 4},
        {"narrow count past the end",
         std::string("\xE8\x03\0\0"
                     "abc",
                     7),
         false, true, 4},
        {"wide count past the end",
         std::string("\x03\0\0\x80"
                     "abc",
                     7),
         true, true, 4},
        {"8-bit wide count past the end",
         std::string("\x10\0\0\0"
                     "abc",
                     7),
         true, true, 4},
        {"count cut short", std::string("\x03\0", 2), false, false, 2},
        {"characters cut short",
         std::string("\x04\0\0\0"
                     "abc",
                     7),
         false, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = fileWith(c.bytes);
        BIStream in(file.get(), true);
        String text("old");
        WideString wideText(u"old");
        if (c.wide)
            in.readWideString(wideText);
        else
            in.readString(text);
        EXPECT_TRUE(in.failed());
        if (c.wide)
            EXPECT_TRUE(wideText == (c.targetKept ? WideString(u"old") : WideString()));
        else
            EXPECT_TRUE(text == (c.targetKept ? String("old") : String()));
        EXPECT_EQ(file->tell(), c.consumed);
    }
}

TEST(BinaryStreams, AFailedReadRefusesWhatFollows)
{
    // Two bytes for a four-byte integer: the value comes back as 0, while the read count still
    // tells how many bytes were there.
    auto file = fileWith("\x01\x02");
    BIStream in(file.get(), true);
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_EQ(in.state(), Stream::End | Stream::Fail);
    EXPECT_EQ(in.lastReadCount(), 2);
    // Nothing further is read, even after seeking back: the state persists.
    in.seek(0);
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_EQ(in.state(), Stream::End | Stream::Fail);
    EXPECT_EQ(in.lastReadCount(), 0);
    // The seek did move the file to 0; only the reading was refused, so the position stays there.
    EXPECT_EQ(file->tell(), 0);
    EXPECT_EQ(in.peek(), -1);
    // Attaching a file starts afresh.
    in.attach(file.get(), true);
    // The stream continues from the file's own position, still 0, and gets the first byte.
    EXPECT_EQ(in.readByte(), 1);
    EXPECT_TRUE(in.good());
}

TEST(BinaryStreams, StreamsWithoutAFile)
{
    BIStream in;
    EXPECT_EQ(in.state(), Stream::Bad);
    EXPECT_EQ(in.flags(), 0u | Stream::SkipWhitespace);
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_EQ(in.tell(), -1);
    // The missing file alone makes the state Bad; the attempted read adds Fail.
    EXPECT_EQ(in.state(), Stream::Bad | Stream::Fail);

    BOStream out;
    out.writeInt(1);
    EXPECT_EQ(out.state(), Stream::Bad | Stream::Fail);
    EXPECT_EQ(out.precision(), 6);
    EXPECT_EQ(out.fill(), ' ');
}

TEST(BinaryStreams, ShortWritesAndOverlongStrings)
{
    // Six bytes hold one integer and leave two, so the second integer cannot be written whole.
    char memory[6] = {};
    auto ram = makeRef<RamFile>();
    ram->open(memory, 6);
    BOStream out(ram.get(), true);
    out.writeInt(1);
    EXPECT_TRUE(out.good());
    out.writeInt(2);
    EXPECT_EQ(out.state(), Stream::Fail | Stream::Bad);

    auto file = fileWith("");
    BOStream narrow(file.get(), true);
    narrow.writeString(String::allocFilled(0x1000001, 'a'));
    // A string that is too long fails before anything is written, even its count, as the file
    // length of 0 below confirms. The state is only Fail, since the file itself is in order.
    EXPECT_EQ(narrow.state(), Stream::Fail);
    // A new stream, because the one above is already in a failed state.
    BOStream wide(file.get(), true);
    wide.writeWideString(WideString::WideStringFilled(0x1000001, u'a'));
    EXPECT_EQ(wide.state(), Stream::Fail);
    EXPECT_EQ(file->length(), 0);
}

TEST(BinaryStreams, PeekTellAndSeeks)
{
    auto file = fileWith("abcdef");
    BIStream in(file.get(), true);
    EXPECT_EQ(in.peek(), 'a');
    EXPECT_EQ(in.peek(), 'a');
    EXPECT_EQ(in.readChar(), 'a');
    EXPECT_EQ(in.peek(), 'b');
    // tell drops the peeked byte and reports the position after it.
    EXPECT_EQ(in.tell(), 2);
    // The peeked 'b' was given up by tell, so reading goes on with 'c'.
    EXPECT_EQ(in.readChar(), 'c');
    in.seekFromEnd(-1);
    EXPECT_EQ(in.readChar(), 'f');
    // From position 1, two bytes further is 3, the 'd'.
    in.seek(1).skip(2);
    EXPECT_EQ(in.readChar(), 'd');
    EXPECT_TRUE(in.good());
}

TEST(BinaryStreams, CopiesBetweenFiles)
{
    auto source = fileWith("headbody");
    BIStream in(source.get(), true);
    char head[4];
    // Reading four bytes moves the file past "head"; copyTo takes only what lies after the current
    // position.
    in.read(head, 4);
    auto copy = fileWith("");
    in.copyTo(copy.get());
    EXPECT_EQ(bytesOf(*copy), "body");
    EXPECT_TRUE(in.good());

    auto target = fileWith("");
    BOStream out(target.get(), true);
    // The first copy left the source at its end, so it is put back to the start of "body" before
    // copyFrom reads it.
    source->seek(4);
    out.writeChar('>').copyFrom(source.get());
    EXPECT_EQ(bytesOf(*target), ">body");
    EXPECT_TRUE(out.good());
}

TEST(BinaryStreams, StreamsHoldOneReferenceToTheirFile)
{
    auto file = fileWith("x");
    {
        BIStream shared(file.get(), true);
        EXPECT_EQ(file->refCount(), 2);
        BIStream copy(shared);
        EXPECT_EQ(file->refCount(), 3);
        // With false the stream takes over a reference the caller already holds, so one is added
        // here for it to release. The count goes from 3 to 4 and handing over adds nothing.
        file->retain();
        BOStream handedOver(file.get(), false);
        EXPECT_EQ(file->refCount(), 4);
    }
    // All three streams have released their references, leaving the test's own.
    EXPECT_EQ(file->refCount(), 1);
}

} // namespace
} // namespace halcyx
