// What the style's drawing operations put on an image: the areas and colours
// of the panels, flat and through a wallpaper, filled areas, and where texts
// land for every alignment.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "halcyx/image/Palette.h"
#include "halcyx/render/DrawContext.h"
#include "StyleTestSupport.h"

namespace halcyx {
namespace {

using namespace styletest;

const Color32 background = Color32::rgb(90, 90, 90);

// Distinct colours for the panel colours; components 0 or 1 so that every
// path to a pixel gives the same bytes.
const std::map<char, ColorVector> panelColours = {
    {'L', ColorVector::red},    // panel light
    {'F', ColorVector::green},  // panel face
    {'S', ColorVector::blue},   // panel shadow
    {'D', ColorVector::yellow}, // panel dark shadow
    {'W', ColorVector::cyan},   // window fill
};

RefPtr<TestStyle> panelStyle()
{
    RefPtr<TestStyle> style = makeRef<TestStyle>();
    style->setColor(Style::PanelLightColor, panelColours.at('L'));
    style->setColor(Style::PanelFaceColor, panelColours.at('F'));
    style->setColor(Style::PanelShadowColor, panelColours.at('S'));
    style->setColor(Style::PanelDkShadowColor, panelColours.at('D'));
    style->setColor(Style::WindowFillColor, panelColours.at('W'));
    return style;
}

// The image as letters of panelColours ('.' background, '?' anything else).
std::string picture(const Image& image)
{
    std::string text;
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            const Color32 c = image.getPixel(Point{x, y});
            char letter = c == background ? '.' : '?';
            for (const auto& [key, colour] : panelColours)
                if (c == colour.toColor32())
                    letter = key;
            text += letter;
        }
        text += '\n';
    }
    return text;
}

// A context on the whole image whose local (0, 0) is image pixel (1, 1).
DrawContext contextOn(Image& image)
{
    Region region;
    region.addRect(Rect{0, 0, image.width(), image.height()});
    region.translate(Point{-1, -1});
    return DrawContext(&image, region, Point{1, 1});
}

enum class Panel { Sunken, Etched, RaisedPanel, RaisedButton, PressedButton };

void drawPanel(Style& style, DrawContext& context, Panel panel, const Rect& rect, bool fill)
{
    switch (panel) {
    case Panel::Sunken:
        style.drawSunkenPanel(context, rect, fill);
        break;
    case Panel::Etched:
        style.drawEtchedPanel(context, rect, fill);
        break;
    case Panel::RaisedPanel:
        style.drawRaisedPanel(context, rect, fill);
        break;
    case Panel::RaisedButton:
        style.drawRaisedButton(context, rect, fill);
        break;
    case Panel::PressedButton:
        style.drawPressedButton(context, rect, fill);
        break;
    }
}

// Every panel on the rectangle (0, 0, 8, 6), drawn at image pixel (1, 1).
const struct PanelCase {
    const char* name;
    Panel panel;
    bool fill;
    const char* expected;
} panelCases[] = {
    {"sunken", Panel::Sunken, true,
     "..........\n"
     ".SSSSSSSL.\n"
     ".SDDDDDFL.\n"
     ".SDWWWWFL.\n"
     ".SDWWWWFL.\n"
     ".SFFFFFFL.\n"
     ".LLLLLLLL.\n"
     "..........\n"},
    {"sunken unfilled", Panel::Sunken, false,
     "..........\n"
     ".SSSSSSSL.\n"
     ".SDDDDDFL.\n"
     ".SD....FL.\n"
     ".SD....FL.\n"
     ".SFFFFFFL.\n"
     ".LLLLLLLL.\n"
     "..........\n"},
    {"etched", Panel::Etched, true,
     "..........\n"
     ".SSSSSSSL.\n"
     ".SLLLLLSL.\n"
     ".SLFFFFSL.\n"
     ".SLFFFFSL.\n"
     ".SSSSSSSL.\n"
     ".LLLLLLLL.\n"
     "..........\n"},
    {"raised panel", Panel::RaisedPanel, true,
     "..........\n"
     ".FFFFFFFD.\n"
     ".FLLLLLSD.\n"
     ".FLFFFFSD.\n"
     ".FLFFFFSD.\n"
     ".FSSSSSSD.\n"
     ".DDDDDDDD.\n"
     "..........\n"},
    {"raised button", Panel::RaisedButton, true,
     "..........\n"
     ".LLLLLLLD.\n"
     ".LFFFFFSD.\n"
     ".LFFFFFSD.\n"
     ".LFFFFFSD.\n"
     ".LSSSSSSD.\n"
     ".DDDDDDDD.\n"
     "..........\n"},
    {"raised button unfilled", Panel::RaisedButton, false,
     "..........\n"
     ".LLLLLLLD.\n"
     ".L.....SD.\n"
     ".L.....SD.\n"
     ".L.....SD.\n"
     ".LSSSSSSD.\n"
     ".DDDDDDDD.\n"
     "..........\n"},
    {"pressed button", Panel::PressedButton, true,
     "..........\n"
     ".DDDDDDDD.\n"
     ".DFFFFFFD.\n"
     ".DFFFFFFD.\n"
     ".DFFFFFFD.\n"
     ".DFFFFFFD.\n"
     ".DDDDDDDD.\n"
     "..........\n"},
    {"pressed button unfilled", Panel::PressedButton, false,
     "..........\n"
     ".DDDDDDDD.\n"
     ".D......D.\n"
     ".D......D.\n"
     ".D......D.\n"
     ".D......D.\n"
     ".DDDDDDDD.\n"
     "..........\n"},
};

