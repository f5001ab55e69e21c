#include <gtest/gtest.h>

#include "halcyx/math/Color32.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/text/TIStringStream.h"
#include "halcyx/text/TOStringStream.h"

using namespace halcyx;

namespace {

void expectColor(const ColorVector& got, const ColorVector& want)
{
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
}

} // namespace

TEST(ColorVector, NormalizeRangeSpreadsTheExcess)
{
    struct Case {
        ColorVector in;
        ColorVector out;
    };
    const Case cases[] = {
        {{0.2f, 0.5f, 1.0f}, {0.2f, 0.5f, 1.0f}},  // inside: unchanged
        {{1.5f, 0.5f, -0.2f}, {1.0f, 0.8f, 0.1f}}, // n = 2: e = 0.5 - 0.2 = 0.3 added to all
        {{1.2f, 0.9f, 0.6f}, {1.0f, 1.0f, 0.7f}},  // n = 1: 0.2 / 2 added to all
        {{1.6f, 0.2f, 1.4f}, {1.0f, 1.0f, 1.0f}},  // n = 2: 1.0 added, clamped
        {{2.0f, 1.5f, -1.0f}, {1.0f, 1.0f, 0.0f}}, // n = 3: clamped only
        {{-0.4f, 0.5f, 0.5f}, {0.0f, 0.3f, 0.3f}}, // n = 1 below: -0.4 / 2 added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.r << " " << c.in.g << " " << c.in.b);
        expectColor(c.in.normalizeRange(), c.out);
    }
}

TEST(ColorVector, BrightenScalesThenNormalises)
{
    // (0.8, 0.6, 0.4) x 1.5 = (1.2, 0.9, 0.6): red gives up 0.2, 0.1 to each channel.
    expectColor(ColorVector(0.8f, 0.6f, 0.4f).brighten(0.5f), ColorVector(1.0f, 1.0f, 0.7f));
    expectColor(ColorVector(0.4f, 0.2f, 0.1f).brighten(1.0f), ColorVector(0.8f, 0.4f, 0.2f));   // doubles
    expectColor(ColorVector(0.4f, 0.2f, 0.1f).brighten(-1.0f), ColorVector(0.2f, 0.1f, 0.05f)); // halves
    expectColor(ColorVector(0.5f, 0.5f, 0.5f).brighten(0.8f), ColorVector(0.9f, 0.9f, 0.9f));
}

TEST(ColorVector, ConvertsToPackedColour)
{
    EXPECT_EQ(ColorVector(1.0f, 0.5f, 0.0f).toColor32().value(), 0xFFFF7F00u);
    EXPECT_EQ(ColorVector(2.0f, -1.0f, 0.999f).toColor32().value(), 0xFFFF00FEu);
    EXPECT_EQ(ColorVector::magenta.toColor32(), Color32::magenta);
}

TEST(Color32, LayoutAndNamedColours)
{
    Color32 c = Color32::rgb(0x33, 0x22, 0x11, 0x80);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&c);
    EXPECT_EQ(bytes[0], 0x11); // blue first in memory
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0x80);
    EXPECT_EQ(c.value(), 0x80332211u);
    EXPECT_EQ(Color32::fromValue(0x80332211u), c);

    struct Named {
        Color32 colour;
        uint32_t value;
    };
    const Named named[] = {
        {Color32::black, 0xFF000000u},  {Color32::white, 0xFFFFFFFFu}, {Color32::grey, 0xFF7F7F7Fu},
        {Color32::red, 0xFFFF0000u},    {Color32::green, 0xFF00FF00u}, {Color32::blue, 0xFF0000FFu},
        {Color32::yellow, 0xFFFFFF00u}, {Color32::cyan, 0xFF00FFFFu},  {Color32::magenta, 0xFFFF00FFu},
    };
    for (const Named& n : named) {
        EXPECT_EQ(n.colour.value(), n.value);
    }
    EXPECT_EQ(ColorVector::grey, ColorVector(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(ColorVector::cyan, ColorVector(0.0f, 1.0f, 1.0f));
}

TEST(Color32, RemoveAlphaBlack)
{
    struct Case {
        Color32 in;
        uint8_t alpha;
        Color32 out;
        uint8_t alphaAfter;
    };
    const Case cases[] = {
        // channels x 256 / alpha, alpha byte unchanged when it is not below the largest channel
        {Color32::rgb(100, 50, 0, 7), 128, Color32::rgb(200, 100, 0, 255), 128},
        // alpha raised to the largest channel (100), then 100 x 256 / 100 = 256 -> 255
        {Color32::rgb(100, 50, 0, 7), 64, Color32::rgb(255, 128, 0, 255), 100},
        // 255: the colour unchanged, its own alpha included
        {Color32::rgb(1, 2, 3, 9), 255, Color32::rgb(1, 2, 3, 9), 255},
        // 0: opaque black
        {Color32::rgb(1, 2, 3, 9), 0, Color32::black, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alpha));
        uint8_t alpha = c.alpha;
        EXPECT_EQ(removeAlphaBlack(c.in, alpha).value(), c.out.value());
        EXPECT_EQ(alpha, c.alphaAfter);
    }
}

