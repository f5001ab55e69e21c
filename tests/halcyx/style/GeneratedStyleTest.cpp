// The default style of the built-in content, as the build generated it: the
// style file sets every key, and the style loads from it without a warning,
// with its fonts, cursors and wallpaper.
#include <gtest/gtest.h>

#include <vector>

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/DefaultStyle.h"
#include "halcyx/text/Dictionary.h"
#include "StyleTestSupport.h"
#include "tests/support/TestPaths.h"

namespace halcyx {
namespace {

using namespace styletest;

class GeneratedStyleTest : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        fileManager.setSearchPath(WideString::fromUtf8((fs::path(KYV_DATA_DIR) / "core").c_str()));
    }
};

TEST_F(GeneratedStyleTest, TheDefaultStyleLoadsFromTheGeneratedContent)
{
    Dictionary entries;
    ASSERT_TRUE(entries.load(WideString(DefaultStyle::FileName)));
    std::vector<WideString> keys;
    entries.getKeys(keys);
    EXPECT_EQ(keys.size(), 32u) << "every key of the style is set";

    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    EXPECT_TRUE(warnings().empty()) << warnings().front();

    ASSERT_EQ(fontManager.fonts().size(), 8u);
    for (int32_t slot = 0; slot < Style::FontCount; ++slot) {
        Font* font = style->font(static_cast<Style::FontSlot>(slot));
        ASSERT_NE(font, nullptr);
        SCOPED_TRACE(font->name().toUtf8());
        EXPECT_EQ(font->imagePath(), entries.get(font->name()));
        EXPECT_GT(font->getCharSize(u'W').width, 0);
        EXPECT_GE(font->getHeight(), 12);
    }
    ASSERT_NE(style->wallpaper(), nullptr);
    for (Cursor* cursor : {style->normalCursor(), style->caretCursor(), style->waitCursor()}) {
        ASSERT_NE(cursor, nullptr);
        Image* image = cursor->image();
        ASSERT_NE(image, nullptr);
        // The hot spot lies on a visible pixel of the picture.
        ASSERT_TRUE((Rect{0, 0, image->width(), image->height()}.contains(cursor->hotSpot())));
        EXPECT_NE(image->getPixel(cursor->hotSpot()).a, 0);
    }

    // A text in the normal font leaves the window text colour on the panel.
    RefPtr<Image32> image = solid(120, 40, Color32::black);
    Region region;
    region.addRect(Rect{0, 0, 120, 40});
    DrawContext context(image.get(), region, Point{0, 0});
    style->drawText(context, nullptr, ColorVector::white, Rect{0, 0, 120, 40}, WideString("Skirmark"),
                    Style::AlignCenter, false);
    int32_t lit = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 120; ++x)
            lit += image->getPixel(Point{x, y}).g > 128;
    EXPECT_GT(lit, 20);
}

} // namespace
} // namespace halcyx
