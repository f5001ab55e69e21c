/*
 * Draws picture-like widgets into a recorder and checks where their images, panels and text land,
 * and when a change asks for a repaint. Each test builds a WindowTestBed, creates widgets on its
 * manager and calls draw directly, so positions are relative to the widget. PanelStyle catches
 * what a widget leaves to its style, and WithImage supplies an image without a file. Where the
 * dirty region is checked, a frame is run first so that earlier changes do not count. Styles made
 * inside a test are taken off again before it ends.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "halcyx/gui/WAnimation.h"
#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WHorizTileWindow.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WProgressBar.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WVertTileWindow.h"
#include "halcyx/image/Image32.h"
#include "tests/halcyx/gui/TextTestKit.h"
#include "tests/support/window/WindowTestBed.h"

using namespace halcyx;
using namespace guitest;
using windowtest::TestStyle;
using windowtest::WindowTestBed;

namespace {

// A style that writes down the panels it is asked for.
class PanelStyle : public TestStyle {
public:
    // Only the request is noted and nothing is painted, so the recorder receives just what the
    // widget draws itself.
    void drawSunkenPanel(DrawContext&, const Rect& rect, bool fill) override { sunken.push_back({rect, fill}); }
    void drawRaisedPanel(DrawContext&, const Rect& rect, bool fill) override { raised.push_back({rect, fill}); }
    void drawText(DrawContext&, Font* font, const ColorVector& colour, const Rect& rect, const WideString& text,
                  int32_t alignment, bool underline) override
    {
        // The text is copied, so the entry stays valid after the widget's own string changes.
        texts.push_back({font, colour, rect, std::u16string(text.begin(), text.end()), alignment, underline});
    }
    struct Panel {
        Rect rect;
        bool fill;
    };
    struct Text {
        Font* font;
        ColorVector colour;
        Rect rect;
        std::u16string text;
        int32_t alignment;
        bool underline;
    };
    std::vector<Panel> sunken, raised;
    std::vector<Text> texts;
};

// Bars and pictures whose image is given in code instead of by name.
template <class Base> class WithImage : public Base {
public:
    // Base is built first from its usual arguments, here with a name that gives no image, and the
    // image is put in afterwards. A size that Base would take from its image is therefore not set,
    // and the tile tests call setSize themselves.
    template <class... Args> WithImage(Image* image, Args&&... args) : Base(std::forward<Args>(args)...)
    {
        // image_ belongs to a base that depends on the template parameter, so the name is found
        // only through this.
        this->image_.reset(image);
    }
};

} // namespace

TEST(ProgressBarTest, FractionFillsTheInnerWidthAndRepaintsOnlyOnChange)
{
    WindowTestBed bed;
    auto* bar = new WProgressBar(&bed.manager(), Rect{10, 10, 114, 30}); // 104 wide
    // Two pixels on each side leave 100 of the 104 to fill. Fractions outside 0 to 1 are limited,
    // a value that is not a number counts as 0, and 0.333 gives 33 whole pixels.
    const std::pair<float, int32_t> cases[] = {
        {0.5f, 50}, {-0.5f, 0}, {1.0f, 100}, {7.0f, 100}, {0.0f, 0}, {NAN, 0}, {0.333f, 33},
    };
    for (const auto& [fraction, filled] : cases) {
        SCOPED_TRACE(fraction);
        bar->setFraction(fraction);
        EXPECT_EQ(bar->filledWidth(), filled);
    }

    // The frame clears the dirty region left by the loop, whose last value filled 33 pixels.
    bed.frames(1);
    bar->setFraction(0.331f); // still 33 pixels
    EXPECT_TRUE(bed.manager().dirtyRegion().isEmpty());
    bar->setFraction(0.5f);
    EXPECT_FALSE(bed.manager().dirtyRegion().isEmpty());

    auto style = makeRef<PanelStyle>();
    bar->setStyle(style.get());
    TextRecorder rec;
    bar->draw(rec);
    ASSERT_EQ(style->sunken.size(), 1u);
    EXPECT_EQ(style->sunken[0].rect, (Rect{0, 0, 104, 20}));
    ASSERT_EQ(style->raised.size(), 1u);
    // The filled part starts 2 in from the left and ends at 2 + 50.
    EXPECT_EQ(style->raised[0].rect, (Rect{2, 2, 52, 18}));
    EXPECT_TRUE(style->raised[0].fill);
    // The local style is declared after the test bed and is released before it, so the bar gets
    // the bed's style back first.
    bar->setStyle(&bed.style());
}

TEST(TileBarTest, CapsAndMiddleSlices)
{
    WindowTestBed bed;
    auto image = makeRef<Image32>(Size{40, 8});
    struct Case {
        int32_t length;
        std::vector<int32_t> xs;     // where each piece is drawn
        std::vector<int32_t> widths; // the source width of each piece
    };
    // Caps of 10 leave a middle slice of 20. At 95 the slice at 70 is drawn whole up to 90, and
    // the end cap at 85 covers its last five pixels, so the cap has to come last. At 45 only 5
    // pixels are left between 30 and the cap at 35, and the slice is cut to that.
    const Case cases[] = {
        {100, {0, 10, 30, 50, 70, 90}, {10, 20, 20, 20, 20, 10}}, // the last middle piece is empty
        {95, {0, 10, 30, 50, 70, 85}, {10, 20, 20, 20, 20, 10}},  // negative: nothing; the cap covers
        {45, {0, 10, 30, 35}, {10, 20, 5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        auto* bar =
            new WithImage<WHorizTileWindow>(image.get(), &bed.manager(), Point{0, 0}, c.length, 10, WideString(""));
        bar->setSize(Point{c.length, 8});
        TextRecorder rec;
        bar->draw(rec);
        ASSERT_EQ(rec.images.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(rec.images[i].at, (Point{c.xs[i], 0})) << i;
            EXPECT_EQ(rec.images[i].source.width(), c.widths[i]) << i;
        }
        bar->close(0);
    }
}

TEST(TileBarTest, ImageNoLongerThanItsCapsOrMissingDrawsWithoutLooping)
{
    WindowTestBed bed;
    auto narrow = makeRef<Image32>(Size{20, 20}); // caps of 10: no middle slice
    auto* h = new WithImage<WHorizTileWindow>(narrow.get(), &bed.manager(), Point{0, 0}, 100, 10, WideString(""));
    h->setSize(Point{100, 20});
    // Two caps of 12 are longer than the 20 pixel image, which leaves a middle of -4. A loop that
    // advanced by this, or by the 0 of the horizontal bar, would not reach the end.
    auto* v = new WithImage<WVertTileWindow>(narrow.get(), &bed.manager(), Point{0, 0}, 100, 12, WideString(""));
    v->setSize(Point{20, 100});
    TextRecorder rec;
    h->draw(rec);
    v->draw(rec);
    ASSERT_EQ(rec.images.size(), 4u); // each: only its two caps
    EXPECT_EQ(rec.images[1].at, (Point{90, 0}));
    // The end cap is placed from the far end: 100 - 12 = 88.
    EXPECT_EQ(rec.images[3].at, (Point{0, 88}));

    // Without an image (a name that cannot be found) nothing is drawn and nothing fails.
    auto* missing = new WHorizTileWindow(&bed.manager(), Point{0, 0}, 100, 10, WideString(""));
    auto* picture = new WPicture(&bed.manager(), Rect{0, 0, 50, 50}, WideString(""));
    auto* animation = new WAnimation(&bed.manager(), Rect{0, 0, 50, 50}, WideString("no/such/file"));
    TextRecorder none;
    missing->draw(none);
    picture->draw(none);
    animation->draw(none);
    EXPECT_TRUE(none.images.empty());
    picture->setImage(WideString(""), true);
    // With no new image there is no size to take over, so the window keeps its own.
    EXPECT_EQ(picture->rect(), (Rect{0, 0, 50, 50}));
    bed.frames(1);
}

TEST(PictureTest, ImageIsCentredEvenWhenLargerThanTheWindow)
{
    WindowTestBed bed;
    auto image = makeRef<Image32>(Size{30, 20});
    auto* big = new WithImage<WPicture>(image.get(), &bed.manager(), Rect{0, 0, 101, 50}, WideString(""));
    auto* small = new WithImage<WPicture>(image.get(), &bed.manager(), Rect{0, 0, 15, 5}, WideString(""));
    TextRecorder rec;
    big->draw(rec);
    small->draw(rec);
    ASSERT_EQ(rec.images.size(), 2u);
    // Half of 101 - 30 = 71 is cut to 35, and half of 50 - 20 is 15.
    EXPECT_EQ(rec.images[0].at, (Point{35, 15}));
    // The differences 15 - 30 and 5 - 20 are both -15; halving cuts towards zero and gives -7, not
    // -8.
    EXPECT_EQ(rec.images[1].at, (Point{-7, -7}));
    EXPECT_TRUE((big->inputFlags() & WWindow::kConsumesMouse) != 0);
}

TEST(BackgroundTest, TilesLineUpWithTheScreenUnlessLocal)
{
    WindowTestBed bed;
    auto tile = makeRef<Image32>(Size{64, 64});
    auto* back = new WBackground(&bed.manager(), Rect{100, 0, 200, 64}, tile.get());
    EXPECT_TRUE(back->isMouseTransparent());
    TextRecorder rec;
    rec.setOrigin(Point{100, 0}); // the window's place on the screen
    back->draw(rec);
    ASSERT_FALSE(rec.images.empty());
    // Tiles start at multiples of 64 on the screen. The window begins at 100, so the tile from
    // screen position 64 starts 36 pixels to its left.
    EXPECT_EQ(rec.images[0].at, (Point{-36, 0}));
    EXPECT_EQ(rec.images[1].at, (Point{28, 0}));
    EXPECT_EQ(rec.images.size(), 3u * 2u); // columns at -36, 28, 92 and rows at 0, 64 (up to the edges)

    // Local tiling ignores the origin and puts the first tile in the window's own corner.
    back->setLocalTiling(true);
    TextRecorder local;
    local.setOrigin(Point{100, 0});
    back->draw(local);
    EXPECT_EQ(local.images[0].at, (Point{0, 0}));

    // Without a tile the window fills itself with the panel colour, and it does not let the mouse
    // through.
    auto* plain = new WBackground(&bed.manager(), Rect{0, 0, 10, 10});
    EXPECT_FALSE(plain->isMouseTransparent());
    EXPECT_EQ(plain->color(), bed.style().panelFaceColor());
    TextRecorder fill;
    plain->draw(fill);
    ASSERT_EQ(fill.rects.size(), 1u);
    EXPECT_EQ(fill.rects[0].r, (Rect{0, 0, 10, 10}));
    EXPECT_TRUE(fill.rects[0].filled);
}

TEST(TextLabelTest, DrawsThroughTheStyleAndLetsTheMouseThrough)
{
    WindowTestBed bed;
    auto style = makeRef<PanelStyle>();
    auto font = makeRef<SizedFont>();
    // The style has to be in place before the label is made, since the label's colour is compared
    // with that style's.
    bed.manager().setStyle(style.get());
    auto* label = new WText(&bed.manager(), Rect{10, 10, 60, 30}, WideString("hello"), font.get(), 2);
    EXPECT_FALSE(label->hitTest(Point{5, 5}));
    EXPECT_TRUE(label->isMouseTransparent());
    EXPECT_EQ(label->color(), style->windowTextColor());
    TextRecorder rec;
    label->draw(rec);
    ASSERT_EQ(style->texts.size(), 1u);
    EXPECT_EQ(style->texts[0].font, font.get());
    EXPECT_EQ(style->texts[0].rect, (Rect{0, 0, 50, 20}));
    EXPECT_EQ(style->texts[0].text, u"hello");
    EXPECT_EQ(style->texts[0].alignment, 2);
    EXPECT_FALSE(style->texts[0].underline);

    bed.frames(1);
    // The alignment is already 2, so setting it again must not ask for a repaint, while the new
    // text below must.
    label->setAlignment(2);
    EXPECT_TRUE(bed.manager().dirtyRegion().isEmpty());
    label->setText(WideString("bye"));
    EXPECT_FALSE(bed.manager().dirtyRegion().isEmpty());
    // The label goes first, then a frame lets the manager finish closing it, and only then is the
    // style changed back. The local style and font are released before the bed.
    label->close(0);
    bed.frames(1);
    bed.manager().setStyle(&bed.style());
}

TEST(PictureTest, ReplacingImages)
{
    WindowTestBed bed;
    auto image = makeRef<Image32>(Size{30, 20});
    auto* picture = new WithImage<WPicture>(image.get(), &bed.manager(), Rect{0, 0, 50, 50}, WideString(""));
    picture->setImage(WideString(""), true); // an empty name removes the picture, the size stays
    EXPECT_EQ(picture->image(), nullptr);
    EXPECT_EQ(picture->rect(), (Rect{0, 0, 50, 50}));

    auto* animation = new WAnimation(&bed.manager(), Rect{0, 0, 50, 50}, WideString(""));
    EXPECT_TRUE(animation->isTransparent());
    animation->setImage(image.get()); // converted: the caller keeps its image
    ASSERT_NE(animation->image(), nullptr);
    EXPECT_EQ(animation->image()->width(), 30);
    // The one reference left is the test's own: the picture gave up its share when its image was
    // removed, and the animation holds a converted copy.
    EXPECT_EQ(image->refCount(), 1);
    ImageZAR* held = animation->image();
    animation->loadFile(WideString("no/such/file")); // unreadable: the old picture stays
    EXPECT_EQ(animation->image(), held);
    // Null does not clear the animation, unlike the empty name given to the picture above.
    animation->setImage(nullptr);
    EXPECT_EQ(animation->image(), held);
    TextRecorder rec;
    animation->draw(rec);
    ASSERT_EQ(rec.images.size(), 1u);
    // The 30 by 20 image is drawn at the corner of the 50 by 50 window, not centred as in
    // WPicture.
    EXPECT_EQ(rec.images[0].at, (Point{0, 0}));
}