namespace {

struct ReadResult {
    ColorVector colour;
    uint32_t state;
    int32_t next; // the character the stream delivers next
};

ReadResult readFrom(const char* text, ColorVector start = ColorVector(7, 8, 9))
{
    TIStringStream in{String(text)};
    ReadResult result{start, 0, 0};
    readColorVector(in, result.colour);
    result.state = in.state();
    in.setFlags(0);
    TIStream probe(in.file(), true); // a fresh stream on the same file sees what is left
    result.next = probe.get();
    return result;
}

} // namespace

TEST(ColorVector, ReadsBothTextForms)
{
    struct Case {
        const char* text;
        ColorVector colour;
        bool fails;
        int32_t next;
    };
    const float byteUnit = 0.003921569f;
    const Case cases[] = {
        {"ColorVector( 0.5, 0.25, 1 )", {0.5f, 0.25f, 1.0f}, false, -1},
        {"ColorVector(0.5,0.25,1)x", {0.5f, 0.25f, 1.0f}, false, 'x'},
        {"Color(255, 0, 128)", {1.0000001f, 0.0f, 128 * byteUnit}, false, -1},
        {"Colour(1, 2, 3)", {7, 8, 9}, true, '('},
        // the word must start at the stream's position: no white space is skipped
        {" Color(1, 1, 1)", {7, 8, 9}, true, '('},
        // a wrong punctuation mark is put back; components read before it are kept
        {"ColorVector( 0.5; 0.25, 1 )", {0.5f, 8, 9}, true, ';'},
        // the Color form stores all three after the third read (failed reads as 0)
        {"Color(255; 2, 3)", {1.0000001f, 0.0f, 0.0f}, true, ';'},
        {"Color(1, 2, 3]", {byteUnit, 2 * byteUnit, 3 * byteUnit}, true, ']'},
        // the word is at most 11 characters: the twelfth stays in the input
        {"ColorVectorX(1, 2, 3)", {7, 8, 9}, true, 'X'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReadResult r = readFrom(c.text);
        EXPECT_FLOAT_EQ(r.colour.r, c.colour.r);
        EXPECT_FLOAT_EQ(r.colour.g, c.colour.g);
        EXPECT_FLOAT_EQ(r.colour.b, c.colour.b);
        EXPECT_EQ((r.state & Stream::Fail) != 0, c.fails);
        EXPECT_EQ(r.next, c.next);
    }
}

TEST(ColorVector, WritesTheTextForms)
{
    TOStringStream out;
    writeColorVector(out, ColorVector(0.5f, 0.25f, 1.0f));
    out.writeText(" ");
    writeInteger3(out, Integer3(1, -2, 30));
    EXPECT_EQ(out.str(), String("ColorVector( 0.5, 0.25, 1 ) Integer3( 1, -2, 30 )"));

    TIStringStream in(out.str());
    ColorVector back;
    readColorVector(in, back);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(back, ColorVector(0.5f, 0.25f, 1.0f));
}
