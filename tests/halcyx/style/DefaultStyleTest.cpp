// Building the default style from "gui/def_style.cfg": defaults for missing
// keys, every value form, bad values defaulted without a word, the fonts.
#include <gtest/gtest.h>

#include <string>

#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/DefaultStyle.h"
#include "StyleTestSupport.h"

namespace halcyx {
namespace {

using namespace styletest;

// The order is the one in which the style makes the fonts. The last test pairs entry i with the
// file and glyph width of font i, so a moved key breaks it.
const char* const fontKeys[] = {"font_normal",   "font_console", "font_consoleOutline", "font_consoleLarge",
                                "font_tallThin", "font_large",   "font_medium",         "font_lite"};

class DefaultStyleTest : public StyleFixture {
protected:
    // Makes the eight fonts up front, so a style file without font keys finds them.
    void premakeFonts()
    {
        writeFontImage("fonts/block.tga", 5, 14);
        // A failed ASSERT returns from this helper only; the test that called it goes on and may
        // then fail again for want of a font.
        for (const char* key : fontKeys)
            ASSERT_NE(fontManager.createFont(WideString(key), 0, WideString("fonts/block.tga")), nullptr);
    }
};

TEST_F(DefaultStyleTest, WithoutAStyleFileEveryFieldHasItsDefault)
{
    premakeFonts();
    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    const struct {
        Style::ColorSlot slot;
        Color32 expected;
    } colours[] = {
        {Style::TextTBDColor, Color32::rgb(255, 0, 0)},        {Style::ButtonYellowColor, Color32::rgb(196, 160, 40)},
        {Style::ButtonTextColor, Color32::rgb(60, 248, 0)},    {Style::PanelLightColor, Color32::rgb(128, 128, 128)},
        {Style::PanelFaceColor, Color32::rgb(64, 64, 64)},     {Style::PanelShadowColor, Color32::rgb(32, 32, 32)},
        {Style::PanelDkShadowColor, Color32::rgb(0, 0, 0)},    {Style::TitlebarFillColor, Color32::rgb(0, 255, 0)},
        {Style::TitlebarTextColor, Color32::rgb(0, 0, 0)},     {Style::WindowFillColor, Color32::rgb(0, 0, 0)},
        {Style::WindowTextColor, Color32::rgb(196, 196, 196)}, {Style::SelectionFillColor, Color32::rgb(0, 255, 0)},
        {Style::SelectionTextColor, Color32::rgb(0, 0, 0)},    {Style::KyvTextColor, Color32::rgb(230, 200, 75)},
        {Style::ConsoleGreenColor, Color32::rgb(60, 248, 0)},  {Style::ConsoleSelectColor, Color32::rgb(252, 252, 124)},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(style->color(c.slot).toColor32(), c.expected);
    }
    // Compared without a tolerance: the style has to hold the very float that the literal gives,
    // with no arithmetic in between.
    EXPECT_EQ(style->wallpaperTint(), 0.7f);
    EXPECT_EQ(style->blinkRate(), 0.5f);
    EXPECT_EQ(style->repeatRate(), 0.1f);
    EXPECT_EQ(style->actionDelay(), 0.4f);
    EXPECT_EQ(style->wallpaper(), nullptr);
    EXPECT_EQ(style->normalCursor(), nullptr);
    EXPECT_EQ(style->caretCursor(), nullptr);
    EXPECT_EQ(style->waitCursor(), nullptr);
    for (int32_t slot = 0; slot < Style::FontCount; ++slot)
        EXPECT_NE(style->font(static_cast<Style::FontSlot>(slot)), nullptr);
    EXPECT_EQ(style->name(), WideString("defaultStyle"));
    EXPECT_EQ(style->className(), WideString("Style"));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(DefaultStyleTest, ReadsEveryKeyIntoItsField)
{
    premakeFonts();
    // The two images differ in size, 4 by 4 and 3 by 5, so a wallpaper taken for a cursor image
    // would show.
    writeZar("gui/ds/paper.zar", *solid(4, 4, Color32::grey));
    writeZar("gui/ds/arrow.zar", *solid(3, 5, Color32::white));
    // The plain colours carry their own red values, from 1 to 16, so two swapped keys cannot go
    // unnoticed; 8 and 14 are missing because those two keys test other colours. The values come
    // quoted, in braces and bare.
    writeText("gui/def_style.cfg",
              "// every key of the style\n"
              "color_textTBD = \"Color(1, 0, 0)\"\n"
              "color_buttonYellow = \"Color(2, 0, 0)\"\n"
              "color_buttonText = \"Color(3, 0, 0)\"\n"
              "color_panelLight = \"Color(4, 0, 0)\"\n"
              "color_panelFace = \"Color(5, 0, 0)\"\n"
              "color_panelShadow = \"Color(6, 0, 0)\"\n"
              "color_panelDkShadow = \"Color(7, 0, 0)\"\n"
              "color_titlebarFill = {Color( 0 , 255 , 0 )}\n"
              "color_titlebarText = \"Color(9, 0, 0)\"\n"
              "color_windowFill = \"Color(10, 0, 0)\"\n"
              "color_windowText = \"Color(11, 0, 0)\"\n"
              "color_selectionFill = \"Color(12, 0, 0)\"\n"
              "color_selectionText = \"Color(13, 0, 0)\"\n"
              "color_kyvText = \"ColorVector(0.25, 0.5, 1)\"\n"
              "color_consoleGreen = \"Color(15, 0, 0)\"\n"
              "color_consoleSelect = \"Color(16, 0, 0)\"\n"
              "misc_wallpaperTint = 0.25\n"
              "misc_blinkRate = 0.75\n"
              "misc_repeatRate = 0.05\n"
              "misc_actionDelay = 1.5\n"
              "misc_wallpaper = gui/ds/paper\n"
              "cursor_normal = \"Cursor( gui/ds/arrow , Point( 1, 2 ) )\"\n"
              "cursor_caret = {Cursor( gui/ds/arrow , Point( 3, 4 ) )}\n"
              "cursor_wait = \"Cursor( gui/ds/arrow , Point( 5, 6 ) )\"\n");
    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    // front() is evaluated only when the check fails, and then the list has an entry; on an empty
    // list the call would be undefined.
    EXPECT_TRUE(warnings().empty()) << warnings().front();

    const struct {
        Style::ColorSlot slot;
        int red;
    } reds[] = {
        {Style::TextTBDColor, 1},       {Style::ButtonYellowColor, 2},   {Style::ButtonTextColor, 3},
        {Style::PanelLightColor, 4},    {Style::PanelFaceColor, 5},      {Style::PanelShadowColor, 6},
        {Style::PanelDkShadowColor, 7}, {Style::TitlebarTextColor, 9},   {Style::WindowFillColor, 10},
        {Style::WindowTextColor, 11},   {Style::SelectionFillColor, 12}, {Style::SelectionTextColor, 13},
        {Style::ConsoleGreenColor, 15}, {Style::ConsoleSelectColor, 16},
    };
    for (const auto& c : reds) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(style->color(c.slot).toColor32(), Color32::rgb(static_cast<uint8_t>(c.red), 0, 0));
    }
    // "Color" with 0, 255, 0 is the colour "ColorVector" with 0, 1, 0.
    EXPECT_EQ(style->titlebarFillColor().toColor32(), ColorVector(0, 1, 0).toColor32());
    // 0.25, 0.5 and 1 have exact float values, so reading them back needs no tolerance.
    EXPECT_EQ(style->kyvTextColor(), ColorVector(0.25f, 0.5f, 1.0f));
    EXPECT_EQ(style->wallpaperTint(), 0.25f);
    EXPECT_EQ(style->blinkRate(), 0.75f);
    EXPECT_EQ(style->repeatRate(), 0.05f);
    EXPECT_EQ(style->actionDelay(), 1.5f);

    // The cache hands out the same object for a name already loaded, so equal addresses show that
    // the wallpaper is the cached image and not a second copy.
    RefPtr<Image> paper = imageProxyCache.getProxy(WideString("gui/ds/paper"), 0);
    ASSERT_TRUE(paper);
    EXPECT_EQ(style->wallpaper(), paper.get());
    // All three cursors use the same arrow image, so the hot spots are what tells them apart.
    const struct {
        Cursor* cursor;
        Point hotSpot;
    } cursors[] = {{style->normalCursor(), {1, 2}}, {style->caretCursor(), {3, 4}}, {style->waitCursor(), {5, 6}}};
    for (const auto& c : cursors) {
        ASSERT_NE(c.cursor, nullptr);
        EXPECT_EQ(c.cursor->hotSpot(), c.hotSpot);
        ASSERT_NE(c.cursor->image(), nullptr);
        EXPECT_EQ(c.cursor->image()->size(), (Size{3, 5}));
    }
}

TEST_F(DefaultStyleTest, BadValuesKeepTheirDefaultsWithoutAWord)
{
    premakeFonts();
    // This image exists, so the normal and wait cursors fail on their text alone; the caret cursor
    // has a proper text but names an image that is not there.
    writeZar("gui/ds/arrow2.zar", *solid(3, 5, Color32::white));
    // The values break in different ways: numbers without a name in front, a part too few, no
    // closing bracket, a misspelt name, a letter among the numbers, a word or a lone sign for a
    // number.
    const struct {
        const char* key;
        const char* value;
    } bad[] = {
        {"color_panelFace", "0 1 0"},
        {"color_panelLight", "ColorVector(0.1, 0.2)"},
        {"color_windowFill", "Color(1, 2, 3"},
        {"color_windowText", "Colour(1, 2, 3)"},
        {"color_kyvText", "ColorVector(0.1, x, 0.3)"},
        {"misc_blinkRate", "fast"},
        {"misc_repeatRate", "-"},
        {"misc_wallpaper", "gui/ds/nowhere"},
        {"cursor_normal", "Cursor(gui/ds/arrow2,Point(1,1))"},
        {"cursor_caret", "Cursor( gui/ds/nowhere , Point( 1, 1 ) )"},
        {"cursor_wait", "cursor( gui/ds/arrow2 , Point( 1, 1 ) )"},
    };
    // The bad lines stand before the tint in one file, so its 1.5 arrives only if reading goes on
    // past all of them.
    std::string text;
    for (const auto& b : bad)
        text += std::string(b.key) + " = \"" + b.value + "\"\n";
    // A number that reads is taken as it stands.
    text += "misc_wallpaperTint = 1.5\n";
    writeText("gui/def_style.cfg", text);

    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    EXPECT_TRUE(warnings().empty()) << "the style reports nothing itself";
    EXPECT_EQ(style->wallpaperTint(), 1.5f);
    // Goes through all slots, so it also covers the colours that the file does not mention.
    for (int32_t slot = 0; slot < Style::ColorCount; ++slot)
        EXPECT_EQ(style->color(static_cast<Style::ColorSlot>(slot)), Style::defaultColors[slot]);
    EXPECT_EQ(style->blinkRate(), Style::DefaultBlinkRate);
    EXPECT_EQ(style->repeatRate(), Style::DefaultRepeatRate);
    EXPECT_EQ(style->wallpaper(), nullptr);
    EXPECT_EQ(style->normalCursor(), nullptr);
    EXPECT_EQ(style->caretCursor(), nullptr);
    EXPECT_EQ(style->waitCursor(), nullptr);
}

TEST_F(DefaultStyleTest, AMalformedFileKeepsWhatWasReadBeforeTheFault)
{
    premakeFonts();
    // The second line never closes its quote. That line counts for nothing, but the colour already
    // read from the first one stays.
    writeText("gui/def_style.cfg",
              "color_panelFace = \"Color(1, 2, 3)\"\n"
              "color_panelLight = \"Color(4, 5, 6)\n");
    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    EXPECT_EQ(style->panelFaceColor().toColor32(), Color32::rgb(1, 2, 3));
    EXPECT_EQ(style->panelLightColor(), Style::defaultColors[Style::PanelLightColor]);
}

TEST_F(DefaultStyleTest, FontsAreMadeInOrderNamedByTheirKeysFromTheImagesNamed)
{
    std::string text;
    // No fonts are made beforehand, so the style has to make all eight from the file. The glyph
    // widths run from 4 to 11, a different one for each font.
    for (int32_t i = 0; i < 8; ++i) {
        const std::string file = "fonts/f" + std::to_string(i) + ".tga";
        writeFontImage(file, 4 + i, 14);
        text += std::string(fontKeys[i]) + " = " + file + "\n";
    }
    writeText("gui/def_style.cfg", text);
    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();

    // Stops the test before fonts()[i] is indexed with too few entries. The count also requires
    // that no font was there before the style was built.
    ASSERT_EQ(fontManager.fonts().size(), 8u);
    // The made order is the order of fontKeys; the glyphs of font i are 4 + i
    // wide, advancing one pixel more, less two for the outlined console font
    // and one for the lite font.
    const struct {
        // Font 2 has glyphs 6 wide, so its advance is 6 + 1 - 2 = 5; font 7 comes to 11 + 1 - 1 =
        // 11. The advances 5 and 11 occur twice each, so the name and path are needed to tell the
        // fonts apart.
        Style::FontSlot slot;
        int32_t advance;
    } expected[] = {
        {Style::NormalFont, 5},   {Style::ConsoleFont, 6}, {Style::ConsoleOutlineFont, 5}, {Style::LargeConsoleFont, 8},
        {Style::TallThinFont, 9}, {Style::LargeFont, 10},  {Style::MediumFont, 11},        {Style::LiteFont, 11},
    };
    for (int32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(fontKeys[i]);
        Font* made = fontManager.fonts()[i];
        EXPECT_EQ(made->name(), WideString(fontKeys[i]));
        EXPECT_EQ(made->imagePath(), WideString::fromUtf8(("fonts/f" + std::to_string(i) + ".tga").c_str()));
        EXPECT_EQ(style->font(expected[i].slot), made);
        EXPECT_EQ(made->getCharSize(u'a').width, expected[i].advance);
        EXPECT_EQ(made->refCount(), 2); // the font manager's and the style's
        EXPECT_EQ(style->findFont(WideString(fontKeys[i])), made);
    }
    // The raw pointer outlives the style because the font manager keeps its own reference; giving
    // up the style takes the count from 2 to 1.
    Font* normal = style->normalFont();
    style = nullptr;
    EXPECT_EQ(normal->refCount(), 1);
}

} // namespace
} // namespace halcyx
