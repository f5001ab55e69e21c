// Fonts cut from glyph strips: glyph columns, measuring, drawing, the
// double-byte pairs and the marker, and the debug output.
#include <gtest/gtest.h>

#include <string>

#include "halcyx/font/DoubleByteGlyphs.h"
#include "halcyx/image/Image32.h"
#include "platform/DebugOutput.h"
#include "tests/halcyx/font/FontStrip.h"

namespace halcyx {
namespace {

using test::makeStripFont;
using test::makeStripImage;
using test::stripWidths;

const Color32 kBackground = Color32::rgb(10, 20, 30);

RefPtr<Image32> canvas(int32_t width, int32_t height)
{
    RefPtr<Image32> image = makeRef<Image32>(Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image->setPixel(Point{x, y}, kBackground);
    return image;
}

// The colour of a pixel without its alpha byte.
Color32 rgb(Image& image, int32_t x, int32_t y)
{
    Color32 c = image.getPixel(Point{x, y});
    c.a = 255;
    return c;
}

// Every pixel that differs from the background.
int32_t changedPixels(Image& image)
{
    int32_t n = 0;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            n += rgb(image, x, y) == kBackground ? 0 : 1;
    return n;
}

TEST(AntiFont, GlyphsEndAtTheMarkers)
{
    // 40 pixels wide, markers at columns 9, 19 and 39.
    RefPtr<AntiFont> font = makeStripFont({10, 10, 20}, 14);
    EXPECT_EQ(font->name(), WideString("test"));
    EXPECT_EQ(font->imagePath(), WideString("strip"));
    ASSERT_EQ(font->glyphCount(), 3u);
    const int32_t widths[] = {10, 10, 20};
    for (uint32_t code = 32; code < 35; ++code) {
        SCOPED_TRACE(code);
        ASSERT_NE(font->getGlyph(code), nullptr);
        EXPECT_EQ(font->getGlyph(code)->width(), widths[code - 32]);
        EXPECT_EQ(font->getCharSize(code), (Size{widths[code - 32] + 1, 14}));
    }
    // Code 35 has no glyph: no size, nothing drawn, the pen stays.
    EXPECT_EQ(font->getGlyph(35), nullptr);
    EXPECT_EQ(font->getCharSize(35), (Size{0, 0}));
    RefPtr<Image32> target = canvas(30, 20);
    EXPECT_EQ(font->drawChar(*target, Point{5, 0}, 35, nullptr), 5);
    EXPECT_EQ(changedPixels(*target), 0);
}

TEST(AntiFont, AStripWithoutMarkersIsOneGlyph)
{
    // No magenta at all, and magenta only below the first row.
    RefPtr<Image32> plain = makeStripImage({7, 5, 9}, 10, false);
    RefPtr<Image32> magentaBelow = makeStripImage({7, 5, 9}, 10, false);
    magentaBelow->setPixel(Point{4, 5}, Color32::magenta);
    for (Image32* strip : {plain.get(), magentaBelow.get()}) {
        RefPtr<AntiFont> font = makeStripFont(*strip);
        ASSERT_EQ(font->glyphCount(), 1u);
        EXPECT_EQ(font->getGlyph(32)->width(), 21);
        EXPECT_EQ(font->getGlyph(33), nullptr);
    }
}

TEST(AntiFont, AShortFontIsCentredInA12PixelLine)
{
    RefPtr<AntiFont> font = makeStripFont({3, 3}, 8);
    EXPECT_EQ(font->getHeight(), 12);
    EXPECT_EQ(font->imageHeight(), 8);
    RefPtr<Image32> target = canvas(10, 16);
    EXPECT_EQ(font->drawChar(*target, Point{2, 1}, '!', nullptr), 2 + 3 + 1);
    // Glyph rows 1..7 of column 0 are white; drawn 2 pixels lower.
    EXPECT_EQ(rgb(*target, 2, 1 + 2), kBackground);
    EXPECT_EQ(rgb(*target, 2, 1 + 2 + 1), Color32::white);
    EXPECT_EQ(rgb(*target, 2, 1 + 2 + 7), Color32::white);
    EXPECT_EQ(rgb(*target, 2, 1 + 2 + 8), kBackground);
    EXPECT_EQ(changedPixels(*target), 7);
    // A font of 12 rows or more is not moved.
    RefPtr<AntiFont> tall = makeStripFont({3, 3}, 13);
    EXPECT_EQ(tall->getHeight(), 13);
    RefPtr<Image32> second = canvas(10, 16);
    tall->drawChar(*second, Point{2, 1}, '!', nullptr);
    EXPECT_EQ(rgb(*second, 2, 2), Color32::white);
}

TEST(AntiFont, AMissingLetterUsesTheOtherCase)
{
    // Glyphs up to 'A' (5 wide) only: 'a' falls back to 'A'; 'B' and 'b' have none.
    RefPtr<AntiFont> font = makeStripFont(stripWidths('A', 2, {{'A', 5}}), 10);
    EXPECT_EQ(font->getGlyph('a'), font->getGlyph('A'));
    EXPECT_EQ(font->getCharSize('a'), (Size{6, 10}));
    EXPECT_EQ(font->getGlyph('B'), nullptr);
    EXPECT_EQ(font->getGlyph('b'), nullptr);
    RefPtr<Image32> target = canvas(10, 12);
    EXPECT_EQ(font->drawChar(*target, Point{1, 0}, 'a', nullptr), 1 + 6);
    EXPECT_EQ(changedPixels(*target), 9);
}

TEST(AntiFont, MeasuringAddsTheAdvancesOfTheGlyphs)
{
    RefPtr<AntiFont> font = makeStripFont(stripWidths('b', 3, {{'a', 5}, {'b', 6}}), 10);
    EXPECT_EQ(font->measureString(WideString("ab")), (Size{13, 12}));
    EXPECT_EQ(font->measureString(WideString("")), (Size{0, 12}));
    // Characters without a glyph add nothing.
    EXPECT_EQ(font->measureString(WideString("a~b")), (Size{13, 12}));
    // The marker is left out.
    EXPECT_EQ(font->measureString(WideString(markedTextMarker) + WideString("ab")), (Size{13, 12}));
}

TEST(AntiFont, DrawingAdvancesThePenAndUsesTheFontColour)
{
    RefPtr<AntiFont> font = makeStripFont(stripWidths('b', 3, {{'a', 5}, {'b', 6}}), 10);
    font->setColor(ColorVector(0.5f, 1.0f, 0.25f));
    EXPECT_EQ(font->getColor(), ColorVector(0.5f, 1.0f, 0.25f));
    RefPtr<Image32> target = canvas(40, 12);
    EXPECT_EQ(font->drawString(*target, Point{3, 1}, WideString("ab"), nullptr), 3 + 6 + 7);
    // The white glyph columns multiplied by the colour: 255 x 0.5, x 1, x 0.25.
    // A 10-row font is drawn one row lower, so glyph row 1 lands on row 3.
    const Color32 tinted = Color32::rgb(127, 255, 63);
    EXPECT_EQ(rgb(*target, 3, 3), tinted);
    EXPECT_EQ(rgb(*target, 9, 3), tinted);
    EXPECT_EQ(rgb(*target, 3, 2), kBackground);
    EXPECT_EQ(rgb(*target, 4, 3), kBackground);
    EXPECT_EQ(changedPixels(*target), 2 * 9);
    // The clip cuts the text.
    RefPtr<Image32> clipped = canvas(40, 12);
    const Rect clip{0, 0, 8, 12};
    font->drawString(*clipped, Point{3, 1}, WideString("ab"), &clip);
    EXPECT_EQ(changedPixels(*clipped), 9);
}

TEST(AntiFont, DoubleBytePairsAndTheMarker)
{
    const struct {
        int32_t height;
        int32_t size;
    } sizes[] = {{10, 12}, {15, 12}, {16, 16}, {23, 16}, {24, 16}, {30, 16}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.height);
        RefPtr<AntiFont> font = makeStripFont({2, 2}, s.height);
        EXPECT_EQ(font->getCharSize(0xB0A1), (Size{s.size, s.size}));
    }
    RefPtr<AntiFont> font = makeStripFont(stripWidths(255, 2, {{0xB0, 4}, {0xC1, 5}}), 24);
    // A pair of characters of 160 or more measures as one 16-pixel character.
    const char16_t pair[] = {0xB0, 0xA1, 0};
    EXPECT_EQ(font->measureString(WideString(pair)), (Size{17, 24}));
    EXPECT_EQ(font->measureString(WideString(markedTextMarker) + WideString(pair)), (Size{17, 24}));
    // With no double-byte glyphs installed the pair draws nothing.
    RefPtr<Image32> target = canvas(60, 30);
    EXPECT_EQ(font->drawString(*target, Point{4, 0}, WideString(pair), nullptr), 4);
    EXPECT_EQ(changedPixels(*target), 0);
    // The marker alone draws nothing and measures nothing.
    EXPECT_EQ(font->drawString(*target, Point{4, 0}, WideString(markedTextMarker), nullptr), 4);
    EXPECT_EQ(font->measureString(WideString(markedTextMarker)).width, 0);
    EXPECT_EQ(changedPixels(*target), 0);
    // A character of 160 or more at the end, or before a lower one, is a single-byte character.
    const char16_t single[] = {'!', 0xB0, 0};
    EXPECT_EQ(font->measureString(WideString(single)), (Size{3 + 5, 24}));
    EXPECT_EQ(font->drawString(*target, Point{4, 0}, WideString(single), nullptr), 4 + 3 + 5);
    EXPECT_EQ(changedPixels(*target), 2 * 23);
    const char16_t mixed[] = {0xC1, '!', 0};
    EXPECT_EQ(font->measureString(WideString(mixed)).width, 6 + 3);
}

TEST(AntiFont, CharactersAboveByteRangeMeasureAsTheyAreDrawn)
{
    // Every code up to 255 has a glyph; 'A' (the low byte of U+0141) and '='
    // (of U+D83D) are wider than the rest.
    RefPtr<AntiFont> font = makeStripFont(stripWidths(255, 3, {{'A', 5}, {'=', 4}}), 20);
    const struct {
        const char* what;
        std::u16string text;
        std::u16string drawnAlike; // draws the same pixels
    } cases[] = {
        {"a letter above 0xFF between two", u"A\u0141A", u"AA"},
        {"a lone character of 0x100", u"\u0100", u""},
        {"a surrogate pair", u"\U0001F600A", u"A"},
        {"a high byte before a character above 0xFF", u"\u00B0\u0141", u"\u00B0"},
        {"a character above 0xFF before a high byte", u"\u0141\u00B0=", u"\u00B0="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WideString text(c.text.c_str());
        RefPtr<Image32> target = canvas(40, 20);
        const int32_t end = font->drawString(*target, Point{2, 0}, text, nullptr);
        EXPECT_EQ(font->measureString(text), (Size{end - 2, 20}));
        RefPtr<Image32> alike = canvas(40, 20);
        EXPECT_EQ(font->drawString(*alike, Point{2, 0}, WideString(c.drawnAlike.c_str()), nullptr), end);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(rgb(*target, x, y), rgb(*alike, x, y)) << x << "," << y;
    }
}

TEST(AntiFont, DoubleByteGlyphIndicesStayInTheGrid)
{
    const struct {
        uint32_t code;
        int32_t index;
    } cases[] = {
        {0xA1A1, 0},
        {0xB0A1, 1410},
        {0xF7FE, 8177},
        {0xFEFE, 8835},
        {0xA0A1, -1},
        {0xA1FF, -1},
        {0xFFA1, -1},
        {0x141, -1},
        // A surrogate pair taken as two bytes, and codes above 0xFFFF.
        {0xD83DDE00, -1},
        {0x1A1A1, -1},
        {0xA1A1A1A1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doubleByteGlyphIndex(c.code), c.index) << std::hex << c.code;
        EXPECT_EQ(getDoubleByteGlyph(c.code, 16), nullptr);
    }
}

TEST(AntiFont, TheImageTextPrimitiveDrawsThroughTheFont)
{
    RefPtr<AntiFont> font = makeStripFont(stripWidths('b', 3, {{'a', 5}, {'b', 6}}), 10);
    const Rect clip{0, 0, 8, 12};
    RefPtr<Image32> direct = canvas(40, 12);
    font->drawString(*direct, Point{3, 1}, WideString("ab"), &clip);
    RefPtr<Image32> target = canvas(40, 12);
    EXPECT_EQ(&drawString(*target, Point{3, 1}, *font, WideString("ab"), &clip), target.get());
    EXPECT_EQ(changedPixels(*target), 9);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(rgb(*target, x, y), rgb(*direct, x, y)) << x << "," << y;
}

TEST(AntiFont, AStripThatDoesNotFitMakesAnEmptyFailedFont)
{
    RefPtr<Image32> strip = makeStripImage({4, 4}, 10);
    RefPtr<Image8Pal> palettised = createPalettized(*strip, true);
    RefPtr<Image8Gray> wrongSize = makeRef<Image8Gray>(Size{3, 10});
    RefPtr<AntiFont> mismatched = AntiFont::create(WideString("a"), WideString("b"), palettised.get(), wrongSize.get());
    // A 32-bit image has no palette to find the markers in.
    RefPtr<Image8Gray> alpha = createAlpha(*strip);
    RefPtr<AntiFont> unpalettised = AntiFont::create(WideString("a"), WideString("b"), strip.get(), alpha.get());
    for (AntiFont* font : {mismatched.get(), unpalettised.get()}) {
        EXPECT_EQ(font->name(), WideString("failed"));
        EXPECT_EQ(font->imagePath(), WideString("failed"));
        EXPECT_EQ(font->glyphCount(), 0u);
        EXPECT_EQ(font->imageHeight(), 0);
        RefPtr<Image32> target = canvas(10, 12);
        EXPECT_EQ(font->drawString(*target, Point{1, 1}, WideString("!!"), nullptr), 1);
        EXPECT_EQ(changedPixels(*target), 0);
    }
}

std::string g_debugText;
void captureDebug(const char* text)
{
    g_debugText += text;
}

TEST(AntiFont, TheDebugOutputIsQuietUnlessEnabled)
{
    RefPtr<AntiFont> font = makeStripFont({2, 2}, 20);
    RefPtr<Image32> target = canvas(10, 20);
    g_debugText.clear();
    platform::setDebugOutputSink(&captureDebug);
    EXPECT_FALSE(fontDebugOutput);
    font->drawString(*target, Point{0, 0}, WideString("! !"), nullptr);
    font->getCharSize(0xB0A1);
    EXPECT_EQ(g_debugText, "");
    fontDebugOutput = true;
    const char16_t text[] = {'A', 0x141, '!', 0};
    font->drawString(*target, Point{0, 0}, WideString(text), nullptr);
    font->getCharSize(0xB0A1);
    fontDebugOutput = false;
    platform::setDebugOutputSink(nullptr);
    // Characters cut to 8 bits, then CR LF; every double-byte size asked for
    // names the height (a code above 256 on its own is drawn as one, too).
    EXPECT_EQ(g_debugText, "AA!\r\n20\n20\n");
}

} // namespace
} // namespace halcyx
