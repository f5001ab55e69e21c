// The grapher: its plots repeat after a replot, its region follows drags and
// the rectangles of "test.txt", and its zoom scales the plot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/window/WindowEvent.h"
#include "main_menu/WGrapher.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;
using kyv::WGrapher;

// Gives each test a scratch folder as the only search path, so "test.txt" exists only when the
// test has written it.
class GrapherTest : public ::testing::Test {
protected:
    GrapherTest()
    {
        bed.manager().setStyle(style.get());
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        folder = halcyx::test::scratchFolder();
        fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
    }
    ~GrapherTest() override { fileManager.setSearchPath(WideString()); }

    WGrapher* open() { return new WGrapher(&bed.manager(), Rect{0, 0, 800, 600}); }

    // Paints frames of the grapher into a screen image; the canvas's pixels after them.
    static std::vector<uint8_t> plotFrames(WGrapher& grapher, int32_t frames)
    {
        // The context's region covers the whole screen, so clipping cuts nothing off. Each draw
        // carries the plot further; with 0 frames the canvas is just read as it stands.
        RefPtr<Image32> screen = makeRef<Image32>(Size{800, 600});
        Region all;
        all.addRect(Rect{0, 0, 800, 600});
        DrawContext context(screen.get(), all, Point{0, 0});
        for (int32_t i = 0; i < frames; ++i)
            grapher.draw(context);
        // Pixels are copied row by row, four bytes each, so nothing depends on how the rows lie in
        // memory.
        Image32& canvas = *grapher.canvas();
        std::vector<uint8_t> pixels;
        for (int32_t y = 0; y < canvas.height(); ++y)
            pixels.insert(pixels.end(), canvas.row(y), canvas.row(y) + canvas.width() * 4);
        return pixels;
    }

    static std::vector<Rect> rects(const Region& region) { return {region.begin(), region.end()}; }

    // Declared before the bed so that it is destroyed after it: the window manager is given only a
    // raw pointer to the style.
    RefPtr<TestStyle> style = makeRef<TestStyle>();
    WindowTestBed bed;
    std::filesystem::path folder;
};

TEST_F(GrapherTest, TwoReplotsOfARandomSourceGiveTheSamePicture)
{
    WGrapher* grapher = open();
    grapher->nextSource(WindowEvent(grapher));   // "Random::unit()"
    grapher->nextPlotMode(WindowEvent(grapher)); // x and y both from the source
    ASSERT_EQ(grapher->source(), 1);
    // Taken after the source and mode are chosen but before any frame, this is the canvas with its
    // fixed drawing and no points.
    const std::vector<uint8_t> blank = plotFrames(*grapher, 0);
    const std::vector<uint8_t> first = plotFrames(*grapher, 5);
    EXPECT_NE(first, blank) << "points were plotted";

    grapher->replot();
    EXPECT_EQ(plotFrames(*grapher, 0), blank) << "a replot clears the canvas";
    EXPECT_EQ(plotFrames(*grapher, 5), first);

    // Four steps lead from source 1 back to source 1. The same picture afterwards shows that
    // choosing a source also starts the plot and its random numbers afresh.
    grapher->nextSource(WindowEvent(grapher)); // "Random32::unit()": another picture
    grapher->nextSource(WindowEvent(grapher));
    grapher->nextSource(WindowEvent(grapher));
    grapher->nextSource(WindowEvent(grapher));
    ASSERT_EQ(grapher->source(), 1) << "after the last source comes the first";
    EXPECT_EQ(plotFrames(*grapher, 5), first);
}

TEST_F(GrapherTest, TheStartingPlotIsTheDiagonalWhitenedCyanNearTheMiddleAndWhiteFarOut)
{
    WGrapher* grapher = open();
    // With the mapping below, t = 0.5 lands at (500, 200), t = -1 at (200, 500) and t = 1.25 at
    // (650, 50). Their distances from 0.5 are 0, 1.5 and 0.75, so only the first keeps the cyan
    // tint.
    plotFrames(*grapher, 1); // t from -2 to 3: the whole width
    // Near each point the sweep passes (x = 200 t + 400, y = 300 - 200 t).
    auto colourNear = [&](Point p, Color32 wanted) {
        // The sweep moves in steps and may miss an exact pixel, so the neighbours one pixel around
        // it count too.
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (grapher->canvas()->getPixel(Point{p.x + dx, p.y + dy}) == wanted)
                    return true;
        return false;
    };
    const Color32 whitenedCyan = Color32::rgb(191, 255, 255); // |Y - 0.5| small
    const Color32 white = Color32::rgb(255, 255, 255);        // |Y - 0.5| > 0.5
    EXPECT_TRUE(colourNear(Point{500, 200}, whitenedCyan)) << "t = 0.5, upper right of the origin";
    EXPECT_TRUE(colourNear(Point{200, 500}, white)) << "t = -1, lower left";
    EXPECT_TRUE(colourNear(Point{650, 50}, white)) << "t = 1.25";
    EXPECT_FALSE(colourNear(Point{200, 100}, whitenedCyan)) << "nothing off the diagonal";
}

