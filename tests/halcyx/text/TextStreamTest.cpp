// Text streams: tokens converted into numbers, strings and booleans, lines,
// single characters and formatted output with width, fill and base.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "TextTestSupport.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/text/TIStream.h"
#include "halcyx/text/TIStringStream.h"
#include "halcyx/text/TOStream.h"
#include "halcyx/text/TOStringStream.h"

namespace halcyx {
namespace {

// The case tables combine these bits with |. A state of 0 there means that none of them is set.
constexpr uint32_t End = Stream::End;
constexpr uint32_t Fail = Stream::Fail;
constexpr uint32_t Bad = Stream::Bad;

// The character the input delivers next, whatever the stream's state (-1 at the end).
int nextChar(TIStream& in)
{
    // This reads from the underlying file, because the stream's own get() refuses after a failure
    // and could not show what was given back. The character is taken, so a test calls it after its
    // other checks.
    return in.file()->getChar();
}

TIStringStream streamOver(const char* text, uint32_t extraFlags = 0)
{
    TIStringStream in{String(text)};
    // The extra flags are added to the default ones. Replacing them would switch off the skipping
    // of leading blanks, on which many cases depend.
    in.setFlags(in.flags() | extraFlags);
    return in;
}

TEST(TextInput, IntegerTokensTakeTheirBaseFromFlagsOrText)
{
    struct Case {
        const char* text;
        uint32_t flags;
        int32_t value;
        uint32_t state;
        int next;
    };
    // With no base flag the prefix decides: "0x1A" is 1 * 16 + 10 = 26 and "017" is 8 + 7 = 15. A
    // base flag overrules it, so "0x1A" read as decimal stops after the 0 and leaves the x. Octal
    // "779" takes 77, which is 7 * 8 + 7 = 63, and leaves the 9. The 19-digit text gives up 15
    // digits, so the 6 comes next.
    const Case cases[] = {
        {"0x1A ", 0, 26, 0, ' '},
        {"017 ", 0, 15, 0, ' '},
        {"08", 0, 0, 0, '8'},     // the 8 ends the octal token
        {"-x", 0, 0, Fail, '-'},  // nothing taken: the sign goes back
        {"-", 0, 0, Fail, '-'},   // given back at the end: End cleared
        {"0xg", 0, 0, Fail, '0'}, // "0x" without hexadecimal digits
        {"  \n42;", 0, 42, 0, ';'},
        {"+7", 0, 7, End, -1},
        {"0x1A ", TIStream::Decimal, 0, 0, 'x'},
        {"1A ", TIStream::Hex, 26, 0, ' '},
        {"0X1a ", TIStream::Hex, 26, 0, ' '},
        {"779 ", TIStream::Octal, 63, 0, '9'},
        {"3000000000 ", 0, 2147483647, 0, ' '},         // readInt keeps the clamped value
        {"1234567890123456789", 0, 2147483647, 0, '6'}, // at most 15 characters
        {"", 0, 0, End | Fail, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TIStringStream in = streamOver(c.text, c.flags);
        // The start value differs from each expected one. A failed readInt() is thus seen to store
        // 0, where readDouble() leaves its variable alone.
        int32_t value = -99;
        in.readInt(value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(in.state(), c.state);
        EXPECT_EQ(nextChar(in), c.next);
    }
}

TEST(TextInput, IntegerRangesPerTargetType)
{
    struct Case {
        const char* text;
        std::function<int64_t(TIStream&)> read;
        int64_t value;
        bool fail;
    };
    // Each reader widens its result to 64 bits so that one table can hold signed and unsigned
    // targets without losing the sign or the upper half.
    auto asShort = [](TIStream& in) {
        int16_t v = 0;
        in.readShort(v);
        return int64_t(v);
    };
    auto asUShort = [](TIStream& in) {
        uint16_t v = 0;
        in.readUShort(v);
        return int64_t(v);
    };
    // readLong() clamps like readInt() but also sets Fail, while readInt() keeps the state clear
    // for 3000000000. A caller that has to notice overflow cannot count on the state after
    // readInt().
    auto asLong = [](TIStream& in) {
        int32_t v = 0;
        in.readLong(v);
        return int64_t(v);
    };
    auto asUInt = [](TIStream& in) {
        uint32_t v = 0;
        in.readUInt(v);
        return int64_t(v);
    };
    auto asULong = [](TIStream& in) {
        uint32_t v = 0;
        in.readULong(v);
        return int64_t(v);
    };
    // Negative texts wrap for unsigned targets as long as they fit: -5 gives 65536 - 5 = 65531,
    // and -1 gives 0xFFFFFFFF. Beyond the range, -70000 gives the largest value together with
    // Fail. The smallest 32-bit number is written as -2147483647 - 1 because 2147483648 by itself
    // does not fit an int.
    const Case cases[] = {
        {"40000 ", asShort, 32767, true},
        {"-40000 ", asShort, -32768, true},
        {"-32768 ", asShort, -32768, false},
        {"-5 ", asUShort, 65531, false}, // negative texts keep their low 16 bits
        {"70000 ", asUShort, 0xFFFF, true},
        {"-70000 ", asUShort, 0xFFFF, true},
        {"0xFFFF ", asUShort, 0xFFFF, false},
        {"2147483648 ", asLong, 2147483647, true},
        {"-2147483648 ", asLong, -2147483647 - 1, false},
        {"-2147483649 ", asLong, -2147483647 - 1, true},
        {"4294967295 ", asUInt, 0xFFFFFFFFll, false},
        {"4294967296 ", asUInt, 0xFFFFFFFFll, true},
        {"-1 ", asULong, 0xFFFFFFFFll, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TIStringStream in = streamOver(c.text);
        EXPECT_EQ(c.read(in), c.value);
        // Just the Fail bit is compared, so these cases say nothing about the other state bits.
        EXPECT_EQ((in.state() & Fail) != 0, c.fail);
    }
}

TEST(TextInput, NumberTokensKeepTheirExponent)
{
    struct Case {
        const char* text;
        double value;
        uint32_t state;
        int next;
    };
    // A value that no case converts to. Where it is expected back, the read found no token and
    // left the variable untouched.
    const double unchanged = -99.0;
    // An exponent letter belongs to the number if a digit follows it, directly or after a sign. In
    // "1e+x" neither is there, so both the sign and the letter go back and the next character is
    // 'e'. In "1e-5-3" the second sign is taken with the token, but the conversion stops before it
    // and yields 1e-5. Doubles out of range become infinity or 0 without a failure.
    const Case cases[] = {
        {"1e10 ", 1e10, 0, ' '},
        {"1e10", 1e10, End, -1},
        {"1E+10,", 1e10, 0, ','},
        {"2.5e-3 ", 2.5e-3, 0, ' '},
        {"-3.25 ", -3.25, 0, ' '},
        {".5 ", 0.5, 0, ' '},
        {"7.", 7.0, End, -1},
        {"3.14.15", 3.14, 0, '.'},
        {"1e-5-3", 1e-5, End, -1}, // a sign after the exponent letter belongs to the token
        {"1ex", 1.0, 0, 'e'},      // a bare exponent letter goes back to the input
        {"1e+x", 1.0, 0, 'e'},
        {"2e", 2.0, 0, 'e'},
        {"east", unchanged, Fail, 'e'}, // no number at all: the word stays
        {"-.", 0.0, End | Fail, -1},    // a token without digits still converts
        {"1e400 ", std::numeric_limits<double>::infinity(), 0, ' '},
        {"-1e400 ", -std::numeric_limits<double>::infinity(), 0, ' '},
        {"1e-400 ", 0.0, 0, ' '},
        {"   ", unchanged, End | Fail, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TIStringStream in = streamOver(c.text);
        double value = unchanged;
        in.readDouble(value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(in.state(), c.state);
        EXPECT_EQ(nextChar(in), c.next);
    }

    // A token that fills all 28 characters fails, converted all the same.
    const std::string full = "0." + std::string(26, '0') + "15";
    TIStringStream in = streamOver(full.c_str());
    double value = unchanged;
    in.readDouble(value);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(in.state(), Fail);
    EXPECT_EQ(nextChar(in), '1');
}

TEST(TextInput, FloatsAreClampedToTheFloatRange)
{
    struct Case {
        const char* text;
        float value;
    };
    // Floats too large in size end at FLT_MAX, where a double turns into infinity. Those too small
    // end at FLT_MIN with their sign kept instead of dropping to 0, while a true 0 stays 0.
    const Case cases[] = {
        {"1e39", FLT_MAX}, {"-1e39", -FLT_MAX}, {"1e-39", FLT_MIN},   {"-1e-39", -FLT_MIN},
        {"0", 0.0f},       {"0.1", 0.1f},       {"-2.5e3", -2500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TIStringStream in = streamOver(c.text);
        float value = -99.0f;
        in.readFloat(value);
        EXPECT_EQ(value, c.value);
    }
    TIStringStream in = streamOver("4.25 -1");
    long double wide = 0;
    in.readLongDouble(wide);
    // 4.25 has an exact binary form, so comparing for equality holds in each floating-point type.
    EXPECT_EQ(wide, 4.25L);
}

TEST(TextInput, StringsAreWordsOrQuotedTexts)
{
    // One stream serves all the reads up to the failure, so each step depends on where the
    // previous one stopped. Adding or removing a read shifts everything after it.
    TIStringStream in = streamOver("  \"two words\" more abc def \"\" x");
    String word;
    in.readString(word);
    EXPECT_STREQ(word.c_str(), "two words");
    EXPECT_EQ(in.peek(), ' '); // both quotes taken, nothing after
    in.readString(word);
    EXPECT_STREQ(word.c_str(), "more");
    WideString wide;
    in.readWideString(wide);
    EXPECT_EQ(wide, WideString("abc"));
    EXPECT_EQ(in.peek(), 'd'); // the blank after the word is taken
    // The width counts the terminating 0 as well, so 3 leaves room for two characters: "def" is
    // split into "de" and "f". The width falls back to 0 after that read, which is why the next
    // one is not limited.
    in.setWidth(3);
    in.readString(word);
    EXPECT_STREQ(word.c_str(), "de");
    EXPECT_EQ(in.width(), 0);
    in.readString(word);
    EXPECT_STREQ(word.c_str(), "f");
    EXPECT_TRUE(in.good());
    in.readString(word); // ""
    EXPECT_STREQ(word.c_str(), "");
    // An empty quoted text is stored as an empty string and still sets Fail, so a caller cannot
    // tell it from a failure by the state alone.
    EXPECT_EQ(in.state(), Fail);
    in.readString(word); // refused after the failure
    EXPECT_EQ(nextChar(in), ' ');

    TIStringStream one = streamOver("abc");
    // A width of 1 is used up by the terminating 0. No character fits, and a read without
    // characters fails.
    one.setWidth(1);
    one.readString(word);
    EXPECT_TRUE(word.isEmpty());
    EXPECT_EQ(one.state(), Fail);

    // A missing closing quote is not an error: the text runs to the end of the input and End is
    // the one bit set.
    TIStringStream last = streamOver("\"open\xE9");
    last.readWideString(wide);
    EXPECT_EQ(wide, WideString(u"open\u00E9"));
    EXPECT_EQ(last.state(), End);

    TIStringStream blank = streamOver("   ");
    // With nothing but blanks the string keeps its old contents, unlike the quoted empty text
    // above, which replaces them.
    word = "kept";
    blank.readString(word);
    EXPECT_STREQ(word.c_str(), "kept");
    EXPECT_EQ(blank.state(), End | Fail);
}

TEST(TextInput, BooleansAreTrueOrFalseInAnyCase)
{
    struct Case {
        const char* text;
        bool before;
        bool after;
    };
    // Recognised words start from the opposite value, so the read has to change it. Others start
    // from the value expected afterwards, which shows that "1", "0" and "yes" leave it alone.
    const Case cases[] = {
        {"true", false, true},  {"True", false, true}, {"TRUE", false, true}, {"false", true, false},
        {"FaLsE", true, false}, {"1", false, false},   {"0", true, true},     {"yes", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TIStringStream in = streamOver(c.text);
        bool value = c.before;
        in.readBool(value);
        EXPECT_EQ(value, c.after);
        EXPECT_EQ(in.state(), End); // an unknown word adds no state bit
    }
}

TEST(TextInput, LinesInLineModeDropTheirBreak)
{
    char line[255];
    TIStringStream in = streamOver("ab\r\ncd");
    in.getLine(line, sizeof line);
    EXPECT_STREQ(line, "ab");
    // The count covers the characters taken, not those stored: a, b and the two of the line break
    // make 4.
    EXPECT_EQ(in.lastCount(), 4);
    EXPECT_TRUE(in.good());
    in.getLine(line, sizeof line);
    EXPECT_STREQ(line, "cd");
    // A last line without a break sets End but not Fail, so a loop that stops on End before using
    // the line would lose it.
    EXPECT_EQ(in.state(), End);

    // Without line mode the delimiter stays in the input.
    TIStringStream kept = streamOver("ab\ncd");
    kept.getLine(line, sizeof line, '\n', false);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(kept.peek(), '\n');

    // A long line continues in the next call, without a state bit.
    TIStringStream longLine = streamOver("abcd\n\nx");
    // A size of 3 holds two characters and the terminating 0, so "abcd" arrives as "ab" and "cd".
    longLine.getLine(line, 3);
    EXPECT_STREQ(line, "ab");
    EXPECT_TRUE(longLine.good());
    longLine.getLine(line, 3);
    EXPECT_STREQ(line, "cd");
    longLine.getLine(line, 3);
    EXPECT_STREQ(line, "");
    // The single character taken is a line break. An empty line thus differs from the end of the
    // input, where Fail is set.
    EXPECT_EQ(longLine.lastCount(), 1);
    EXPECT_TRUE(longLine.good());

    TIStringStream empty = streamOver("");
    // The marker shows that even a failing call writes the terminating 0, so the buffer is never
    // left with an old line.
    line[0] = 'z';
    empty.getLine(line, sizeof line);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(empty.state(), End | Fail);
}

TEST(TextInput, SingleCharactersAndSteppingBack)
{
    TIStringStream in = streamOver("xyz");
    EXPECT_EQ(in.get(), 'x');
    EXPECT_EQ(in.lastCount(), 1);
    char c = 0;
    in.get(c);
    EXPECT_EQ(c, 'y');
    in.unget(c);
    EXPECT_EQ(in.get(), 'y');
    EXPECT_EQ(in.peek(), 'z');
    // peek() has already fetched the z. The character given back has to come before it.
    in.unget('y'); // with a character waiting in the look-ahead
    EXPECT_EQ(in.get(), 'y');
    // The same position accepted a 'y' a moment ago, so it is the value 0xFF that is refused here
    // and not the stepping back.
    in.unget(static_cast<char>(0xFF));
    EXPECT_EQ(in.state(), Fail);

    TIStringStream rest = streamOver("z");
    char buffer[5] = {};
    rest.read(buffer, 5);
    EXPECT_EQ(rest.lastCount(), 1);
    // A read shorter than asked for sets Fail as well as End. lastCount() tells how much of the
    // buffer is filled.
    EXPECT_EQ(rest.state(), End | Fail);
    EXPECT_EQ(rest.get(), -1); // refused after the failure

    TIStringStream end = streamOver("");
    end.get(c);
    // At the end the reference form stores the low byte of -1. The cast is needed because a plain
    // char may be signed and would then compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(c), 0xFF);
    EXPECT_EQ(end.state(), End | Fail);
    TIStringStream start = streamOver("a");
    start.unget('a'); // nothing taken yet
    EXPECT_EQ(start.state(), Fail);

    TIStringStream noSkip = streamOver("");
    // Clearing the flags turns off the skipping of blanks. At the end of the input readChar() then
    // reports Bad and not Fail.
    noSkip.setFlags(0);
    noSkip.readChar(c);
    EXPECT_EQ(noSkip.state(), End | Bad);
    TIStringStream skip = streamOver("  q");
    skip.readChar(c);
    EXPECT_EQ(c, 'q');

    TIStream none;
    // A stream without a file starts out Bad. The first attempt to read adds Fail to it.
    EXPECT_EQ(none.state(), Bad);
    EXPECT_EQ(none.get(), -1);
    EXPECT_EQ(none.state(), Bad | Fail);
}

TEST(TextInput, CopyingIntoOtherFiles)
{
    TIStringStream in = streamOver("key: the value\n");
    auto key = test::fileWith("");
    in.getUntil(key.get(), ':');
    EXPECT_EQ(test::bytesOf(*key), "key");
    EXPECT_EQ(in.lastCount(), 3);
    // getUntil() stops in front of the delimiter and does not count it, so the caller takes the
    // colon before going on.
    EXPECT_EQ(in.get(), ':');
    auto rest = test::fileWith("");
    in.copyTo(rest.get());
    // The blank after the colon is missing from the copy: copyTo() skips leading blanks, but keeps
    // those inside the text and the line break at the end.
    EXPECT_EQ(test::bytesOf(*rest), "the value\n");
}

// The text a fresh string stream holds after the writes.
std::string written(const std::function<void(TOStream&)>& write)
{
    TOStringStream out;
    write(out);
    // The text passes through c_str(), so a 0 byte in the output would cut the result short.
    return out.str().c_str();
}

TEST(TextOutput, IntegersWithBaseSignWidthAndFill)
{
    struct Case {
        uint32_t flags;
        int32_t width;
        char fill;
        int32_t value;
        const char* text;
    };
    const uint32_t hexBase = TOStream::Hex | TOStream::ShowBase;
    // Internal puts the fill between prefix or sign and digits: "0XFF" at width 6 becomes "0X",
    // "00", "FF". UpperCase changes the prefix along with the digits. A hexadecimal 0 gets neither
    // prefix nor plus sign, and -1 is shown as its 32-bit pattern.
    const Case cases[] = {
        {hexBase | TOStream::UpperCase, 0, ' ', 255, "0XFF"},
        {hexBase | TOStream::UpperCase | TOStream::Internal, 6, '0', 255, "0X00FF"},
        {hexBase, 6, ' ', 255, "  0xff"},
        {hexBase | TOStream::LeftAdjust, 6, '*', 255, "0xff**"},
        {TOStream::Hex | TOStream::Octal, 0, ' ', 8, "8"}, // hexadecimal wins
        {TOStream::Octal | TOStream::ShowBase, 0, ' ', 8, "010"},
        {hexBase | TOStream::ShowPlus, 0, ' ', 0, "0"},
        {TOStream::Hex, 0, ' ', -1, "ffffffff"},
        {TOStream::ShowPlus, 0, ' ', 5, "+5"},
        {TOStream::ShowPlus, 0, ' ', -5, "-5"},
        {TOStream::ShowPlus | TOStream::Internal, 4, '0', 5, "+005"},
        {0, 5, ' ', -42, "  -42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written([&](TOStream& out) {
                      out.setFlags(c.flags);
                      out.setWidth(c.width);
                      out.setFill(c.fill);
                      out.writeInt(c.value);
                  }),
                  c.text);
    }
    EXPECT_EQ(written([](TOStream& out) {
                  out.setFlags(TOStream::ShowPlus);
                  out.writeUInt(7);
                  out.put(' ');
                  out.setFlags(0);
                  out.writeUInt(0xFFFFFFFFu);
              }),
              "+7 4294967295");
    // The width holds for one output only.
    EXPECT_EQ(written([](TOStream& out) {
                  // 42 is padded to five characters and the 7 follows directly, as the first
                  // number has used up the width.
                  out.setWidth(5);
                  out.writeInt(42);
                  out.writeInt(7);
              }),
              "   427");
}

TEST(TextOutput, DoublesWithPrecisionAndNotation)
{
    struct Case {
        uint32_t flags;
        int32_t precision;
        int32_t width;
        double value;
        const char* text;
    };
    // In general notation the precision counts significant digits, in Fixed and Scientific the
    // digits after the point. 0.25 is exactly halfway between 0.2 and 0.3 and goes to the even
    // digit. A precision of 0 in general notation acts as one digit, so 1.5 becomes "2". ShowPoint
    // keeps the trailing zeros, giving 2.0 its six digits.
    const Case cases[] = {
        {0, 6, 0, 3.14159265, "3.14159"},
        {TOStream::Fixed, 2, 0, 3.14159265, "3.14"},
        {TOStream::Internal, 6, 6, -2.5, "-  2.5"},
        {0, 6, 6, -2.5, "  -2.5"},
        {0, 6, 0, 1e10, "1e+10"},
        {TOStream::Scientific | TOStream::UpperCase, 2, 0, 1234.5, "1.23E+03"},
        {TOStream::Fixed | TOStream::UpperCase, 1, 0, 0.25, "0.2"},
        {TOStream::Fixed | TOStream::Scientific, 6, 0, 0.5, "0.5"}, // both: general
        {TOStream::ShowPoint, 6, 0, 2.0, "2.00000"},
        {TOStream::ShowPlus, 6, 0, 2.5, "+2.5"},
        {0, 40, 0, 1.0 / 3.0, "0.333333333333333"}, // at most 15 digits
        {0, 0, 0, 1.5, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written([&](TOStream& out) {
                      out.setFlags(c.flags);
                      out.setPrecision(c.precision);
                      out.setWidth(c.width);
                      out.writeDouble(c.value);
                  }),
                  c.text);
    }
}

TEST(TextOutput, StringStreamsAndFailures)
{
    TOStringStream fresh;
    fresh.writeText("ab");
    fresh.writeInt(12);
    EXPECT_STREQ(fresh.str().c_str(), "ab12");

    const String original("xyz");
    TOStringStream over(original);
    // Writing begins at the front of the given text. Two characters replace x and y, the third
    // cannot be stored in 8 bits and ends the output, so the z remains and the b never arrives.
    over.writeWideString(WideString(u"a\u00E9\u2603b")); // up to the first character above 0xFF
    EXPECT_STREQ(over.str().c_str(), "a\xE9z");
    // The stream works on a text of its own: writing through it does not reach the string it was
    // made from.
    EXPECT_STREQ(original.c_str(), "xyz");

    std::string block(2, '\0');
    auto ram = makeRef<RamFile>();
    ram->open(block.data(), 2);
    TOStream small(ram.get(), true);
    small.writeText("abc");
    // The two bytes that fit are written before the failure shows, so a failed write can leave
    // part of its text behind.
    EXPECT_EQ(small.state(), Fail | Bad);
    small.writeText("d"); // refused
    // Unchanged by the second write. Once the state holds a failure, output is refused before it
    // reaches the file.
    EXPECT_EQ(block, "ab");

    TOStream none;
    none.writeInt(1);
    EXPECT_EQ(none.state(), Bad | Fail);

    auto source = test::fileWith("copied");
    TOStringStream copy;
    // The source stands at position 0, so the whole text is copied.
    copy.copyFrom(source.get());
    EXPECT_STREQ(copy.str().c_str(), "copied");
}

TEST(TextStreams, WrittenNumbersReadBack)
{
    TOStringStream out;
    // These numbers have at most 15 significant digits. Printing that many gives back the same
    // decimal text, and reading it yields the identical double; the default precision would round
    // 123456.789.
    out.setPrecision(15);
    for (double v : {1e10, -2.5e-7, 123456.789, 0.1}) {
        out.writeDouble(v);
        // Without the blank two numbers would run together into one token.
        out.put(' ');
    }
    // The prefix written by ShowBase is what lets readInt() recognise the base, since the reading
    // stream has no base flag set.
    out.setFlags(TOStream::Hex | TOStream::ShowBase);
    out.writeInt(0xBEEF);
    TIStringStream in(out.str());
    for (double v : {1e10, -2.5e-7, 123456.789, 0.1}) {
        double read = 0;
        in.readDouble(read);
        EXPECT_EQ(read, v);
    }
    int32_t hex = 0;
    in.readInt(hex);
    EXPECT_EQ(hex, 0xBEEF);
    // The last number is followed by nothing, so reading it touches the end of the text: End
    // without Fail.
    EXPECT_EQ(in.state(), End);
}

} // namespace
} // namespace halcyx
