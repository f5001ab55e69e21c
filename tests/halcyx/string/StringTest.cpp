/*
 * Pins down the behaviour of the 8-bit String: sharing and copying of its text block, capacity
 * growth, editing, hashing, comparing, searching, formatting, scanning and widening. Block
 * addresses are compared as well as contents, because sharing one block is part of what is
 * promised. Most checks build their own strings, but the case sensitivity counter is static and
 * has to be put back by the test that changes it.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "halcyx/string/Exception.h"
#include "halcyx/string/String.h"
#include "tests/halcyx/string/StringTestSupport.h"

using halcyx::String;
using halcyx::WideString;

namespace {

// Built with the length, so zero bytes inside the text take part in a comparison.
std::string str(const String& s)
{
    return std::string(s.c_str(), s.length());
}

// The pointer outlives the temporary String and is meant for comparing addresses, not for reading
// text.
const char* emptyNarrowBlock()
{
    return String().c_str();
}

// The attribute lets the compiler check the arguments against the format: parameter 2 is the
// format and the variable arguments start at 3.
int callVformat(String& target, const char* format, ...) __attribute__((format(printf, 2, 3)));
int callVformat(String& target, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = target.vformat(format, args);
    va_end(args);
    return n;
}

} // namespace

TEST(String, EmptyAndCopyOnWrite)
{
    String a, b(""), c(nullptr);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.c_str(), c.c_str());
    EXPECT_NE(static_cast<const void*>(a.c_str()), static_cast<const void*>(WideString().c_str()));

    String x("text");
    String y(x);
    EXPECT_EQ(x.c_str(), y.c_str());
    EXPECT_EQ(x.refCount(), 2);
    // The block is shared by x and y, so y must take its own copy before changing it, or x would
    // change too.
    y.toUpper();
    EXPECT_EQ(str(x), "text");
    EXPECT_EQ(str(y), "TEXT");
    EXPECT_NE(x.c_str(), y.c_str());

    const String& alias = x;
    x = alias;
    EXPECT_EQ(str(x), "text");
    // The source is the very buffer that has to grow, so the old text must stay readable until it
    // is copied.
    x.append(x);
    EXPECT_EQ(str(x), "texttext");
}

TEST(String, GrowthCapacities)
{
    String s;
    // Capacity doubles when the text no longer fits: the third character raises it from 2 to 4,
    // the fifth to 8 and the ninth to 16.
    const uint32_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (uint32_t i = 0; i < 9; ++i) {
        s += 'c';
        EXPECT_EQ(s.capacity(), expected[i]);
    }
    EXPECT_EQ(str(s), "ccccccccc");
}

TEST(String, Editing)
{
    String s("hello world");
    s.replace(0, 5, String("HELLO"));
    EXPECT_EQ(str(s), "HELLO world");
    s.insert(5, String(","));
    EXPECT_EQ(str(s), "HELLO, world");
    s.erase(5, 1);
    s.resize(5);
    EXPECT_EQ(str(s), "HELLO");
    s.resize(7, '.');
    EXPECT_EQ(str(s), "HELLO..");
    s.toLower();
    EXPECT_EQ(str(s), "hello..");
    // Unlike std::string, reserve sets the capacity exactly and cuts longer text: "hello.."
    // becomes "hel". With 0 the string goes back to the shared empty block.
    s.reserve(3);
    EXPECT_EQ(str(s), "hel");
    EXPECT_EQ(s.capacity(), 3u);
    s.reserve(0);
    EXPECT_EQ(s.c_str(), emptyNarrowBlock());
    EXPECT_EQ(str(String::allocFilled(3, 'q')), "qqq");
    EXPECT_EQ(str(String::fromTextPart("abcdef", 2, 2)), "cd");
    EXPECT_EQ(str(String::substrCtor(String("abcdef"), 4)), "ef");
    EXPECT_EQ(str(String::concatenateChars(String("ab"), "cd")), "abcd");
    EXPECT_EQ(str(String("ab") + "cd" + 'e'), "abcde");
    EXPECT_EQ(String::fromBytes("a\0b", 3).length(), 3u);

    String t("a-b-c");
    // Inserted text is not searched again; otherwise replacing "-" by "--" would never end.
    t.replaceAll(String("-"), String("--"));
    EXPECT_EQ(str(t), "a--b--c");
}

// Each step multiplies by 32 and adds the signed byte: "ab" gives 97 * 32 + 98 = 3202, and two
// 0xff bytes give -1 * 32 - 1 = -33.
TEST(String, HashTakesBytesAsSignedValues)
{
    EXPECT_EQ(String().hash(), 0);
    EXPECT_EQ(String("a").hash(), 97);
    EXPECT_EQ(String("ab").hash(), 3202);
    EXPECT_EQ(String("\xff").hash(), -1);
    EXPECT_EQ(String("\x80").hash(), -128);
    EXPECT_EQ(String("\xff\xff").hash(), -33);
    EXPECT_EQ(String("a\xff").hash(), 97 * 32 - 1);
    // ASCII text hashes as its wide twin does.
    EXPECT_EQ(uint32_t(String("Hello, world").hash()), WideString(u"Hello, world").hash());
    // A long run of high bytes stays negative and within the modulus.
    int32_t h = String::allocFilled(50, '\x90').hash();
    EXPECT_LT(h, 0);
    EXPECT_GT(h, -0x1ffffd9);
}

TEST(String, ChecksumAndCompare)
{
    EXPECT_EQ(String("ab").checksum(), 0xe68524c3u);
    EXPECT_GT(String("\xff").compare(String("a")), 0); // bytes compare unsigned
    EXPECT_NE(String("ABC").compare(String("abc")), 0);
    // Lowering the counter makes compare ignore case. The checks up to the increment are EXPECT
    // and not ASSERT, so a failure cannot skip the restore and affect later tests.
    --String::caseSensitivity;
    EXPECT_EQ(String("ABC").compare(String("abc")), 0);
    EXPECT_NE(WideString(u"ABC").compare(WideString(u"abc")), 0); // its own counter
    ++String::caseSensitivity;
    EXPECT_EQ(String("ab").compare(String("abc")), -1);
}

TEST(String, Searching)
{
    String s("abcabc");
    EXPECT_EQ(s.find(String()), -1);
    EXPECT_EQ(s.rfind(String()), 0);
    EXPECT_EQ(s.find(String("ca")), 2);
    EXPECT_EQ(s.rfind(String("abc")), 3);
    // The limit bounds the end of the match: "abc" at 3 ends at 6, past 5, so the one at 0 is
    // found. std::string::rfind would return 3 here.
    EXPECT_EQ(s.rfind(String("abc"), 5), 0);
    EXPECT_EQ(s.findFirstOf(String("c")), 2);
    EXPECT_EQ(s.findLastOf(String("a")), 3);
    EXPECT_EQ(s.findFirstNotOf(String("ab")), 2);
    EXPECT_EQ(s.findLastNotOf(String("bc")), 3);

    // The stale entry shows that split replaces the contents of the list. Empty parts are kept,
    // also after a trailing separator, but an empty text has no parts at all.
    std::vector<String> parts{String("stale")};
    EXPECT_EQ(String("a,,b").split(String(","), parts), 3u);
    EXPECT_EQ(str(parts[1]), "");
    EXPECT_EQ(String("a,").split(String(","), parts), 2u);
    EXPECT_EQ(String().split(String(","), parts), 0u);
    EXPECT_TRUE(parts.empty());
}

TEST(String, FormatCutsAt4095AndVformatAt2047)
{
    std::string big(5000, 'x');
    String s;
    int n = s.format("%s", big.c_str());
    EXPECT_LT(n, 0);
    EXPECT_EQ(s.length(), 4095u);
    n = callVformat(s, "%s", big.c_str());
    EXPECT_LT(n, 0);
    EXPECT_EQ(s.length(), 2047u);
    // Exactly 2047 characters still fit, so the real length is returned and not a negative value.
    n = callVformat(s, "%s", std::string(2047, 'y').c_str());
    EXPECT_EQ(n, 2047);
    EXPECT_EQ(s.format(", %s", "x"), 3);
    EXPECT_EQ(str(s), ", x");
    EXPECT_EQ(s.format("%f", 1.5), 8);
    EXPECT_EQ(str(s), "1.500000");
    EXPECT_EQ(str(String::formatStatic("%d", -12)), "-12");
}

TEST(String, Scan)
{
    int i = 0;
    float f = 0;
    // The width 15 in the format leaves one place for the terminator.
    char word[16] = {};
    EXPECT_EQ(String("12 3.5 abc").scan("%d %f %15s", &i, &f, word), 3);
    EXPECT_EQ(i, 12);
    EXPECT_FLOAT_EQ(f, 3.5f);
    EXPECT_STREQ(word, "abc");
    EXPECT_EQ(String("7").scanText("%d", &i), 1);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(String().scanText("%d", &i), -1);
}

TEST(String, ToWideMapsBytesToCodes)
{
    // Each byte becomes the character with the same code, without UTF-8 decoding; 0xff must give
    // U+00FF and not a sign-extended 0xFFFF.
    WideString w = String("a\xe9\xff").toWide();
    EXPECT_EQ(u16(w), u"a\u00e9\u00ff");
    EXPECT_EQ(String().toWide().length(), 0u);
    // Embedded zero bytes are kept (the length counts).
    EXPECT_EQ(String::fromBytes("a\0b", 3).toWide().length(), 3u);
}

TEST(String, OutOfMemoryLeavesTheStringUnchanged)
{
    String s("abc");
    // 3 + 0xFFFFFFFF wraps to 2 in 32 bits, so an unchecked sum would pass for a tiny length and
    // the fill would overrun the block.
    EXPECT_THROW(s.appendFill(0xFFFFFFFFu, 'x'), halcyx::Exception);
    EXPECT_EQ(str(s), "abc");
}
