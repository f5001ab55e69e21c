/*
 * Checks the conversion between UTF-8 and the 16-bit units of WideString in both directions.
 * Malformed input on either side never fails; it turns into U+FFFD, and the tests fix how many
 * replacements each kind of error gives.
 */
#include <gtest/gtest.h>

#include <string>

#include "halcyx/string/WideString.h"
#include "tests/halcyx/string/StringTestSupport.h"

using halcyx::WideString;

TEST(Utf8, DecodesValidText)
{
    EXPECT_EQ(u16(WideString::fromUtf8("plain")), u"plain");
    EXPECT_EQ(u16(WideString::fromUtf8("\xc3\xa9")), u"\u00e9");
    EXPECT_EQ(u16(WideString::fromUtf8("\xe2\x82\xac")), u"\u20ac");
    // Characters above U+FFFF take two units, here D83D DE00; the next line is the highest code
    // point, DBFF DFFF.
    EXPECT_EQ(u16(WideString::fromUtf8("\xf0\x9f\x98\x80")), u"\U0001F600");
    EXPECT_EQ(u16(WideString::fromUtf8("\xf4\x8f\xbf\xbf")), u"\U0010FFFF");
    EXPECT_EQ(WideString::fromUtf8(nullptr).length(), 0u);
    EXPECT_EQ(WideString::fromUtf8("").c_str(), WideString().c_str());
    EXPECT_EQ(u16(WideString::fromUtf8("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// A sequence cut short after valid bytes counts as one error, so E2 82 gives one U+FFFD. When the
// second byte is not allowed after the first, as in ED A0 80, each byte is replaced on its own.
TEST(Utf8, ReplacesInvalidInput)
{
    EXPECT_EQ(u16(WideString::fromUtf8("\xff")), u"\ufffd");
    EXPECT_EQ(u16(WideString::fromUtf8("a\xc3")), u"a\ufffd");
    EXPECT_EQ(u16(WideString::fromUtf8("\xc0\xaf")), u"\ufffd\ufffd");                     // overlong
    EXPECT_EQ(u16(WideString::fromUtf8("\xed\xa0\x80")), u"\ufffd\ufffd\ufffd");           // encoded surrogate
    EXPECT_EQ(u16(WideString::fromUtf8("\xf4\x90\x80\x80")), u"\ufffd\ufffd\ufffd\ufffd"); // above U+10FFFF
    EXPECT_EQ(u16(WideString::fromUtf8("\xe2\x82")), u"\ufffd");
    // The literal is split because "\x82A" would be read as one hex escape.
    EXPECT_EQ(u16(WideString::fromUtf8("\xe2\x82"
                                       "A")),
              u"\ufffdA");
    EXPECT_EQ(u16(WideString::fromUtf8("\x80x")), u"\ufffdx");
}

TEST(Utf8, EncodesAndRoundTrips)
{
    EXPECT_EQ(WideString(u"plain").toUtf8(), "plain");
    EXPECT_EQ(WideString(u"\u00e9\u20ac").toUtf8(), "\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(WideString(u"\U0001F600").toUtf8(), "\xf0\x9f\x98\x80");
    // A surrogate without its partner becomes EF BF BD, the UTF-8 form of U+FFFD, and the unit
    // after it is kept.
    const char16_t loneHigh[] = {0xD800, u'x', 0};
    EXPECT_EQ(WideString(loneHigh).toUtf8(), "\xef\xbf\xbdx");
    const char16_t loneLow[] = {0xDC00, 0};
    EXPECT_EQ(WideString(loneLow).toUtf8(), "\xef\xbf\xbd");
    const char16_t highAtEnd[] = {u'a', 0xDBFF, 0};
    EXPECT_EQ(WideString(highAtEnd).toUtf8(), "a\xef\xbf\xbd");
    // Contains sequences of one, two, three and four bytes, so the round trip covers every UTF-8
    // length.
    std::string text = "Cindermarch \xe2\x80\x94 Skirmark \xf0\x9f\x94\xa5 \xc3\xbc";
    EXPECT_EQ(WideString::fromUtf8(text.c_str()).toUtf8(), text);
    EXPECT_EQ(WideString().toUtf8(), "");
}
