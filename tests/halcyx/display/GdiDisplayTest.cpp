/*
 * Checks the window display that draws through a GDI bitmap: which image class and row pitch it
 * picks from the desktop's layout, which pixels a present copies to the window, and how the 32-bit
 * image moves rectangles within itself. The tests obtain a display from makeDisplay and must set a
 * mode before they use its back buffer. Those that look at the window also activate it, draw a
 * seeded pattern, present or refresh, and read the window back. Because the pattern is a formula
 * of position and seed, the expected colour of a pixel can be worked out without a stored picture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "DisplayTestSupport.h"
#include "halcyx/display/win32/GdiImage.h"
#include "halcyx/display/win32/Win32Display.h"

using namespace halcyx;
using namespace displaytest;

namespace {

class GdiDisplayTest : public DisplayTest {
protected:
    // Forces the GDI step and makes a display without a mode, so callers still have to call
    // setMode. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    RefPtr<Display> makeDisplay()
    {
        forceGdi = true;
        EXPECT_TRUE(displayManager.create());
        RefPtr<Display> display = displayManager.createDisplay(WideString("GDIDisplayDevice"));
        EXPECT_TRUE(display);
        return display;
    }
    // An unchecked downcast, valid for displays that come from makeDisplay.
    static Win32Display& gdi(Display& display) { return static_cast<Win32Display&>(display); }

    // Reads the whole window and checks each pixel: the pattern of `inside`
    // where the predicate holds, of `outside` elsewhere.
    template <class Inside>
    static void expectWindow(Display& display, int32_t insideSeed, int32_t outsideSeed, Inside inside)
    {
        Image& back = *display.getBackBuffer();
        std::vector<uint32_t> shown;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(gdi(display).windowSurface()->readShown(PixelRect{0, 0, back.width(), back.height()}, shown));
        for (int32_t y = 0; y < back.height(); ++y)
            for (int32_t x = 0; x < back.width(); ++x) {
                const int32_t seed = inside(x, y) ? insideSeed : outsideSeed;
                // The window gives 0x00RRGGBB values row by row, so pixel (x, y) is at y * width +
                // x. The expected colour goes through shownOf, since a 16-bit back buffer has
                // already cut the channels.
                ASSERT_EQ(shown[static_cast<size_t>(y) * back.width() + x] & 0xffffffu,
                          shownOf(back, patternColour(x, y, seed)))
                    << x << "," << y;
            }
    }
};

} // namespace

TEST_F(GdiDisplayTest, TheWindowTakesTheDesktopDepthWhateverTheModeAsks)
{
    RefPtr<Display> display = makeDisplay();
    // Listens from before the mode is set, so that the one change event of setMode is counted.
    ChangeCounter changes;
    // Asks for 16 bits on the default desktop and still gets the 32-bit image, with a pitch of
    // 1024 * 4 = 4096 bytes.
    ASSERT_TRUE(display->setMode(1024, 768, 16));
    EXPECT_EQ(changes.count, 1);
    Image* back = display->getBackBuffer();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->className().toUtf8(), "GDIImage32");
    EXPECT_EQ(back->size(), (Size{1024, 768}));
    EXPECT_EQ(back->pitch(), 1024 * 4);
    EXPECT_TRUE(back->format().isArgb32());
    // The bitmap's memory is reachable at all times.
    EXPECT_TRUE(back->pixels());
    EXPECT_TRUE(display->isReady());
    EXPECT_FALSE(display->isFullscreen());
    EXPECT_FALSE(display->isPageFlipped());
    EXPECT_FALSE(display->supportsDisplayCursor());
    EXPECT_EQ(display->name().toUtf8(), "GDI Display");
    std::vector<DisplayMode*> modes;
    display->getModes(modes);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_TRUE(modes[0]->isWindowed());
    EXPECT_EQ(modes[0]->name.toUtf8(), "Windowed");
    EXPECT_EQ(static_cast<Win32WindowDisplay&>(*display).window().mode(), WindowMode::resizableWindow);
}

TEST_F(GdiDisplayTest, ADirtyRectanglePresentShowsOnlyTheDirtyRectanglesLessTheLeftOut)
{
    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display->setMode(800, 600, 0));
    activate(*display);
    Image& back = *display->getBackBuffer();
    drawPattern(back, 1);
    static_cast<Win32WindowDisplay&>(*display).refreshWindow();
    // The predicate is false everywhere, so the whole window is compared with the second seed.
    expectWindow(*display, 1, 1, [](int32_t, int32_t) { return false; });

    // Drawing changes the back buffer alone. The window goes on showing seed 1 until a present,
    // which is how copied pixels are told from untouched ones.
    drawPattern(back, 2);
    Region dirty;
    dirty.addRect(Rect{10, 20, 90, 70});
    dirty.addRect(Rect{750, 500, 860, 700}); // hangs over the edge
    Region leaveOut;
    leaveOut.addRect(Rect{40, 40, 60, 50});
    display->present(dirty, &leaveOut);
    // Edges are half open: (10, 20) is copied and (90, 70) is not. The second rectangle needs no
    // upper bounds, because the comparison stops at 800 by 600, where the present has to cut it.
    // Pixels in the left-out rectangle, such as (40, 40), keep seed 1.
    const auto inDirty = [](int32_t x, int32_t y) {
        const bool first = x >= 10 && x < 90 && y >= 20 && y < 70 && !(x >= 40 && x < 60 && y >= 40 && y < 50);
        return first || (x >= 750 && y >= 500);
    };
    expectWindow(*display, 2, 1, inDirty);

    // The back buffer keeps the picture drawn: its dump matches the pattern formula.
    RefPtr<Image32> expected = makeRef<Image32>(back.size());
    drawPattern(*expected, 2);
    EXPECT_EQ(checksum(back), checksum(*expected));

    // A region to leave out that covers the dirty region copies nothing.
    drawPattern(back, 3);
    // The same region serves as dirty and as left out, so the difference is empty. The window must
    // keep its earlier mix of seeds 2 and 1 although the back buffer now holds seed 3.
    display->present(dirty, &dirty);
    expectWindow(*display, 2, 1, inDirty);
}

TEST_F(GdiDisplayTest, A16BitDesktopGivesRowsAlignedToFourBytesInItsOwnLayout)
{
    for (const platform::PixelLayout& layout : {platform::kLayout555, platform::kLayout565}) {
        SCOPED_TRACE(layout.greenMask);
        // Set before the display is made, so that setMode finds this layout. The 32 bits asked for
        // below have no effect on it.
        displaySystem().desktopLayout = layout;
        RefPtr<Display> display = makeDisplay();
        ASSERT_TRUE(display->setMode(801, 601, 32));
        activate(*display);
        Image& back = *display->getBackBuffer();
        EXPECT_EQ(back.className().toUtf8(), "GDIImage16");
        // Rows are rounded up to whole 32-bit units: 801 * 16 = 12816 bits, plus 31 is 12847,
        // divided by 32 is 401, times 4 is 1604 bytes. The pixels take 1602 of them, and the odd
        // width is there to make the padding appear.
        EXPECT_EQ(back.pitch(), (801 * 16 + 31) / 32 * 4);
        EXPECT_EQ(back.format().greenMask, layout.greenMask);
        drawPattern(back, 5);
        static_cast<Win32WindowDisplay&>(*display).refreshWindow();
        expectWindow(*display, 5, 5, [](int32_t, int32_t) { return false; });
        clearDevices();
    }
}

TEST_F(GdiDisplayTest, ADesktopDepthWithoutABitmapLayoutFailsTheMode)
{
    displaySystem().desktopLayout = platform::PixelLayout{24, 0xff0000, 0xff00, 0xff};
    RefPtr<Display> display = makeDisplay();
    EXPECT_FALSE(display->setMode(640, 480, 0));
    EXPECT_TRUE(reported("CreateDIBSection failed"));
    EXPECT_FALSE(display->isReady());
    // A failed mode must leave no window behind, besides not being ready.
    EXPECT_FALSE(static_cast<Win32WindowDisplay&>(*display).window().hasWindow());
}

// Source and target overlap in all but the last case, so a copy in the wrong row or column order
// would read pixels it had already overwritten. The cases cover the directions in which that can
// happen.
TEST_F(GdiDisplayTest, MovingWithinThe32BitImageCopiesOverlappingRectanglesWhole)
{
    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display->setMode(800, 600, 0));
    Image& back = *display->getBackBuffer();
    struct Case {
        const char* what;
        Point to;
        Rect from;
    };
    const Case cases[] = {
        {"down and right", {13, 17}, {10, 10, 60, 50}},         {"up and left", {4, 3}, {10, 10, 60, 50}},
        {"right on the same row", {20, 10}, {10, 10, 60, 50}},  {"left on the same row", {2, 10}, {10, 10, 60, 50}},
        {"down and left", {5, 30}, {10, 10, 60, 50}},           {"up and right", {30, 2}, {10, 10, 60, 50}},
        {"cut at the far edges", {780, 590}, {10, 10, 60, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawPattern(back, 6);
        back.copyWithin(c.to, &c.from, nullptr);
        // The target is cut to the image. In the last case the 50 by 40 rectangle at (780, 590)
        // would reach (830, 630), so only (780, 590)-(800, 600) changes.
        const Rect moved = Rect{c.to.x, c.to.y, c.to.x + c.from.width(), c.to.y + c.from.height()}.intersected(
            Rect{0, 0, back.width(), back.height()});
        // Checks all pixels near the top left, where the moves take place, and a sample elsewhere.
        // Steps of 37 rows go from 544 to 581, after which each row is read; columns go from 756
        // to 797, then one by one.
        for (int32_t y = 0; y < back.height(); y += (y < 100 || y > 580) ? 1 : 37)
            for (int32_t x = 0; x < back.width(); x += (x < 100 || x > 770) ? 1 : 41) {
                const bool in = moved.contains(Point{x, y});
                // Maps a moved pixel back to where it came from. Moving to (13, 17), the pixel
                // (14, 18) must hold the pattern of (11, 11); outside the target a pixel keeps its
                // own.
                const Point src = in ? Point{c.from.left + x - c.to.x, c.from.top + y - c.to.y} : Point{x, y};
                ASSERT_EQ(rgbAt(back, x, y), stored(back, patternColour(src.x, src.y, 6))) << x << "," << y;
            }
    }
}

TEST_F(GdiDisplayTest, MovingAnEmptyOrReversedRectangleWithinThe32BitImageMovesNothing)
{
    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display->setMode(800, 600, 0));
    Image& back = *display->getBackBuffer();
    struct Case {
        const char* what;
        Point to;
        Rect from;
    };
    // The first two cases have widths that do not fit in int32: INT_MIN - 1 would wrap to INT_MAX,
    // and INT_MIN - INT_MAX to 1, so both could pass for positive sizes. The others are an
    // ordinary reversed rectangle and one whose top equals its bottom.
    const Case cases[] = {
        {"reversed by more than the int32 range", {-1, 0}, {1, 0, INT_MIN, 16}},
        {"reversed at the limits", {0, 0}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
        {"reversed inside the image, moving down", {5, 40}, {60, 50, 10, 10}},
        {"no height", {30, 30}, {10, 10, 60, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Redrawn for each case, so damage done by one cannot show up in the next.
        drawPattern(back, 7);
        back.copyWithin(c.to, &c.from, nullptr);
        for (int32_t y = 0; y < back.height(); y += (y < 60 || y > 590) ? 1 : 23)
            for (int32_t x = 0; x < back.width(); x += (x < 100 || x > 790) ? 1 : 29)
                ASSERT_EQ(rgbAt(back, x, y), stored(back, patternColour(x, y, 7))) << x << "," << y;
    }
}
