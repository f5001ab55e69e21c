/*
 * Presents back surfaces to a window through ScreenOutput and reads the shown picture back to
 * compare it. Most tests draw a pattern chosen by a seed, present all or part of it, and compute
 * the expected colour of each pixel from the same formula, so the seed tells which picture a pixel
 * came from. Frames must match the size and layout the output was opened with. Further tests count
 * the frames really shown, close the output through its window, and try each offered mode in a
 * window and full screen.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/DesktopWindow.h"
#include "platform/ScreenOutput.h"
#include "platform/VideoModes.h"

using namespace platform;

namespace {

constexpr PixelLayout kScreenBlueHigh{32, 0x0000ffu, 0x00ff00u, 0xff0000u};

void discardMessages(DesktopWindow& w)
{
    // Empties the queue, so that messages from creating or exposing a window do not linger into
    // later steps.
    WindowMessage m;
    while (w.nextMessage(m)) {}
}

// A pattern that differs at every pixel and in every channel.
uint32_t patternRgb(int x, int y, int seed)
{
    // Pixel (10, 5) with seed 2 gives red 72, green 31 and blue 37, or 0x481f25. Blue moves by 11
    // from one seed to the next, more than one step of a five-bit channel, so neighbouring seeds
    // still differ in 565 and 555.
    return static_cast<uint32_t>(((x * 7 + seed) & 0xff) << 16 | ((y * 5 + seed * 3) & 0xff) << 8 |
                                 ((x + y + seed * 11) & 0xff));
}

void drawPattern(PixelSurface& s, int seed)
{
    const int bpp = bytesPerPixel(s.layout());
    uint8_t* p = s.lock();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const uint32_t raw = rgbToRaw(patternRgb(x, y, seed), s.layout());
            std::memcpy(p + y * s.pitch() + x * bpp, &raw, bpp);
        }
    s.unlock();
}

// What the screen should show of a pixel drawn with the pattern.
uint32_t shownPattern(const PixelLayout& layout, int x, int y, int seed)
{
    // The trip through the layout drops the bits it cannot hold, as drawing did; the screen is
    // read back with full alpha.
    return 0xff000000u | rawToRgb(rgbToRaw(patternRgb(x, y, seed), layout), layout);
}

bool inside(const PixelRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Opens only the window; each test opens its own output in the layout it needs.
class ScreenOutputTest : public testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    void SetUp() override
    {
        ASSERT_TRUE(window.create("test", kWidth, kHeight, WindowStyle::fixedWindow, false));
        discardMessages(window);
    }
    DesktopWindow window;
};

} // namespace

TEST_F(ScreenOutputTest, RectanglesOfAPatternArePresentedAndTheRestKeepsTheEarlierPicture)
{
    const PixelLayout layouts[] = {kLayout565, kLayout555, kLayout8888, kScreenBlueHigh};
    for (const PixelLayout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << int(layout.bitsPerPixel) << " bits, red " << std::hex << layout.redMask);
        // Declared inside the loop, so each output is gone before the next layout opens one on the
        // same window.
        ScreenOutput out;
        ASSERT_TRUE(out.open(window, kWidth, kHeight, layout));
        auto back = PixelSurface::create(kWidth, kHeight, layout);
        ASSERT_TRUE(back);
        drawPattern(*back, 1);
        ASSERT_TRUE(out.present(*back));

        // A new picture, of which only some rectangles are presented; the
        // second hangs over the frame's edge and is cut.
        drawPattern(*back, 2);
        // The second rectangle is cut to {120, 90, 160, 120}.
        const PixelRect rects[] = {{10, 5, 50, 40}, {120, 90, 400, 300}};
        ASSERT_TRUE(out.presentRects(*back, rects));

        std::vector<uint32_t> shown;
        ASSERT_TRUE(out.readShown(PixelRect{0, 0, kWidth, kHeight}, shown));
        ASSERT_EQ(shown.size(), size_t(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Inside either rectangle the second picture must show, elsewhere the first one.
                // The shown pixels are packed row after row, so they are indexed by width and not
                // by a pitch.
                const int seed = (inside(rects[0], x, y) || inside(rects[1], x, y)) ? 2 : 1;
                ASSERT_EQ(shown[y * kWidth + x], shownPattern(layout, x, y, seed)) << x << "," << y;
            }

        // The back surface still holds its own picture after presenting.
        for (int y = 0; y < kHeight; y += 7)
            for (int x = 0; x < kWidth; x += 3) {
                uint32_t raw = 0;
                std::memcpy(&raw, back->pixels() + y * back->pitch() + x * bytesPerPixel(layout),
                            bytesPerPixel(layout));
                ASSERT_EQ(raw, rgbToRaw(patternRgb(x, y, 2), layout));
            }

        // An empty list shows nothing new.
        drawPattern(*back, 3);
        ASSERT_TRUE(out.presentRects(*back, std::span<const PixelRect>()));
        ASSERT_TRUE(out.readShown(PixelRect{0, 0, 1, 1}, shown));
        // Pixel (0, 0) lies in neither rectangle, so it still comes from the first full frame and
        // not from seed 3.
        EXPECT_EQ(shown[0], shownPattern(layout, 0, 0, 1));
    }
}

TEST_F(ScreenOutputTest, RectanglesThatChangeNothingAreNotShownAgainUntilTheWindowIsExposed)
{
    ScreenOutput out;
    ASSERT_TRUE(out.open(window, kWidth, kHeight, kLayout565));
    auto back = PixelSurface::create(kWidth, kHeight, kLayout565);
    drawPattern(*back, 5);
    ASSERT_TRUE(out.present(*back));
    // Later counts are relative to this one, so it does not matter how many frames opening and the
    // first present took.
    const uint64_t first = out.shownFrames();
    const PixelRect box{100, 90, 155, 110};

    // The same picture painted again in the box: nothing new is shown.
    ASSERT_TRUE(out.presentRects(*back, std::span<const PixelRect>(&box, 1)));
    EXPECT_EQ(out.shownFrames(), first);

    // One pixel of the box changes: it is shown.
    uint8_t* p = back->lock();
    const uint16_t white = 0xffff;
    // Pixel (120, 100) at two bytes a pixel, inside the box.
    std::memcpy(p + 100 * back->pitch() + 120 * 2, &white, 2);
    back->unlock();
    ASSERT_TRUE(out.presentRects(*back, std::span<const PixelRect>(&box, 1)));
    EXPECT_EQ(out.shownFrames(), first + 1);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(out.readShown(PixelRect{120, 100, 121, 101}, shown));
    EXPECT_EQ(shown[0], 0xffffffffu);
    // The changed pixel has been shown by now, so the same box holds nothing new and the count
    // stays.
    ASSERT_TRUE(out.presentRects(*back, std::span<const PixelRect>(&box, 1)));
    EXPECT_EQ(out.shownFrames(), first + 1);

    // An exposed window shows its next frame whole, changed or not.
    window.invalidate();
    discardMessages(window);
    ASSERT_TRUE(out.presentRects(*back, std::span<const PixelRect>(&box, 1)));
    EXPECT_EQ(out.shownFrames(), first + 2);
    ASSERT_TRUE(out.readShown(PixelRect{0, 0, 1, 1}, shown));
    // This pixel is outside the box, yet it must be right after the whole frame was shown again.
    EXPECT_EQ(shown[0], shownPattern(kLayout565, 0, 0, 5));
}

TEST_F(ScreenOutputTest, AScrollInsideTheBackSurfaceIsPresentedAsMoved)
{
    ScreenOutput out;
    ASSERT_TRUE(out.open(window, kWidth, kHeight, kLayout565));
    auto back = PixelSurface::create(kWidth, kHeight, kLayout565);
    drawPattern(*back, 4);
    ASSERT_TRUE(out.present(*back));
    // Scroll the picture 3 right and 2 down, then present the whole frame as one rectangle.
    ASSERT_TRUE(back->blitFrom(*back, PixelRect{0, 0, kWidth, kHeight}, 3, 2));
    const PixelRect all{0, 0, kWidth, kHeight};
    ASSERT_TRUE(out.presentRects(*back, std::span<const PixelRect>(&all, 1)));
    std::vector<uint32_t> shown;
    // Reading starts at (3, 2), where the scroll put pattern pixel (0, 0), so shown[0] is compared
    // with that. Rows are 157 wide here, hence w.
    ASSERT_TRUE(out.readShown(PixelRect{3, 2, kWidth, kHeight}, shown));
    const int w = kWidth - 3;
    for (int y = 0; y < kHeight - 2; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(shown[y * w + x], shownPattern(kLayout565, x, y, 4)) << x << "," << y;
}

TEST_F(ScreenOutputTest, FramesOfAnotherSizeOrLayoutAndClosedOutputsAreRefused)
{
    ScreenOutput out;
    auto frame = PixelSurface::create(kWidth, kHeight, kLayout565);
    // Nothing has been opened yet. The two failed opens that follow do not stop the valid one
    // after them.
    EXPECT_FALSE(out.present(*frame));
    EXPECT_FALSE(out.open(window, 0, kHeight, kLayout565));
    EXPECT_FALSE(out.open(window, kWidth, kHeight, PixelLayout{24, 0xff0000, 0xff00, 0xff}));
    ASSERT_TRUE(out.open(window, kWidth, kHeight, kLayout565));
    // Same depth but other masks, then one column too few: the output neither converts nor scales
    // a frame that does not fit.
    EXPECT_FALSE(out.present(*PixelSurface::create(kWidth, kHeight, kLayout555)));
    EXPECT_FALSE(out.present(*PixelSurface::create(kWidth - 1, kHeight, kLayout565)));
    std::vector<uint32_t> shown;
    EXPECT_FALSE(out.readShown(PixelRect{0, 0, kWidth + 1, 1}, shown));
    // A new output starts black.
    ASSERT_TRUE(out.readShown(PixelRect{0, 0, 2, 2}, shown));
    EXPECT_EQ(shown, std::vector<uint32_t>(4, 0xff000000u));
    // The refusals above leave the output usable.
    EXPECT_TRUE(out.present(*frame));

    // Destroying the window closes the outputs on it.
    window.destroy();
    EXPECT_FALSE(out.isOpen());
    EXPECT_FALSE(out.present(*frame));
}

TEST(ScreenOutput, EveryOfferedModeCanBeSetWindowedAndFullScreen)
{
    for (const VideoMode& mode : offeredVideoModes()) {
        for (WindowStyle style : {WindowStyle::resizableWindow, WindowStyle::fullscreen}) {
            SCOPED_TRACE(testing::Message() << mode.width << "x" << mode.height << "x" << int(mode.layout.bitsPerPixel)
                                            << (style == WindowStyle::fullscreen ? " full screen" : " windowed"));
            DesktopWindow w;
            // Each round has its own window, and the output declared after it is destroyed first.
            ASSERT_TRUE(w.create("mode", mode.width, mode.height, style, true));
            ScreenOutput out;
            ASSERT_TRUE(out.open(w, mode.width, mode.height, mode.layout));
            auto back = PixelSurface::create(mode.width, mode.height, mode.layout);
            ASSERT_TRUE(back);
            back->fill(nullptr, rgbToRaw(0x3060c0, mode.layout));
            ASSERT_TRUE(out.present(*back));

            int32_t ow = 0, oh = 0;
            ASSERT_TRUE(out.outputSize(ow, oh));
            // Only a window must have exactly the mode's size; full screen may be as large as the
            // screen.
            if (style != WindowStyle::fullscreen) {
                EXPECT_EQ(ow, mode.width);
                EXPECT_EQ(oh, mode.height);
            }
            // The picture covers the middle of the window and, unless a screen
            // of another shape adds bars, its corners (the offscreen screen is 4:3).
            const uint32_t want = 0xff000000u | rawToRgb(rgbToRaw(0x3060c0, mode.layout), mode.layout);
            std::vector<uint32_t> shown;
            std::vector<std::pair<int, int>> points = {{ow / 2, oh / 2}};
            // Compares the two shapes by cross-multiplying, which needs no division: 1024x768
            // output for an 800x600 mode gives 1024 * 600 = 800 * 768 = 614400, so the corners are
            // checked too. 64 bits keep the products from overflowing.
            if (int64_t(ow) * mode.height == int64_t(oh) * mode.width)
                points.insert(points.end(), {{0, 0}, {ow - 1, oh - 1}});
            for (auto [x, y] : points) {
                // The points are in output pixels, not in mode pixels, as the two sizes can differ
                // in full screen.
                ASSERT_TRUE(out.readShown(PixelRect{x, y, x + 1, y + 1}, shown));
                EXPECT_EQ(shown[0], want) << x << "," << y;
            }
            discardMessages(w);
        }
    }
}
