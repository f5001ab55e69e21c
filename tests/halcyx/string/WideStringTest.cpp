/*
 * Exercises a reference-counted 16-bit string by editing small texts and checking both the
 * resulting characters and the state of the blocks behind them. Two strings that share a block
 * return the same c_str(), so equal addresses show sharing and different ones show a detach, with
 * refCount() and capacity() as further evidence. Several results that end up empty are compared
 * with the one static block that empty strings share. Case folding hangs on a static counter,
 * which a scoped helper lowers and restores, so a change left behind would spoil later tests.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <random>
#include <unordered_set>

#include "halcyx/string/Exception.h"
#include "halcyx/string/WideString.h"
#include "tests/halcyx/string/StringTestSupport.h"

using halcyx::String;
using halcyx::WideString;

namespace {

// The temporary is gone when the caller gets the pointer. The address stays usable because an
// empty string points at the static block, which does not go away with any one string.
const char16_t* emptyWideBlock()
{
    return WideString().c_str();
}

int callVformat(WideString& target, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = target.vformat(format, args);
    va_end(args);
    return n;
}

int callScanV(const WideString& text, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = text.scanV(format, args);
    va_end(args);
    return n;
}

// Lowers WideString::caseSensitivity while it lives.
struct IgnoreCase {
    // A counter rather than a flag lets these objects nest: from 1 the first goes to 0 and a
    // second to -1, and each destructor takes back exactly its own step.
    IgnoreCase() { --WideString::caseSensitivity; }
    ~IgnoreCase() { ++WideString::caseSensitivity; }
};

// Reference answer for rfind, with e as the exclusive end of the match. For "abcabc", "abc" and e
// = 5 the first start tried is 5 - 3 = 2, then 1, then 0, which matches.
int32_t naiveRfind(const std::u16string& s, const std::u16string& p, uint32_t e)
{
    if (p.empty())
        return 0;
    if (e > s.size())
        e = uint32_t(s.size());
    if (e < p.size())
        return -1;
    for (int64_t i = int64_t(e) - int64_t(p.size()); i >= 0; --i)
        if (s.compare(size_t(i), p.size(), p) == 0)
            return int32_t(i);
    return -1;
}

} // namespace

TEST(WideString, EmptyStringsShareTheStaticBlock)
{
    WideString a;
    WideString b("");
    WideString c(static_cast<const char*>(nullptr));
    WideString d(u"");
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.c_str(), c.c_str());
    EXPECT_EQ(a.c_str(), d.c_str());
    EXPECT_EQ(a.length(), 0u);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(a.c_str()[0], 0);
    EXPECT_TRUE(a.isEmpty());
    // The static block counts the other empty strings alive in the process too, so only the change
    // of two, for e and f, can be checked, not an absolute number.
    int32_t before = a.refCount();
    {
        WideString e;
        WideString f(a);
        EXPECT_EQ(a.refCount(), before + 2);
    }
    EXPECT_EQ(a.refCount(), before);
}

TEST(WideString, CopySharesAndWritingTheCopyDetaches)
{
    WideString a("hello");
    WideString b(a);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.refCount(), 2);
    b.append(WideString(u"!"));
    EXPECT_EQ(u16(a), u"hello");
    EXPECT_EQ(u16(b), u"hello!");
    EXPECT_NE(a.c_str(), b.c_str());
    EXPECT_EQ(a.refCount(), 1);
    EXPECT_EQ(b.refCount(), 1);

    WideString c(a);
    c.toUpper();
    EXPECT_EQ(u16(a), u"hello");
    EXPECT_EQ(u16(c), u"HELLO");
    EXPECT_NE(a.c_str(), c.c_str());

    WideString d = a;
    d.erase(0, 1);
    EXPECT_EQ(u16(a), u"hello");
    EXPECT_EQ(u16(d), u"ello");

    WideString e = a;
    // writableChars hands out a raw pointer, so it has to detach before returning; otherwise the
    // write would also turn a into "jello".
    e.writableChars()[0] = u'j';
    EXPECT_EQ(u16(a), u"hello");
    EXPECT_EQ(u16(e), u"jello");
}

TEST(WideString, SelfAssignmentKeepsTheString)
{
    WideString a(u"keep me");
    const WideString& alias = a;
    a = alias;
    EXPECT_EQ(u16(a), u"keep me");
    EXPECT_EQ(a.refCount(), 1);
    a.assign(alias);
    EXPECT_EQ(u16(a), u"keep me");
    a.assignSub(alias, 0);
    EXPECT_EQ(u16(a), u"keep me");
    a.assignSub(alias, 5);
    EXPECT_EQ(u16(a), u"me");
    // The source points into the string's own block, one past the 'm', and has to be read before
    // that block is released.
    a.assignWideText(a.c_str() + 1);
    EXPECT_EQ(u16(a), u"e");
    WideString b(u"x");
    WideString& sameB = b;
    b = std::move(sameB);
    EXPECT_EQ(u16(b), u"x");
}

TEST(WideString, AppendingItselfDoubles)
{
    WideString a(u"abc");
    a.append(a);
    EXPECT_EQ(u16(a), u"abcabc");

    // Room to spare: the source still lies inside the block, so a new block
    // is made first (capacity doubles).
    WideString b(u"xyz");
    b.reserve(64);
    EXPECT_EQ(b.capacity(), 64u);
    b.append(b);
    EXPECT_EQ(u16(b), u"xyzxyz");
    EXPECT_EQ(b.capacity(), 128u);
    b.append(b, 1, 1);
    EXPECT_EQ(u16(b), u"xyzxyzy");
    // The inserted part is the "xy" at the front, taken as it was before the tail moves: x + xy +
    // yzxyzy.
    b.insert(1, b, 0, 2);
    EXPECT_EQ(u16(b), u"xxyyzxyzy");
    b += b;
    EXPECT_EQ(u16(b), u"xxyyzxyzyxxyyzxyzy");
    b.replace(0, 2, b, 16, 2);
    EXPECT_EQ(u16(b), u"zyyyzxyzyxxyyzxyzy");
}

TEST(WideString, AppendingOneCharacterAtATimeDoublesTheCapacity)
{
    WideString s;
    // Growth goes to max(2 x capacity, new length): the third character finds a capacity of 2 and
    // gets 4, the fifth gets 8 and the ninth 16.
    const uint32_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16, 16};
    for (uint32_t i = 0; i < 10; ++i) {
        s += u'x';
        EXPECT_EQ(s.length(), i + 1);
        EXPECT_EQ(s.capacity(), expected[i]) << "after " << i + 1 << " characters";
    }
    // A shared block grows to max(2 x capacity, new length) too.
    WideString a(u"abcd");
    EXPECT_EQ(a.capacity(), 4u);
    WideString b(a);
    b += u'e';
    EXPECT_EQ(b.capacity(), 8u);
    EXPECT_EQ(a.capacity(), 4u);
    // An empty string grows to exactly the new length.
    WideString c;
    c.append(WideString(u"12345"));
    EXPECT_EQ(c.capacity(), 5u);
}

TEST(WideString, EditCoreClampsAndEdits)
{
    WideString s(u"hello world");
    s.replace(6, 5, WideString(u"there"));
    EXPECT_EQ(u16(s), u"hello there");
    s.replace(0, 5, WideString(u"xhix"), 1, 2);
    EXPECT_EQ(u16(s), u"hi there");
    s.replace(3, 100, WideString(u"you"));
    EXPECT_EQ(u16(s), u"hi you");
    s.insert(2, WideString(u","));
    EXPECT_EQ(u16(s), u"hi, you");
    s.insert(s.length(), WideString(u"!"));
    EXPECT_EQ(u16(s), u"hi, you!");
    s.erase(2, 1);
    EXPECT_EQ(u16(s), u"hi you!");
    s.erase(100, 1); // beyond the end: nothing
    EXPECT_EQ(u16(s), u"hi you!");
    s.erase(2);
    EXPECT_EQ(u16(s), u"hi");
    // Everything goes out and nothing comes in, so the string has to return to the static block
    // instead of keeping an empty block of its own.
    s.replace(0, WideString::npos, WideString(u"abc"), 5); // source part clamped to nothing
    EXPECT_EQ(s.c_str(), emptyWideBlock());
    s.appendFill(3, u'z');
    EXPECT_EQ(u16(s), u"zzz");
    s.appendText(u"12345", 2);
    EXPECT_EQ(u16(s), u"zzz12");
    s.erase();
    EXPECT_EQ(s.c_str(), emptyWideBlock());
}

TEST(WideString, ResizeReserveDetach)
{
    WideString s(u"abcdef");
    s.resize(3);
    EXPECT_EQ(u16(s), u"abc");
    s.resize(5, u'-');
    EXPECT_EQ(u16(s), u"abc--");
    s.resize(0);
    EXPECT_EQ(s.c_str(), emptyWideBlock());

    WideString r(u"abcdef");
    r.reserve(10);
    EXPECT_EQ(r.capacity(), 10u);
    EXPECT_EQ(u16(r), u"abcdef");
    r.reserve(4); // keeps min(length, capacity)
    EXPECT_EQ(r.capacity(), 4u);
    EXPECT_EQ(u16(r), u"abcd");
    WideString shared(r);
    // The new capacity has to come from a new block for r; resizing the common one would pull the
    // text from under shared.
    r.reserve(8);
    EXPECT_EQ(u16(shared), u"abcd");
    EXPECT_EQ(u16(r), u"abcd");
    EXPECT_NE(shared.c_str(), r.c_str());
    r.reserve(0);
    EXPECT_EQ(r.c_str(), emptyWideBlock());

    WideString d(u"abc");
    d.reserve(32);
    WideString copy(d);
    // detach copies into a block that just fits, so the capacity of 32 does not carry over, and d
    // is left as the sole owner of the old block.
    copy.detach();
    EXPECT_NE(copy.c_str(), d.c_str());
    EXPECT_EQ(copy.capacity(), 3u);
    EXPECT_EQ(copy.refCount(), 1);
    EXPECT_EQ(d.refCount(), 1);
    EXPECT_EQ(u16(copy), u"abc");
}

TEST(WideString, ConstructorsAndFactories)
{
    EXPECT_EQ(u16(WideString("hello", 3)), u"hel");
    // Bytes are widened as unsigned values. Where char is signed, 0x80 would otherwise become
    // 0xff80 instead of 0x0080.
    EXPECT_EQ(u16(WideString("\xff\x80")), u"\u00ff\u0080");
    EXPECT_EQ(u16(WideString(u"hello", 2)), u"he");
    EXPECT_EQ(u16(WideString::WideStringFromWide(u"wide", 10)), u"wide");
    EXPECT_EQ(WideString::WideStringFromWide(nullptr).c_str(), emptyWideBlock());
    EXPECT_EQ(u16(WideString::WideStringFilled(3, u'x')), u"xxx");
    EXPECT_EQ(WideString::WideStringFilled(0, u'x').c_str(), emptyWideBlock());
    EXPECT_EQ(u16(WideString::WideStringFromWidePart(u"hello", 1, 3)), u"ell");
    EXPECT_EQ(u16(WideString::WideStringFromWidePart(u"hello", 10, 3)), u"");
    EXPECT_EQ(u16(WideString::WideStringFromTextPart("hello", 3, 100)), u"lo");
    // The length is given, so a zero inside the text counts as a character; the expected value
    // needs an explicit 3 for the same reason.
    EXPECT_EQ(u16(WideString::fromChars(u"a\0b", 3)), std::u16string(u"a\0b", 3));

    WideString s(u"hello");
    // A part that covers the whole string shares the block instead of copying it.
    WideString whole = WideString::WideStringSub(s, 0, WideString::npos);
    EXPECT_EQ(whole.c_str(), s.c_str());
    EXPECT_EQ(s.substr(0).c_str(), s.c_str());
    EXPECT_EQ(u16(s.substr(1, 3)), u"ell");
    EXPECT_EQ(u16(s.substr(3, 100)), u"lo");
    EXPECT_EQ(u16(s.substr(9, 1)), u"");

    WideString moved(std::move(s));
    EXPECT_EQ(u16(moved), u"hello");
    EXPECT_EQ(s.c_str(), emptyWideBlock()); // NOLINT(bugprone-use-after-move)

    EXPECT_EQ(u16(WideString::concatenate(WideString(u"ab"), WideString(u"cd"))), u"abcd");
    EXPECT_EQ(u16(WideString(u"ab") + u"cd" + u'e'), u"abcde");
    EXPECT_EQ(u16(u"x" + WideString(u"y")), u"xy");
    WideString t;
    t = "8-bit";
    EXPECT_EQ(u16(t), u"8-bit");
    t = u"16-bit";
    EXPECT_EQ(u16(t), u"16-bit");
    t.assignChars("\xe9");
    EXPECT_EQ(t[0], 0xe9);
}

TEST(WideString, CopyTo)
{
    WideString s(u"abcdef");
    char16_t buffer[8] = {};
    // The arguments are the buffer, the most characters to copy and the start; the result is the
    // number copied. From index 4 only "ef" is left, so a limit of 8 yields 2.
    EXPECT_EQ(s.copyTo(buffer, 3, 2), 3u);
    EXPECT_EQ(std::u16string(buffer, 3), u"cde");
    EXPECT_EQ(s.copyTo(buffer, 8, 4), 2u);
    EXPECT_EQ(s.copyTo(buffer, 8, 6), 0u);
}

// An empty pattern is a case of its own in both searches, even in an empty text. For "hello"
// std::u16string::rfind would answer the length, 5, where this rfind answers 0.
TEST(WideString, FindEmptyPatternIsMinusOneButRfindIsZero)
{
    WideString s(u"hello");
    EXPECT_EQ(s.find(WideString()), -1);
    EXPECT_EQ(s.rfind(WideString()), 0);
    EXPECT_EQ(WideString().find(WideString()), -1);
    EXPECT_EQ(WideString().rfind(WideString()), 0);
}

TEST(WideString, Find)
{
    WideString s(u"hello hello");
    EXPECT_EQ(s.find(WideString(u"lo")), 3);
    EXPECT_EQ(s.find(WideString(u"lo"), 4), 9);
    EXPECT_EQ(s.find(WideString(u"lo"), 10), -1);
    EXPECT_EQ(s.find(WideString(u"h"), 11), -1);
    EXPECT_EQ(s.find(WideString(u"h"), 100), -1);
    EXPECT_EQ(s.find(WideString(u"hello hello!")), -1);
    EXPECT_EQ(s.find(WideString(u"hello hello")), 0);
    IgnoreCase ignore; // find is always case-sensitive
    EXPECT_EQ(s.find(WideString(u"HELLO")), -1);
}

TEST(WideString, Rfind)
{
    WideString s(u"abcabc");
    EXPECT_EQ(s.rfind(WideString(u"abc")), 3);
    EXPECT_EQ(s.rfind(WideString(u"abc"), 6), 3);
    // The second argument bounds the end of the match, not its start: the "abc" at 3 ends at 6,
    // which is beyond 5, so the one at 0 is the answer.
    EXPECT_EQ(s.rfind(WideString(u"abc"), 5), 0);
    EXPECT_EQ(s.rfind(WideString(u"abc"), 2), -1);  // end smaller than the pattern
    EXPECT_EQ(s.rfind(WideString(u"abc"), 100), 3); // end clamped to the length
    EXPECT_EQ(s.rfind(WideString(u"c"), 3), 2);
    EXPECT_EQ(s.rfind(WideString(u"a")), 3);
    EXPECT_EQ(s.rfind(WideString(u"x")), -1);
    EXPECT_EQ(s.rfind(WideString(u"abcabcd")), -1);
    EXPECT_EQ(s.rfind(WideString(u"abcabc")), 0);
    EXPECT_EQ(WideString(u"aaaa").rfind(WideString(u"aa")), 2);
    {
        IgnoreCase ignore;
        EXPECT_EQ(s.rfind(WideString(u"ABC")), -1);
    }

    // Against a plain search, with codes across the whole 16-bit range.
    std::mt19937 rng(1234);
    // Four letters and patterns of one to four characters make matches and near misses frequent.
    // The fixed seed repeats the same rounds on every run, so a printed round number leads back to
    // its data.
    for (int round = 0; round < 300; ++round) {
        std::u16string text, pattern;
        char16_t alphabet[] = {u'a', u'b', 0xFFFF, 0x1234};
        int n = int(rng() % 40), m = 1 + int(rng() % 4);
        for (int i = 0; i < n; ++i)
            text += alphabet[rng() % 4];
        for (int i = 0; i < m; ++i)
            pattern += alphabet[rng() % 4];
        uint32_t e = uint32_t(rng() % 45);
        WideString ws = WideString::fromChars(text.data(), uint32_t(text.size()));
        WideString wp = WideString::fromChars(pattern.data(), uint32_t(pattern.size()));
        ASSERT_EQ(ws.rfind(wp, e), naiveRfind(text, pattern, e)) << "round " << round;
    }
}

TEST(WideString, CompareHonoursCaseSensitivity)
{
    WideString upper(u"ABC"), lower(u"abc");
    EXPECT_EQ(WideString::caseSensitivity, 1);
    EXPECT_LT(upper.compare(lower), 0);
    EXPECT_FALSE(upper == lower);
    {
        IgnoreCase ignore;
        EXPECT_EQ(WideString::caseSensitivity, 0);
        EXPECT_EQ(upper.compare(lower), 0);
        EXPECT_TRUE(upper == lower);
        // Folding is to small letters: '[' (91) sorts before 'a' (97).
        EXPECT_LT(WideString(u"[").compare(WideString(u"A")), 0);
        // Only A-Z fold.
        EXPECT_NE(WideString(u"\u00c0").compare(WideString(u"\u00e0")), 0);
        {
            // The second object takes the counter to -1. When it goes, the counter is back at 0
            // and case is still ignored.
            IgnoreCase nested;
            EXPECT_EQ(upper.compare(lower), 0);
        }
        EXPECT_EQ(upper.compare(lower), 0);
    }
    EXPECT_EQ(WideString::caseSensitivity, 1);
    EXPECT_NE(upper.compare(lower), 0);
    // The 8-bit counter is separate.
    {
        IgnoreCase ignore;
        EXPECT_EQ(String::caseSensitivity, 1);
    }
}

TEST(WideString, CompareOrdersPartsAndLengths)
{
    // When one string is a prefix of the other, the shorter sorts first, and the result is exactly
    // -1 or 1 rather than just a sign.
    EXPECT_EQ(WideString(u"ab").compare(WideString(u"abc")), -1);
    EXPECT_EQ(WideString(u"abc").compare(WideString(u"ab")), 1);
    EXPECT_EQ(WideString(u"abc").compare(WideString(u"abc")), 0);
    EXPECT_EQ(WideString().compare(WideString()), 0);
    EXPECT_EQ(WideString().compare(WideString(u"a")), -1);
    EXPECT_GT(WideString(u"\uffff").compare(WideString(u"a")), 0); // unsigned codes
    EXPECT_EQ(WideString(u"abcd").compare(1, 2, WideString(u"xbcx"), 1, 2), 0);
    EXPECT_EQ(WideString(u"abcd").compare(1, 100, WideString(u"bcd")), 0);
    EXPECT_EQ(WideString(u"abcd").compare(10, 2, WideString()), 0);
    EXPECT_LT(WideString(u"apple"), WideString(u"banana"));
    EXPECT_NE(WideString(u"a"), WideString(u"b"));
    EXPECT_EQ(WideString(u"same"), WideString("same"));
}

TEST(WideString, HashAndChecksum)
{
    // The expected values are fixed numbers, so a changed algorithm shows here even if it stays
    // consistent with itself.
    EXPECT_EQ(WideString().hash(), 0u);
    EXPECT_EQ(WideString(u"a").hash(), 97u);
    EXPECT_EQ(WideString(u"ab").hash(), 3202u);
    EXPECT_EQ(WideString(u"Hello, world").hash(), 27245446u);
    EXPECT_EQ(WideString::WideStringFilled(10, 0xFFFF).hash(), 12954927u);
    EXPECT_EQ(std::hash<WideString>()(WideString(u"a")), 97u);

    EXPECT_EQ(WideString().checksum(), 0u);
    EXPECT_EQ(WideString(u"a").checksum(), 0x61616161u);
    EXPECT_EQ(WideString(u"ab").checksum(), 0xe68524c3u);
    EXPECT_EQ(WideString(u"Hello, world").checksum(), 0x93d9c868u);
    EXPECT_EQ(WideString(u"\u0141A").checksum(), 0x4504c382u); // low bytes only

    std::unordered_set<WideString> set{WideString(u"x"), WideString(u"y"), WideString(u"x")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(WideString, FindOfSets)
{
    WideString s(u"a,b;c");
    WideString seps(u",;");
    EXPECT_EQ(s.findFirstOf(seps), 1);
    EXPECT_EQ(s.findFirstOf(seps, 2), 3);
    EXPECT_EQ(s.findFirstOf(seps, 4), -1);
    EXPECT_EQ(s.findFirstOf(seps, 5), -1);
    EXPECT_EQ(s.findFirstOf(WideString()), -1);
    EXPECT_EQ(s.findFirstNotOf(WideString(u"a,")), 2);
    EXPECT_EQ(s.findFirstNotOf(WideString(u"a,b;c")), -1);
    EXPECT_EQ(s.findLastOf(seps), 3);
    EXPECT_EQ(s.findLastOf(seps, 2), 1);
    EXPECT_EQ(s.findLastOf(seps, 0), -1);
    EXPECT_EQ(s.findLastNotOf(WideString(u"c;")), 2);
    EXPECT_EQ(s.findLastNotOf(WideString(u"c;"), 100), 2);
    EXPECT_EQ(WideString().findLastOf(seps), -1);
}

TEST(WideString, Split)
{
    std::vector<WideString> parts;
    EXPECT_EQ(WideString(u"a,,b").split(WideString(u","), parts), 3u);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(u16(parts[0]), u"a");
    EXPECT_EQ(u16(parts[1]), u"");
    EXPECT_EQ(u16(parts[2]), u"b");

    // parts still holds three strings from the call before, and split replaces them. A separator
    // at the end is followed by an empty last part.
    EXPECT_EQ(WideString(u"a,").split(WideString(u","), parts), 2u);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(u16(parts[0]), u"a");
    EXPECT_EQ(u16(parts[1]), u"");

    EXPECT_EQ(WideString(u",").split(WideString(u","), parts), 2u);
    EXPECT_EQ(WideString(u"x;y,z").split(WideString(u",;"), parts), 3u);
    EXPECT_EQ(u16(parts[2]), u"z");

    WideString whole(u"no separators");
    EXPECT_EQ(whole.split(WideString(u","), parts), 1u);
    EXPECT_EQ(parts[0].c_str(), whole.c_str()); // the single part shares the block

    // An empty text has no parts at all, unlike ",", which has two, and the part left over from
    // the previous call has to go as well.
    EXPECT_EQ(WideString().split(WideString(u","), parts), 0u);
    EXPECT_TRUE(parts.empty());
}

TEST(WideString, ReplaceAllNeverRescansItsOutput)
{
    WideString s(u"aaa");
    // Each of the three letters becomes two, six in all. Searching the inserted text again would
    // find another 'a' each time and never end.
    s.replaceAll(WideString(u"a"), WideString(u"aa"));
    EXPECT_EQ(u16(s), u"aaaaaa");

    WideString t(u"abcabc");
    t.replaceAll(WideString(u"b"), WideString());
    EXPECT_EQ(u16(t), u"acac");

    WideString u(u"x.y.z");
    u.replaceAll(WideString(u"."), WideString(u".."));
    EXPECT_EQ(u16(u), u"x..y..z");
    u.replaceAll(WideString(), WideString(u"!"));
    EXPECT_EQ(u16(u), u"x..y..z");

    WideString self(u"ab");
    // The replacement is the string being changed, so its old text "ab" must last until the result
    // "a" + "ab" is built.
    self.replaceAll(WideString(u"b"), self);
    EXPECT_EQ(u16(self), u"aab");

    WideString shared(u"one two");
    WideString copy(shared);
    copy.replaceAll(WideString(u"o"), WideString(u"0"));
    EXPECT_EQ(u16(shared), u"one two");
    EXPECT_EQ(u16(copy), u"0ne tw0");
}

TEST(WideString, CaseChangesOnlyAsciiLetters)
{
    WideString s(u"\u00c0bC\u00e9-Z1");
    WideString copy(s);
    s.toLower();
    EXPECT_EQ(u16(s), u"\u00c0bc\u00e9-z1");
    s.toUpper();
    EXPECT_EQ(u16(s), u"\u00c0BC\u00e9-Z1");
    EXPECT_EQ(u16(copy), u"\u00c0bC\u00e9-Z1");
    WideString empty;
    empty.toUpper();
    EXPECT_EQ(empty.c_str(), emptyWideBlock());
}

TEST(WideString, ToNarrowStopsAtTheFirstCodeAbove255)
{
    WideString s(u"ab\u00e9\u0100cd");
    // U+00E9 is 233 and fits in a byte; U+0100 is 256 and ends the conversion, so the "cd" behind
    // it is dropped although it would fit.
    String n = s.toNarrow();
    EXPECT_EQ(n.length(), 3u);
    EXPECT_EQ(std::string(n.c_str()), "ab\xe9");
    EXPECT_EQ(WideString().toNarrow().length(), 0u);
    EXPECT_EQ(std::string(WideString(u"plain").toNarrow().c_str()), "plain");

    // Each code yields its two bytes, low byte first: 0x0041 gives 41 00 and 0x0142 gives 42 01.
    // Zero bytes belong to the result, so its end comes from length().
    String raw = WideString(u"A\u0142").rawNarrow();
    ASSERT_EQ(raw.length(), 4u);
    EXPECT_EQ(raw[0], 'A');
    EXPECT_EQ(raw[1], 0);
    EXPECT_EQ(raw[2], 0x42);
    EXPECT_EQ(raw[3], 0x01);
}

TEST(WideString, OutOfMemoryThrowsAndLeavesTheStringUnchanged)
{
    WideString s(u"abc");
    WideString copy(s);
    try {
        // In 32 bits the new length 3 + 0xFFFFFFFF would wrap to 2, so the request has to be
        // refused rather than served with a tiny block.
        s.appendFill(0xFFFFFFFFu, u'x');
        FAIL() << "no exception";
    } catch (const halcyx::Exception& e) {
        EXPECT_EQ(u16(e.message()), u"Out of memory");
    }
    EXPECT_EQ(u16(s), u"abc");
    // s still shares its block with copy, so the failure left neither a detached block nor a
    // dropped reference behind.
    EXPECT_EQ(s.c_str(), copy.c_str());
    EXPECT_EQ(s.refCount(), 2);
}

TEST(WideString, FormatCutsAt4095AndVformatAt2047)
{
    std::u16string big(5000, u'x');
    WideString s;
    // The text is cut to 4095 characters and kept, while the negative return value reports the
    // cut. A caller that ignores n gets a shortened text.
    int n = s.format("%s", big.c_str());
    EXPECT_LT(n, 0);
    EXPECT_EQ(s.length(), 4095u);
    EXPECT_EQ(u16(s), big.substr(0, 4095));

    n = s.formatInto(u"%s", big.c_str());
    EXPECT_LT(n, 0);
    EXPECT_EQ(s.length(), 4095u);

    n = callVformat(s, u"%s", big.c_str());
    EXPECT_LT(n, 0);
    EXPECT_EQ(s.length(), 2047u);

    std::u16string fits(2047, u'y');
    // Exactly 2047 characters still fit, so the limit does not count a terminator, and n is the
    // length again.
    n = callVformat(s, u"%s", fits.c_str());
    EXPECT_EQ(n, 2047);
    EXPECT_EQ(s.length(), 2047u);

    std::u16string exact(4095, u'z');
    n = s.formatInto(u"%s", exact.c_str());
    EXPECT_EQ(n, 4095);
    EXPECT_EQ(s.length(), 4095u);
}

TEST(WideString, FormatVariants)
{
    WideString s;
    WideString name(u"Zo\u00eb");
    EXPECT_EQ(s.format("%s has %d items (%.1f%%)", name.c_str(), 3, 12.5), 23);
    EXPECT_EQ(u16(s), u"Zo\u00eb has 3 items (12.5%)");
    EXPECT_EQ(s.formatInto(u"[%5s|%-3d]", u"ab", 7), 11);
    EXPECT_EQ(u16(s), u"[   ab|7  ]");
    // The target may be an argument.
    s.format("%s%s", s.c_str(), s.c_str());
    // Both arguments pointed at the old text of s, so the output had to be complete before that
    // text was replaced.
    EXPECT_EQ(u16(s), u"[   ab|7  ][   ab|7  ]");

    // formatWide returns a reference to one object that the next call fills again, so w itself
    // reads "42-x!" further down. A copy such as kept holds on to the earlier text.
    const WideString& w = halcyx::formatWide("%d-%s", 42, u"x");
    EXPECT_EQ(u16(w), u"42-x");
    WideString kept = w;
    const WideString& w2 = halcyx::formatWide("%s!", w.c_str());
    EXPECT_EQ(&w, &w2);
    EXPECT_EQ(u16(w2), u"42-x!");
    EXPECT_EQ(u16(kept), u"42-x");

    const WideString& st = WideString::formatStatic(u"%x", 255u);
    EXPECT_EQ(u16(st), u"ff");
}

TEST(WideString, ScanTextReadsWholeNumbers)
{
    int value = 0;
    EXPECT_EQ(WideString(u"123").scanText("%d", &value), 1);
    EXPECT_EQ(value, 123);
    EXPECT_EQ(WideString(u"abc").scanText("%d", &value), 0);
    // Empty input ends before any conversion and gives -1, as with sscanf, while text that does
    // not match gives 0.
    EXPECT_EQ(WideString().scanText("%d", &value), -1);
    int a = 0, b = 0;
    EXPECT_EQ(WideString(u"4 x 5").scan(u"%d x %d", &a, &b), 2);
    EXPECT_EQ(a * b, 20);
    char16_t word[16];
    // Leading blanks are skipped and reading stops at the next one. The width of 15 leaves the
    // sixteenth element of word for the terminator.
    EXPECT_EQ(callScanV(WideString(u"  w\u00f6rd rest"), u"%15s", word), 1);
    EXPECT_EQ(std::u16string(word), u"w\u00f6rd");
}