TEST_F(GrapherTest, ZoomScalesTheUnitSquareAndZoomOutUndoesIt)
{
    WGrapher* grapher = open();
    const Color32 cyan = Color32::rgb(0, 255, 255);
    EXPECT_EQ(grapher->canvas()->getPixel(Point{200, 150}), cyan) << "unit square corner at scale 200";
    // One step multiplies the scale by 1.5, from 200 to 300. The square's left side lies one unit
    // left of x = 400, so it moves from column 200 to column 100.
    grapher->zoomIn(WindowEvent(grapher));
    EXPECT_FLOAT_EQ(grapher->scaleX(), 300.0f);
    EXPECT_EQ(grapher->canvas()->getPixel(Point{100, 200}), cyan) << "600 pixels wide";
    EXPECT_NE(grapher->canvas()->getPixel(Point{200, 150}), cyan);
    grapher->zoomOut(WindowEvent(grapher));
    // The scale goes through float arithmetic both ways, hence the tolerance. The y scale is
    // negative because image rows count downwards.
    EXPECT_NEAR(grapher->scaleX(), 200.0f, 0.001f);
    EXPECT_NEAR(grapher->scaleY(), -200.0f, 0.001f);
}

TEST_F(GrapherTest, DragsOnTheEightPixelGridAddToTheRegionAndWithAltCutFromIt)
{
    WGrapher* grapher = open();
    auto drag = [&](Point from, Point to, KeyModifiers modifiers) {
        grapher->onMousePress(from, 1, modifiers);
        grapher->onMouseRelease(to, 1, modifiers);
    };
    // Both corners round down to multiples of 8: (13, 21) becomes (8, 16) and (70, 40) becomes
    // (64, 40).
    drag(Point{13, 21}, Point{70, 40}, 0);
    EXPECT_EQ(rects(grapher->region()), (std::vector<Rect>{Rect{8, 16, 64, 40}}));
    EXPECT_FALSE(grapher->hasCapture());

    // The first drag runs backwards, from (64, 40) to (8, 16). In the second both ends round to
    // (96, 96), which leaves no area.
    for (auto [from, to] : {std::pair{Point{70, 40}, Point{13, 21}}, std::pair{Point{97, 97}, Point{103, 102}}}) {
        drag(from, to, 0);
        EXPECT_EQ(grapher->region().count(), 1u) << "an empty rectangle changes nothing";
    }
    grapher->onMousePress(Point{200, 200}, 2, 0);
    grapher->onMouseRelease(Point{300, 300}, 2, 0);
    EXPECT_EQ(grapher->region().count(), 1u) << "only the left button drags";

    // The same drag as the first, now with Alt, covers exactly the rectangle that was added, so
    // nothing remains.
    drag(Point{13, 21}, Point{70, 40}, kModAlt);
    EXPECT_TRUE(grapher->region().isEmpty());
}

TEST_F(GrapherTest, TheSpaceBarAddsTheRectanglesOfTestTxtUpToTheFirstMalformedRecord)
{
    const uint8_t space = 32;
    {
        WGrapher* grapher = open();
        EXPECT_TRUE(grapher->onKeyPress(space, ' ', 0));
        EXPECT_TRUE(grapher->region().isEmpty()) << "no test.txt: nothing";
        grapher->close(0);
    }
    halcyx::test::writeBytes(folder / "test.txt", "Rect( 1000, 1000, 1100, 1050 )");
    {
        WGrapher* grapher = open();
        // The rectangle is moved to start at the origin: 1100 - 1000 = 100 wide and 1050 - 1000 =
        // 50 high. Further presses neither move it nor add a second one.
        for (int i = 0; i < 3; ++i) {
            grapher->onKeyPress(space, ' ', 0);
            EXPECT_EQ(rects(grapher->region()), (std::vector<Rect>{Rect{0, 0, 100, 50}}));
        }
        grapher->close(0);
    }
    // The second record has three numbers instead of four. Reading stops there, so the well-formed
    // third record is not taken either.
    halcyx::test::writeBytes(folder / "test.txt", "Rect(1,2,3,4)\n Rect ( 5, 6, 7 )\nRect(8,9,10,11)");
    WGrapher* grapher = open();
    EXPECT_EQ(grapher->testRects(), (std::vector<Rect>{Rect{1, 2, 3, 4}}));
}

} // namespace
