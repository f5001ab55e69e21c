/*
 * Checks the scanf-style reader for 16-bit text: numbers, text, character sets, the count
 * conversion and the return value. The result is the number of fields stored, 0 when the text does
 * not match, or -1 when the text ends before the first field is stored. Targets are often reused
 * from one check to the next, so a stored value is compared right after its call. The last tests
 * go through the WideString methods and then under a locale with a decimal comma.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

#include "halcyx/string/WideScan.h"
#include "halcyx/string/WideString.h"

using halcyx::wideScanText;

TEST(WideScan, Integers)
{
    int a = 0, b = 0;
    EXPECT_EQ(wideScanText(u"42", u"%d", &a), 1);
    EXPECT_EQ(a, 42);
    EXPECT_EQ(wideScanText(u"  -17", u"%d", &a), 1);
    EXPECT_EQ(a, -17);
    EXPECT_EQ(wideScanText(u"+5", u"%d", &a), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(wideScanText(u"10 20", u"%d %d", &a, &b), 2);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(wideScanText(u"10,21", u"%d,%d", &a, &b), 2);
    EXPECT_EQ(b, 21);
    // Number conversions skip leading whitespace themselves, line breaks included, so the format
    // needs no space between them.
    EXPECT_EQ(wideScanText(u"7\n\t8", u"%d%d", &a, &b), 2);
    EXPECT_EQ(b, 8);
    // The width limits the digits taken: the first field stops after 12 and the second goes on
    // with 345.
    EXPECT_EQ(wideScanText(u"12345", u"%2d%3d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 345);
    // The star reads a field and drops it: the 1 is consumed without a target and is not counted.
    EXPECT_EQ(wideScanText(u"1 2 3", u"%*d %d", &a), 1);
    EXPECT_EQ(a, 2);

    // %i takes the base from the prefix: 0x1F is 31, 017 is octal and gives 15, and -10 stays
    // decimal.
    EXPECT_EQ(wideScanText(u"0x1F", u"%i", &a), 1);
    EXPECT_EQ(a, 31);
    EXPECT_EQ(wideScanText(u"017", u"%i", &a), 1);
    EXPECT_EQ(a, 15);
    EXPECT_EQ(wideScanText(u"-10", u"%i", &a), 1);
    EXPECT_EQ(a, -10);
    unsigned u = 0;
    EXPECT_EQ(wideScanText(u"4294967295", u"%u", &u), 1);
    EXPECT_EQ(u, UINT_MAX);
    EXPECT_EQ(wideScanText(u"17", u"%o", &u), 1);
    EXPECT_EQ(u, 15u);
    EXPECT_EQ(wideScanText(u"ff", u"%x", &u), 1);
    EXPECT_EQ(u, 255u);
    EXPECT_EQ(wideScanText(u"0XAbC", u"%X", &u), 1);
    EXPECT_EQ(u, 0xabcu);
    EXPECT_EQ(wideScanText(u"0xg", u"%x", &u), 1); // the 0 alone
    EXPECT_EQ(u, 0u);

    short s = 0;
    signed char c = 0;
    long l = 0;
    long long ll = 0;
    unsigned long ul = 0;
    // Each length modifier must write exactly the size of its target; a wrong size would damage
    // neighbouring variables or leave part of the value unset. The third value needs a 64-bit
    // long.
    EXPECT_EQ(wideScanText(u"-300 100 -5000000000 9000000000 77", u"%hd %hhd %ld %lld %lu", &s, &c, &l, &ll, &ul), 5);
    EXPECT_EQ(s, -300);
    EXPECT_EQ(c, 100);
    EXPECT_EQ(l, -5000000000L);
    EXPECT_EQ(ll, 9000000000LL);
    EXPECT_EQ(ul, 77ul);
}

TEST(WideScan, FailuresAndEndOfInput)
{
    int a = -1, b = -1;
    EXPECT_EQ(wideScanText(u"", u"%d", &a), -1);
    EXPECT_EQ(wideScanText(u"   ", u"%d", &a), -1);
    EXPECT_EQ(wideScanText(u"abc", u"%d", &a), 0);
    // A sign without digits is a mismatch and not an end of input, hence 0.
    EXPECT_EQ(wideScanText(u"-", u"%d", &a), 0);
    EXPECT_EQ(wideScanText(u"10;20", u"%d,%d", &a, &b), 1);
    // Once a field is stored, running out of text returns the count so far and not -1.
    EXPECT_EQ(wideScanText(u"10", u"%d %d", &a, &b), 1);
    EXPECT_EQ(wideScanText(u"a1", u"b%d", &a), 0);
    // The literal x matches and uses up the text, so the end comes before any field is stored.
    EXPECT_EQ(wideScanText(u"x", u"x%d", &a), -1);
    EXPECT_EQ(wideScanText(u"50%", u"%d%%", &a), 1);
    EXPECT_EQ(a, 50);
    // The missing percent sign comes after the stored field and does not lower the count.
    EXPECT_EQ(wideScanText(u"50", u"%d%%", &a), 1);
    // A null text acts like an empty one, while a null format asks for nothing and gives 0.
    EXPECT_EQ(wideScanText(nullptr, u"%d", &a), -1);
    EXPECT_EQ(wideScanText(u"1", nullptr), 0);
}

TEST(WideScan, FloatingPoint)
{
    float f = 0;
    double d = 0;
    long double ld = 0;
    EXPECT_EQ(wideScanText(u"3.5", u"%f", &f), 1);
    EXPECT_EQ(f, 3.5f);
    EXPECT_EQ(wideScanText(u"-1.25e2", u"%lf", &d), 1);
    EXPECT_EQ(d, -125.0);
    EXPECT_EQ(wideScanText(u".5", u"%lg", &d), 1);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(wideScanText(u"+2.", u"%le", &d), 1);
    EXPECT_EQ(d, 2.0);
    // 0.1 has no exact binary form, so equality holds only if the reader rounds to the same
    // nearest double as the compiler.
    EXPECT_EQ(wideScanText(u"0.1", u"%lf", &d), 1);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(wideScanText(u"2.5", u"%Lf", &ld), 1);
    EXPECT_EQ(ld, 2.5L);
    EXPECT_EQ(wideScanText(u"0x1p4", u"%lf", &d), 1);
    EXPECT_EQ(d, 16.0);
    EXPECT_EQ(wideScanText(u"-inf", u"%lf", &d), 1);
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_EQ(wideScanText(u"NaN", u"%lf", &d), 1);
    EXPECT_TRUE(std::isnan(d));
    // A value out of range still counts as a field: too large gives infinity, too small gives
    // zero. 1e40 fits a double but not a float, so %f stores infinity.
    EXPECT_EQ(wideScanText(u"1e999", u"%lf", &d), 1);
    EXPECT_TRUE(std::isinf(d));
    EXPECT_EQ(wideScanText(u"1e-999", u"%lf", &d), 1);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(wideScanText(u"1e40", u"%f", &f), 1);
    EXPECT_TRUE(std::isinf(f));

    // An exponent without digits is left in the text; a comma is no decimal point.
    char16_t rest[8] = {};
    // The reader has to go back to the e once no digit follows it, so %ls finds "ex".
    EXPECT_EQ(wideScanText(u"1ex", u"%lf%ls", &d, rest), 2);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(std::u16string(rest), u"ex");
    EXPECT_EQ(wideScanText(u"1,5", u"%lf", &d), 1);
    EXPECT_EQ(d, 1.0);
    // The width cuts the number itself, so 123456 is read as 123.
    EXPECT_EQ(wideScanText(u"123456", u"%3lf", &d), 1);
    EXPECT_EQ(d, 123.0);
    EXPECT_EQ(wideScanText(u"x", u"%lf", &d), 0);
}

TEST(WideScan, TextConversions)
{
    char16_t a[16] = {}, b[16] = {};
    EXPECT_EQ(wideScanText(u"hello world", u"%s %s", a, b), 2);
    EXPECT_EQ(std::u16string(a), u"hello");
    EXPECT_EQ(std::u16string(b), u"world");
    // The width does not count the terminator, so %3s writes four units.
    EXPECT_EQ(wideScanText(u"abcdefgh", u"%3s", a), 1);
    EXPECT_EQ(std::u16string(a), u"abc");
    EXPECT_EQ(wideScanText(u" \u0416\u00e9x y", u"%s", a), 1);
    EXPECT_EQ(std::u16string(a), u"\u0416\u00e9x");

    char narrow[16] = {};
    // Codes up to 0xFF are stored as one byte, and a character beyond that, here U+0416, becomes a
    // question mark.
    EXPECT_EQ(wideScanText(u"abc\u00e9\u0416", u"%hs", narrow), 1);
    EXPECT_STREQ(narrow, "abc\xe9?");
    EXPECT_EQ(wideScanText(u"xyz", u"%S", narrow), 1);
    EXPECT_STREQ(narrow, "xyz");

    char16_t c[4] = {u'-', u'-', u'-', u'-'};
    EXPECT_EQ(wideScanText(u"xyz", u"%c%c", &c[0], &c[1]), 2);
    EXPECT_EQ(c[0], u'x');
    EXPECT_EQ(c[1], u'y');
    EXPECT_EQ(c[2], u'-'); // no terminator
    EXPECT_EQ(wideScanText(u" a", u"%c", c), 1);
    EXPECT_EQ(c[0], u' '); // %c skips no whitespace
    EXPECT_EQ(wideScanText(u" a", u" %c", c), 1);
    EXPECT_EQ(c[0], u'a');
    char16_t three[4] = {u'-', u'-', u'-', u'-'};
    // %3c stores exactly three units and no terminator, so the fourth keeps its dash. With only
    // two characters left, the next call fails with -1.
    EXPECT_EQ(wideScanText(u"abcd", u"%3c", three), 1);
    EXPECT_EQ(std::u16string(three, 4), u"abc-");
    EXPECT_EQ(wideScanText(u"ab", u"%3c", three), -1);

    int n = 0;
    EXPECT_EQ(wideScanText(u"abc123", u"%[a-z]%d", a, &n), 2);
    EXPECT_EQ(std::u16string(a), u"abc");
    EXPECT_EQ(n, 123);
    // The set stops before the equals sign, which the literal in the format then has to consume.
    EXPECT_EQ(wideScanText(u"key=value", u"%[^=]=%s", a, b), 2);
    EXPECT_EQ(std::u16string(a), u"key");
    EXPECT_EQ(std::u16string(b), u"value");
    // A closing bracket placed first and a dash placed last are members of the set, so reading
    // stops at the b.
    EXPECT_EQ(wideScanText(u"]]a-b", u"%[]a-]", a), 1);
    EXPECT_EQ(std::u16string(a), u"]]a-");
    EXPECT_EQ(wideScanText(u"123", u"%[a-z]", a), 0);
    EXPECT_EQ(wideScanText(u"aaaa", u"%2[a]", a), 1);
    EXPECT_EQ(std::u16string(a), u"aa");
}

TEST(WideScan, CountDoesNotCountAsAField)
{
    char16_t word[8];
    int at = -1, value = 0;
    // %n stores how many units have been read, 3 after "abc", without adding to the result. It
    // needs no input, so on an empty text it stores 0 and the result is 0, not -1.
    EXPECT_EQ(wideScanText(u"abc 12", u"%s%n %d", word, &at, &value), 2);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(wideScanText(u"", u"%n", &at), 0);
    EXPECT_EQ(at, 0);
}

TEST(WideScan, ThroughWideString)
{
    int a = 0, b = 0;
    halcyx::WideString text(u"12 34");
    // scanText takes an 8-bit format, while scan below takes a 16-bit one.
    EXPECT_EQ(text.scanText("%d %d", &a, &b), 2);
    EXPECT_EQ(a + b, 46);
    double d = 0;
    EXPECT_EQ(halcyx::WideString(u"v=2.25").scan(u"v=%lf", &d), 1);
    EXPECT_EQ(d, 2.25);
}

TEST(WideScan, NumbersIgnoreTheLocale)
{
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    // A copy is needed, because the returned text may be overwritten by the setlocale calls in the
    // loop.
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    bool found = false;
    for (const char* name : locales)
        if (std::setlocale(LC_NUMERIC, name)) {
            found = true;
            break;
        }
    // scripts/setup generates de_DE.UTF-8.
    ASSERT_TRUE(found) << "no locale with a decimal comma installed";
    double d = 0;
    // A reader that followed the locale would stop at the dot and store 1.0. The locale is put
    // back before the checks, so a failure does not leave it changed.
    int n = wideScanText(u"1.5", u"%lf", &d);
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 1.5);
}
