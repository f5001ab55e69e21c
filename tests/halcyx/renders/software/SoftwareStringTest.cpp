// The software render's string drawing: a label in the text style's normal
// font, through the draw context's origin and region.
#include <gtest/gtest.h>

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "tests/halcyx/font/FontStrip.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace halcyx {
namespace {

// A text style whose normal font is the strip font.
class StripStyle : public Style {
public:
    explicit StripStyle(RefPtr<Font> font) { fonts_[NormalFont] = font; }
    WideString name() const override { return WideString("strip"); }
};

TEST(SoftwareString, AStringIsDrawnInTheTextStylesFont)
{
    RefPtr<fixture::MemoryDisplay> held = makeRef<fixture::MemoryDisplay>(64, 48);
    fixture::MemoryDisplay& display = *held;
    RefPtr<SoftwareRender> render = makeRef<SoftwareRender>(held.get(), nullptr);
    const Color32 background = Color32::rgb(0, 0, 0);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            display.image().setPixel(Point{x, y}, background);
    const auto changed = [&] {
        int32_t n = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                Color32 c = display.image().getPixel(Point{x, y});
                c.a = 255;
                n += c == background ? 0 : 1;
            }
        return n;
    };
    RefPtr<AntiFont> font = test::makeStripFont({3, 2}, 12);
    StripStyle style{RefPtr<Font>(font.get())};
    Region whole;
    whole.addRect(Rect{0, 0, 40, 20});
    DrawContext context(&display.image(), whole, Point{10, 10});
    render->drawString(context, &style, WideString("!"), Point{1, 0}, ColorVector(0.0f, 0.0f, 1.0f));
    Color32 c = display.image().getPixel(Point{11, 11});
    c.a = 255;
    EXPECT_EQ(c, Color32::blue) << "drawn at the point, moved by the context's origin";
    const int32_t drawn = changed();
    EXPECT_GT(drawn, 0);
    // Without a style nothing is drawn.
    render->drawString(context, nullptr, WideString("!"), Point{20, 0}, ColorVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(changed(), drawn);
}

} // namespace
} // namespace halcyx