TEST(StyleDraw, PanelsDrawTheirAreasInTheirColours)
{
    RefPtr<TestStyle> style = panelStyle();
    for (const PanelCase& c : panelCases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image32> image = solid(10, 8, background);
        DrawContext context = contextOn(*image);
        drawPanel(*style, context, c.panel, Rect{0, 0, 8, 6}, c.fill);
        EXPECT_EQ(picture(*image), c.expected);
    }
}

TEST(StyleDraw, PanelsThroughAWallpaperBlendEachAreaTowardsItsColour)
{
    // A black wallpaper blended fully towards each colour shows that colour,
    // so the pictures are those of the flat panels.
    RefPtr<ImageZAR> paper = ImageZAR::constructFromImage(solid(3, 3, Color32::black).get(), 0);
    RefPtr<TestStyle> style = panelStyle();
    style->setWallpaper(paper.get(), 1.0f);
    for (const PanelCase& c : panelCases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image32> image = solid(10, 8, background);
        DrawContext context = contextOn(*image);
        drawPanel(*style, context, c.panel, Rect{0, 0, 8, 6}, c.fill);
        EXPECT_EQ(picture(*image), c.expected);
    }
    // The palette keeps the blend of the last area until the next operation resets it.
    EXPECT_EQ(paper->palette()->blendColor(), panelColours.at('D'));
    EXPECT_EQ(paper->palette()->blendAmount(), 1.0f);

    // Half the tint lands half way between black and the colour.
    style->setWallpaper(paper.get(), 0.5f);
    RefPtr<Image32> image = solid(10, 8, background);
    DrawContext context = contextOn(*image);
    style->fillArea(context, Rect{0, 0, 2, 2}, ColorVector::white, true);
    const Color32 half = image->getPixel(Point{1, 1});
    EXPECT_NEAR(half.r, 127, 1);
    EXPECT_EQ(half.r, half.g);
    EXPECT_EQ(half.r, half.b);
}

TEST(StyleDraw, FillAreaDrawsNothingWithoutFillButResetsTheWallpaper)
{
    RefPtr<ImageZAR> paper = ImageZAR::constructFromImage(solid(3, 3, Color32::black).get(), 0);
    for (bool withWallpaper : {false, true}) {
        SCOPED_TRACE(withWallpaper ? "wallpaper" : "flat");
        RefPtr<TestStyle> style = panelStyle();
        if (withWallpaper)
            style->setWallpaper(paper.get(), 1.0f);
        RefPtr<Image32> image = solid(10, 8, background);
        DrawContext context = contextOn(*image);
        style->drawRaisedPanel(context, Rect{0, 0, 8, 6}, true);
        const std::string panel = picture(*image);

        style->fillArea(context, Rect{0, 0, 8, 6}, ColorVector::cyan, false);
        EXPECT_EQ(picture(*image), panel);
        if (withWallpaper) {
            EXPECT_EQ(paper->palette()->blendAmount(), 0.0f);
        }

        style->fillArea(context, Rect{2, 1, 4, 3}, ColorVector::cyan, true);
        EXPECT_EQ(picture(*image),
                  "..........\n"
                  ".FFFFFFFD.\n"
                  ".FLWWLLSD.\n"
                  ".FLWWFFSD.\n"
                  ".FLFFFFSD.\n"
                  ".FSSSSSSD.\n"
                  ".DDDDDDDD.\n"
                  "..........\n");
    }
}

