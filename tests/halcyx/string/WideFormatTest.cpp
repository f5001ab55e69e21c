/*
 * Checks the printf-style formatter for 16-bit text against literal results, then the check that a
 * format matches a given list of arguments. Most tests go through fmt, which also verifies the
 * returned count; the tests of cut output call wideFormat directly, because a cut returns -1. The
 * expected texts follow the C rules for flags, width and precision, while %s takes 16-bit text and
 * %hs or %S takes 8-bit text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "halcyx/string/WideFormat.h"
#include "halcyx/string/WideString.h"

using halcyx::wideFormat;
using halcyx::wideFormatV;

namespace {

// Formats into a large buffer and returns the text.
std::u16string fmt(const char16_t* format, ...)
{
    char16_t buffer[512];
    va_list args;
    va_start(args, format);
    int n = wideFormatV(buffer, 512, format, args);
    va_end(args);
    EXPECT_GE(n, 0);
    std::u16string text(buffer);
    // The count leaves out the terminator, and comparing it here makes each use of fmt a test of
    // the return value too.
    EXPECT_EQ(size_t(n), text.size());
    return text;
}

// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into codes such as
// 0xFFE9.
std::u16string widen(const char* s)
{
    std::u16string r;
    while (*s)
        r += char16_t(static_cast<unsigned char>(*s++));
    return r;
}

} // namespace

TEST(WideFormat, Integers)
{
    EXPECT_EQ(fmt(u"%d", 42), u"42");
    EXPECT_EQ(fmt(u"%i", -42), u"-42");
    EXPECT_EQ(fmt(u"%5d|", 42), u"   42|");
    EXPECT_EQ(fmt(u"%-5d|", 42), u"42   |");
    // Zeros go between the sign and the digits, and the sign counts towards the width. On the next
    // line the minus flag cancels the zero flag.
    EXPECT_EQ(fmt(u"%05d", -42), u"-0042");
    EXPECT_EQ(fmt(u"%-05d|", 42), u"42   |");
    EXPECT_EQ(fmt(u"%+d %+d", 5, -5), u"+5 -5");
    EXPECT_EQ(fmt(u"% d", 5), u" 5");
    EXPECT_EQ(fmt(u"%.3d", 7), u"007");
    EXPECT_EQ(fmt(u"%08.3d", 7), u"     007"); // 0 is ignored with a precision
    // Zero printed with precision 0 has no digits at all.
    EXPECT_EQ(fmt(u"%.0d|", 0), u"|");
    EXPECT_EQ(fmt(u"%*d", 6, 42), u"    42");
    // A negative width from the arguments means left alignment in a field of 4; a negative
    // precision, two lines down, counts as none given.
    EXPECT_EQ(fmt(u"%*d|", -4, 1), u"1   |");
    EXPECT_EQ(fmt(u"%.*d", 3, 5), u"005");
    EXPECT_EQ(fmt(u"%.*d", -1, 5), u"5");
    EXPECT_EQ(fmt(u"%u", -1), u"4294967295");
    EXPECT_EQ(fmt(u"%x %X", 255, 255), u"ff FF");
    EXPECT_EQ(fmt(u"%#x %#X", 255, 255), u"0xff 0XFF");
    // The 0x prefix is part of the width of 10, which leaves 8 digits.
    EXPECT_EQ(fmt(u"%#010x", 255), u"0x000000ff");
    EXPECT_EQ(fmt(u"%o %#o", 8, 8), u"10 010");
    // The argument is narrowed to the size the modifier names: 70000 - 65536 = 4464, and for hh
    // 300 - 256 = 44.
    EXPECT_EQ(fmt(u"%hd", 70000), u"4464");
    EXPECT_EQ(fmt(u"%hhd", 300), u"44");
    EXPECT_EQ(fmt(u"%hu", 70000), u"4464");
    EXPECT_EQ(fmt(u"%ld", -1234567890123L), u"-1234567890123");
    // The magnitude of LLONG_MIN does not fit in a long long, so the formatter cannot simply
    // negate the value.
    EXPECT_EQ(fmt(u"%lld", LLONG_MIN), u"-9223372036854775808");
    EXPECT_EQ(fmt(u"%llu", ULLONG_MAX), u"18446744073709551615");
    EXPECT_EQ(fmt(u"%zu", size_t(123456789012)), u"123456789012");
    EXPECT_EQ(fmt(u"%lx", 0xdeadbeefcafeUL), u"deadbeefcafe");
}

TEST(WideFormat, CharactersAndStrings)
{
    EXPECT_EQ(fmt(u"%c", u'A'), u"A");
    EXPECT_EQ(fmt(u"%c", 0x263A), u"\u263a");
    EXPECT_EQ(fmt(u"%3c|%-3c|", u'x', u'y'), u"  x|y  |");
    EXPECT_EQ(fmt(u"%hc%C", 'z', 'q'), u"zq");
    EXPECT_EQ(fmt(u"%s", u"hi"), u"hi");
    EXPECT_EQ(fmt(u"%5s|%-5s|", u"hi", u"hi"), u"   hi|hi   |");
    EXPECT_EQ(fmt(u"%.1s", u"hi"), u"h");
    EXPECT_EQ(fmt(u"%.*s", 3, u"abcdef"), u"abc");
    // U+FFFF is an ordinary unit here and must not be mistaken for an end marker.
    EXPECT_EQ(fmt(u"%s", u"\u0416\uffff"), u"\u0416\uffff");
    EXPECT_EQ(fmt(u"%ls %ws", u"wide", u"too"), u"wide too");
    // Bytes of 8-bit text map to the code of the same value, so 0xe9 becomes U+00E9.
    EXPECT_EQ(fmt(u"%hs %S", "narrow", "\xe9"), u"narrow \u00e9");
    EXPECT_EQ(fmt(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
    halcyx::WideString w(u"engine");
    EXPECT_EQ(fmt(u"[%s]", w.c_str()), u"[engine]");
}

TEST(WideFormat, FloatingPoint)
{
    EXPECT_EQ(fmt(u"%f", 3.14159), u"3.141590");
    EXPECT_EQ(fmt(u"%.2f", 3.14159), u"3.14");
    EXPECT_EQ(fmt(u"%8.3f|", 3.14159), u"   3.142|");
    EXPECT_EQ(fmt(u"%-8.2f|", 3.14159), u"3.14    |");
    EXPECT_EQ(fmt(u"%08.2f", -3.14159), u"-0003.14");
    EXPECT_EQ(fmt(u"%+.1f", 2.0), u"+2.0");
    // A tie rounds to the even digit, so 2.5 gives 2 and not 3.
    EXPECT_EQ(fmt(u"%.0f", 2.5), u"2");
    EXPECT_EQ(fmt(u"%#.0f", 2.0), u"2.");
    EXPECT_EQ(fmt(u"%e", 12345.678), u"1.234568e+04");
    EXPECT_EQ(fmt(u"%.2E", 12345.678), u"1.23E+04");
    // %g uses plain notation for decimal exponents from -4 up to below the precision, 6 by
    // default: 0.0001 and 100000 stay plain, while 0.00001 and 1000000 switch to an exponent.
    EXPECT_EQ(fmt(u"%g", 0.0001), u"0.0001");
    EXPECT_EQ(fmt(u"%g", 0.00001), u"1e-05");
    EXPECT_EQ(fmt(u"%g", 100000.0), u"100000");
    EXPECT_EQ(fmt(u"%g", 1000000.0), u"1e+06");
    EXPECT_EQ(fmt(u"%G", 1e-10), u"1E-10");
    EXPECT_EQ(fmt(u"%#g", 1.0), u"1.00000");
    // The zero flag does not apply to infinity, which is padded with spaces.
    EXPECT_EQ(fmt(u"%05f|", INFINITY), u"  inf|");
    EXPECT_EQ(fmt(u"%F", -INFINITY), u"-INF");
    EXPECT_EQ(fmt(u"%Lf", 1.5L), u"1.500000");
    EXPECT_EQ(fmt(u"%a", 1.0), u"0x1p+0");
    EXPECT_EQ(fmt(u"%.3f", 2.0f), u"2.000"); // float promotes to double
}

TEST(WideFormat, PercentPointerCountAndUnknown)
{
    EXPECT_EQ(fmt(u"%%"), u"%");
    EXPECT_EQ(fmt(u"100%%"), u"100%");
    int n = 0;
    EXPECT_EQ(fmt(u"abc%n|", &n), u"abc|");
    EXPECT_EQ(n, 3);
    void* p = reinterpret_cast<void*>(0x1234);
    char expected[64];
    // The text of %p is left to the C library, so the expected value comes from snprintf and not
    // from a literal.
    std::snprintf(expected, sizeof expected, "%p", p);
    EXPECT_EQ(fmt(u"%p", p), widen(expected));
    // An unknown conversion is copied as it stands, and so is a lone percent at the end.
    EXPECT_EQ(fmt(u"%y!"), u"%y!");
    EXPECT_EQ(fmt(u"end%"), u"end%");
}

TEST(WideFormat, CutOutputReturnsMinusOne)
{
    char16_t buffer[8];
    // The size includes the terminator: 5 units hold 4 characters and the zero, and "abcdef" needs
    // 7. The text is terminated even when it is cut.
    EXPECT_EQ(wideFormat(buffer, 5, u"%s", u"abcdef"), -1);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_EQ(wideFormat(buffer, 7, u"%s", u"abcdef"), 6);
    EXPECT_EQ(std::u16string(buffer), u"abcdef");
    EXPECT_EQ(wideFormat(buffer, 6, u"%s", u"abcdef"), -1);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    // A huge width is counted, not built.
    char16_t wide[16];
    EXPECT_EQ(wideFormat(wide, 16, u"%1000000000d", 1), -1);
    EXPECT_EQ(std::u16string(wide), std::u16string(15, u' '));
    // A null format gives an empty text.
    EXPECT_EQ(wideFormat(buffer, 8, nullptr), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(WideFormat, DecimalPointIsAlwaysADot)
{
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    // Copied into a std::string because later setlocale calls may overwrite the text the pointer
    // refers to.
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    bool found = false;
    // A failed setlocale changes nothing, so when no name is installed the test stops with the
    // locale as it was.
    for (const char* name : locales)
        if (std::setlocale(LC_NUMERIC, name)) {
            found = true;
            break;
        }
    // scripts/setup generates de_DE.UTF-8.
    ASSERT_TRUE(found) << "no locale with a decimal comma installed";
    std::u16string text = fmt(u"%.2f", 1.5);
    // Restored before the check, so that the other tests run in the old locale whatever the
    // result.
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(text, u"1.50");
}

// A format from a table is used only when it takes exactly the arguments given.
TEST(WideFormatTest, FormatTakesChecksTheConversionsInOrder)
{
    // The kinds string has one letter for each argument in order: s for 16-bit text and d for an
    // int.
    struct Case {
        const char16_t* format;
        const char* kinds;
        bool takes;
    };
    // Flags, fixed widths and precisions are accepted, %i counts as d and %% takes no argument.
    // Whatever would read an argument of another size or number is refused, since the mismatch
    // would only show when the arguments are fetched.
    const Case cases[] = {
        {u"Use %s (key %d)", "sd", true},
        {u"%-12.4s %03i%%", "sd", true},
        {u"100%% sure", "", true},
        {u"no conversions", "sd", false},
        {u"key %d: %s", "sd", false},  // the order is wrong
        {u"%s %d %s", "sd", false},     // one argument too many
        {u"%s", "sd", false},           // one too few
        {u"%s %ld", "sd", false},       // a length modifier
        {u"%*s %d", "sd", false},       // a width taken from the arguments
        {u"%s %n", "sd", false},        // another conversion
        {u"%s %d %", "sd", false},      // a lone percent at the end
        {u"%hs %d", "sd", false},       // 8-bit text
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(halcyx::formatTakes(cases[i].format, cases[i].kinds), cases[i].takes) << "case " << i;
    EXPECT_FALSE(halcyx::formatTakes(nullptr, "sd"));
}