TEST(StyleDraw, NarrowAndReversedPanelsStayInsideTheirRectangle)
{
    RefPtr<ImageZAR> paper = ImageZAR::constructFromImage(solid(3, 3, Color32::black).get(), 0);
    const Rect rects[] = {{0, 0, 2, 6}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 6, 2}, {5, 5, 2, 2}};
    for (bool withWallpaper : {false, true}) {
        RefPtr<TestStyle> style = panelStyle();
        if (withWallpaper)
            style->setWallpaper(paper.get(), 1.0f);
        for (const Rect& r : rects) {
            for (Panel panel :
                 {Panel::Sunken, Panel::Etched, Panel::RaisedPanel, Panel::RaisedButton, Panel::PressedButton}) {
                SCOPED_TRACE(testing::Message()
                             << r.left << "," << r.top << "," << r.right << "," << r.bottom << " panel "
                             << static_cast<int>(panel) << " wallpaper " << withWallpaper);
                RefPtr<Image32> image = solid(10, 8, background);
                DrawContext context = contextOn(*image);
                drawPanel(*style, context, panel, r, true);
                for (int32_t y = 0; y < 8; ++y)
                    for (int32_t x = 0; x < 10; ++x)
                        if (!r.contains(Point{x - 1, y - 1})) {
                            ASSERT_EQ(image->getPixel(Point{x, y}), background) << x << "," << y;
                        }
            }
        }
    }
    // The two-pixel-wide panel still draws its strips, which overlap.
    RefPtr<TestStyle> style = panelStyle();
    RefPtr<Image32> image = solid(10, 8, background);
    DrawContext context = contextOn(*image);
    style->drawSunkenPanel(context, Rect{0, 0, 2, 6}, true);
    EXPECT_EQ(picture(*image),
              "..........\n"
              ".SL.......\n"
              ".FL.......\n"
              ".FL.......\n"
              ".FL.......\n"
              ".FL.......\n"
              ".LL.......\n"
              "..........\n");
}

// Texts in a font of solid glyphs 5 pixels wide (advance 6) and 14 high whose
// first row is transparent; the space is transparent throughout.
class StyleTextTest : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        writeFontImage("fonts/block.tga", 5, 14);
        font_ = fontManager.createFont(WideString("font_normal"), 0, WideString("fonts/block.tga"));
        ASSERT_NE(font_, nullptr);
        ASSERT_EQ(font_->getCharSize(u'a').width, 6);
        ASSERT_EQ(font_->getCharSize(u' ').width, 6);
        ASSERT_EQ(font_->getHeight(), 14);
        style_ = makeRef<TestStyle>();
        style_->setFont(Style::NormalFont, font_);
        image_ = solid(200, 100, background);
    }

    // Draws into the image through a context with the whole image as region.
    void draw(const Rect& rect, const char* text, int32_t alignment, bool underline = false, Font* font = nullptr)
    {
        Region region;
        region.addRect(Rect{0, 0, 200, 100});
        DrawContext context(image_.get(), region, Point{0, 0});
        style_->drawText(context, font, ColorVector::red, rect, WideString(text), alignment, underline);
    }

    // The bounds of the pixels drawn in the rows from top to bottom (empty when none).
    Rect ink(int32_t top, int32_t bottom) const
    {
        Rect bounds{200, 100, -1, -1};
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < 200; ++x)
                if (!(image_->getPixel(Point{x, y}) == background)) {
                    bounds.left = std::min(bounds.left, x);
                    bounds.top = std::min(bounds.top, y);
                    bounds.right = std::max(bounds.right, x + 1);
                    bounds.bottom = std::max(bounds.bottom, y + 1);
                }
        return bounds.right < 0 ? Rect{} : bounds;
    }

    Font* font_ = nullptr;
    RefPtr<TestStyle> style_;
    RefPtr<Image32> image_;
};

TEST_F(StyleTextTest, SingleLinesAreAlignedInTheRectangleAndCentredVertically)
{
    // "abc" is 18 wide; the rectangle 40 wide and 30 high, a narrow one 10 wide.
    const struct {
        Rect rect;
        int32_t alignment;
        int32_t left;
    } cases[] = {
        {{50, 20, 90, 50}, Style::AlignLeft, 50},   {{50, 20, 90, 50}, Style::AlignRight, 72},
        {{50, 20, 90, 50}, Style::AlignCenter, 61}, {{50, 20, 90, 50}, 7, 50},
        {{50, 20, 60, 50}, Style::AlignCenter, 46}, // half the excess of 8 to the left
        {{50, 20, 60, 50}, Style::AlignRight, 42},  // the whole excess
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " width " << c.rect.width());
        image_ = solid(200, 100, background);
        draw(c.rect, "abc", c.alignment);
        // The top is 20 + (30 - 14) / 2 = 28; the glyphs' first row is clear.
        EXPECT_EQ(ink(0, 100), (Rect{c.left, 29, c.left + 17, 28 + 14}));
        EXPECT_EQ(image_->getPixel(Point{c.left, 30}), Color32::red);
    }
}

TEST_F(StyleTextTest, UnderlineRunsUnderTheTextInItsColour)
{
    draw(Rect{50, 20, 90, 50}, "abc", Style::AlignRight, true);
    EXPECT_EQ(ink(42, 43), (Rect{72, 42, 90, 43}));
    EXPECT_EQ(image_->getPixel(Point{72, 42}), Color32::red);
    // Wrapped texts are never underlined.
    image_ = solid(200, 100, background);
    draw(Rect{50, 20, 90, 50}, "abc", Style::WrapLeft, true);
    EXPECT_EQ(ink(14, 100), (Rect{50, 21, 67, 34}));
}

TEST_F(StyleTextTest, WrappedTextBreaksBetweenWordsEachCountedWithOneSpace)
{
    // "ab" and "cd" are 12 wide each; a word fits while the line so far
    // (each word with its space) plus the word is not wider than the box: "ab cd"
    // needs 18 + 12 = 30. Below that "cd" goes one line (14 + 14 / 4 = 17)
    // lower. A word wider than the box starts on the second line below an
    // empty first line. Lines are aligned by their width with the trailing space.
    const struct {
        const char* text;
        int32_t alignment;
        int32_t width;
        int32_t firstLeft;  // -1: nothing on the first line
        int32_t secondLeft; // -1: no second line
    } cases[] = {
        {"  ab   cd  ", Style::WrapLeft, 29, 100, 100},
        {"ab cd", Style::WrapRight, 29, 111, 111},
        {"ab cd", Style::WrapCenter, 29, 105, 105},
        {"ab cd", Style::WrapLeft, 30, 100, -1},
        {"ab cd", Style::WrapRight, 30, 100 + 30 - 36, -1},
        {"abcdefgh", Style::WrapLeft, 29, -1, 100},
        {"abcdefgh", Style::WrapRight, 29, -1, 100 + 29 - 54},
        {"abcdefgh", Style::WrapCenter, 29, -1, 100 + (29 - 54) / 2},
        {"   ", Style::WrapCenter, 29, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" alignment " << c.alignment << " width " << c.width);
        image_ = solid(200, 100, background);
        draw(Rect{100, 10, 100 + c.width, 90}, c.text, c.alignment);
        const Rect first = ink(10, 10 + 17);
        const Rect second = ink(10 + 17, 10 + 34);
        EXPECT_EQ(first.isEmpty() ? -1 : first.left, c.firstLeft);
        EXPECT_EQ(second.isEmpty() ? -1 : second.left, c.secondLeft);
        if (!second.isEmpty()) {
            EXPECT_EQ(second.top, 10 + 17 + 1);
        }
        EXPECT_TRUE(ink(10 + 34, 100).isEmpty());
    }
}

TEST_F(StyleTextTest, AGivenFontIsUsedAndWithoutAnyFontNothingIsDrawn)
{
    writeFontImage("fonts/wide.tga", 9, 20);
    Font* wide = fontManager.createFont(WideString("font_wide"), 0, WideString("fonts/wide.tga"));
    draw(Rect{0, 0, 100, 20}, "ab", Style::AlignLeft, false, wide);
    EXPECT_EQ(ink(0, 100), (Rect{0, 1, 19, 20}));

    image_ = solid(200, 100, background);
    RefPtr<TestStyle> bare = makeRef<TestStyle>();
    Region region;
    region.addRect(Rect{0, 0, 200, 100});
    DrawContext context(image_.get(), region, Point{0, 0});
    bare->drawText(context, nullptr, ColorVector::red, Rect{0, 0, 100, 20}, WideString("ab"), 0, true);
    EXPECT_TRUE(ink(0, 100).isEmpty());
}

TEST_F(StyleTextTest, FindFontLooksAtEveryFontOfTheFontManagerByExactName)
{
    writeFontImage("fonts/other.tga", 3, 12);
    Font* other = fontManager.createFont(WideString("other"), 0, WideString("fonts/other.tga"));
    RefPtr<TestStyle> bare = makeRef<TestStyle>();
    EXPECT_EQ(bare->findFont(WideString("other")), other);
    EXPECT_EQ(bare->findFont(WideString("font_normal")), font_);
    EXPECT_EQ(bare->findFont(WideString("Other")), nullptr);
    EXPECT_EQ(bare->findFont(WideString("")), nullptr);
}

} // namespace
} // namespace halcyx
