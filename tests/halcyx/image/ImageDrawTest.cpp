/*
 * Checks line, rectangle, ellipse and polygon drawing against small pixel patterns worked out by
 * hand. The drawing tests start from an image with known contents, draw into it and read the
 * result back as a list of points, as rows of '#' and '.', or as raw stored bytes. Rectangles are
 * half-open, so their right and bottom coordinates lie outside, and many expected edges follow
 * from that. Where warnings matter, a ReportCapture must be alive before the drawing call, because
 * its static functions are asked afterwards what was reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "halcyx/image/Image16.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"
#include "ImagingTestSupport.h"
#include "tests/halcyx/image/TestPixelFormats.h"

using namespace halcyx;
using imaging_test::at;
using imaging_test::fill;
using imaging_test::filled32;
using imaging_test::picture;
using imaging_test::ReportCapture;

namespace {

using imagetest::k565;
// The fourth argument is alpha, so this is black with alpha 0. A format without alpha cannot give
// that back, which is why the 24-bit checks compare with Color32::black instead.
const Color32 kBackground = Color32::rgb(0, 0, 0, 0);

// The pixels that differ from the background, row by row.
std::vector<Point> drawnPixels(Image& image)
{
    // Rows are the outer loop, so the points come out ordered by y and then x. That must stay the
    // same order as in sorted(), or equal sets of pixels would compare as different.
    std::vector<Point> points;
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            if (!(at(image, x, y) == kBackground)) {
                points.push_back(Point{x, y});
            }
        }
    }
    return points;
}

// Takes the list by value and sorts that copy, so a const expectation can be passed and its points
// may be written in any order.
std::vector<Point> sorted(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return points;
}

// Turns points into text such as "(2,5)(3,5)", so that a failed comparison shows both lists in
// readable form. No points give an empty string, which is what a line wholly outside the image
// must match.
std::string describe(const std::vector<Point>& points)
{
    std::string s;
    for (Point p : points) {
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return s;
}

// Reads the stored pixel without unpacking it, so a test sees the exact packed bits. The low byte
// comes first: bytes 0x00 0xF8 give 0xF800. The caller must pass a 16-bit image and a point inside
// it, as nothing is checked here.
uint16_t raw16(Image& image, int32_t x, int32_t y)
{
    const uint8_t* p = image.row(y) + 2 * x;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

// Lines -------------------------------------------------------------------------

TEST(ImageLine, DrawsTheExpectedPixels)
{
    // With this clip, the line from (-10,-10) to (10,10) is first cut to (0,0)-(4,4). Its five
    // pixels then step y by 4/5: 0, 0.8, 1.6, 2.4, 3.2, cut to 0, 0, 1, 2, 3. The drawn pixels
    // therefore leave the exact diagonal after the first one.
    const Rect fiveByFive{0, 0, 5, 5};
    // Sloped lines include both ends of the longer axis and divide the other span by the pixel
    // count. From (0,0) to (4,2) there are 5 pixels, so y grows by 2/5: 0, 0.4, 0.8, 1.2, 1.6, cut
    // to 0, 0, 0, 1, 1. Horizontal and vertical lines drop the end with the larger coordinate,
    // even when it is given first, as in the vertical case. A single point is still drawn.
    struct Case {
        const char* what;
        Point from, to;
        const Rect* clip;
        std::vector<Point> expect;
    } cases[] = {
        {"horizontal leaves out its far end",
         {2, 5},
         {9, 5},
         nullptr,
         {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}},
        {"vertical leaves out its lower end", {4, 6}, {4, 1}, nullptr, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"single point", {3, 3}, {3, 3}, nullptr, {{3, 3}}},
        {"shallow: step divides by the pixel count", {0, 0}, {4, 2}, nullptr, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {"ends given in reverse", {4, 2}, {0, 0}, nullptr, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {"steep: minor axis stays one short", {1, 0}, {2, 4}, nullptr, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {"diagonal cut by the clip", {-10, -10}, {10, 10}, &fiveByFive, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}}},
        {"entirely outside", {-10, 3}, {-1, 8}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = filled32(12, 12, kBackground);
        drawLine(*image, c.from, c.to, Color32::red, c.clip);
        const auto drawn = drawnPixels(*image);
        EXPECT_EQ(describe(drawn), describe(sorted(c.expect)));
    }
}

TEST(ImageLine, IsAlwaysOpaque)
{
    auto image = filled32(4, 4, kBackground);
    // The colour has alpha 0 and must still be stored with alpha 255. A sloped and a horizontal
    // line are both tried, because they treat their ends differently.
    drawLine(*image, Point{0, 0}, Point{3, 2}, Color32::rgb(10, 20, 30, 0), nullptr);
    drawLine(*image, Point{0, 3}, Point{3, 3}, Color32::rgb(10, 20, 30, 0), nullptr);
    EXPECT_EQ(at(*image, 0, 0), Color32::rgb(10, 20, 30, 255));
    EXPECT_EQ(at(*image, 1, 3), Color32::rgb(10, 20, 30, 255));
}

TEST(ImageLine, ClipSegment)
{
    // The largest coordinate inside these bounds is 4, so clipped ends stop at 4 and not at 5.
    const Rect bounds{0, 0, 5, 5};
    struct Case {
        const char* what;
        // The Rect is used as two end points here, left/top to right/bottom, not as an area. Both
        // ends count as part of the segment, and a segment that misses the bounds gives four
        // zeros. Leaving through the right edge: from (1,1) to (9,3), x = 4 is reached at y = 1 +
        // 3 * 2 / 8 = 1.75, cut to 1.
        Rect segment;
        Rect expect;
    } cases[] = {
        {"inside", {1, 1, 3, 4}, {1, 1, 3, 4}},
        {"diagonal through two corners", {-10, -10, 10, 10}, {0, 0, 4, 4}},
        {"both ends left", {-5, -5, -1, 3}, {0, 0, 0, 0}},
        {"both ends below", {0, 5, 4, 9}, {0, 0, 0, 0}},
        {"passes the corner outside", {-5, 3, 3, -5}, {0, 0, 0, 0}},
        {"vertical through", {2, -3, 2, 9}, {2, 0, 2, 4}},
        {"leaves through the right edge", {1, 1, 9, 3}, {1, 1, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(clipSegment(c.segment, bounds), c.expect);
    }
}

TEST(ImageLine, SpansBeyondTheInt32RangeClipWithoutOverflow)
{
    // Both spans are near 2^32: their product needs more than 64 bits.
    EXPECT_EQ(clipSegment(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX - 3}, Rect{0, 0, 16, 16}), (Rect{1, 0, 15, 13}));
    // Equal spans on both axes keep x and y equal all the way, so the cut must hit both corners
    // exactly.
    EXPECT_EQ(clipSegment(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Rect{0, 0, 16, 16}), (Rect{0, 0, 15, 15}));
    // Here x falls while y rises. The exact line meets y = 0 at an x just above 0, but the
    // distance from the start, 2147483646.99..., is cut to 2147483646, and INT_MAX minus that is
    // 1.
    EXPECT_EQ(clipSegment(Rect{INT_MAX, INT_MIN, INT_MIN + 2, INT_MAX}, Rect{0, 0, 16, 16}), (Rect{1, 0, 0, 1}));

    auto image = filled32(16, 16, kBackground);
    // The same segment as in the first check above, now drawn. It is cut to (1,0)-(15,13), which
    // is 15 pixels with y growing by 13/15, so the last y is 14 * 13 / 15 = 12.13, cut to 12.
    drawLine(*image, Point{INT_MIN, INT_MIN}, Point{INT_MAX, INT_MAX - 3}, Color32::red, nullptr);
    const auto drawn = drawnPixels(*image);
    ASSERT_EQ(drawn.size(), 15u);
    EXPECT_EQ(drawn.front(), (Point{1, 0}));
    EXPECT_EQ(drawn.back(), (Point{15, 12}));
}

// Rectangles --------------------------------------------------------------------

TEST(ImageRect, ZarImagesAreNotDrawnIntoAndStaySilent)
{
    auto source = filled32(6, 5, Color32::rgb(40, 80, 120));
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(source.get(), 0);
    // The encoded runs and one decoded pixel are saved before drawing, so a change in either form
    // would show.
    const std::vector<uint8_t> runs = zar->runData();
    const Color32 pixel = at(*zar, 2, 2);
    // The capture needs a name: an unnamed temporary would be gone at the end of this statement,
    // before the first drawing call.
    ReportCapture warnings;
    drawRect(*zar, Rect{0, 0, 6, 5}, Color32::white, true, nullptr);
    drawRect(*zar, Rect{0, 0, 6, 5}, Color32::rgb(1, 2, 3, 100), true, nullptr);
    drawRect(*zar, Rect{1, 1, 5, 4}, Color32::white, false, nullptr);
    // A sloped, a horizontal and a vertical line are tried, since each may reach the image by a
    // different route.
    drawLine(*zar, Point{0, 0}, Point{5, 4}, Color32::white, nullptr);
    drawLine(*zar, Point{0, 2}, Point{6, 2}, Color32::white, nullptr);
    drawLine(*zar, Point{1, 0}, Point{1, 5}, Color32::white, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ReportCapture::lines().empty()) << ReportCapture::lines().front();
    EXPECT_EQ(zar->runData(), runs);
    EXPECT_EQ(at(*zar, 2, 2), pixel);
}

TEST(ImageRect, OutlinesAndFills)
{
    // A clip of four zeros is an empty area and lets nothing through. Only a null clip means that
    // there is no clip.
    const Rect zeros{0, 0, 0, 0};
    const Rect clip{0, 0, 3, 2};
    struct Case {
        const char* what;
        Rect rect;
        bool filled;
        const Rect* clip;
        // One string per row, with '#' where the pixel differs from the background. For the
        // outline {2,-1,9,2}, the top side at y = -1 and the right side at x = 8 fall outside the
        // image, so only the left side at x = 2 and the bottom side at y = 1 remain.
        std::vector<std::string> expect;
    } cases[] = {
        {"outline of one pixel", {0, 0, 1, 1}, false, nullptr, {"#....", ".....", "....."}},
        {"outline of two by two", {0, 0, 2, 2}, false, nullptr, {"##...", "##...", "....."}},
        {"outline", {1, 0, 5, 3}, false, nullptr, {".####", ".#..#", ".####"}},
        {"outline partly outside", {2, -1, 9, 2}, false, nullptr, {"..#..", "..###", "....."}},
        {"filled", {1, 1, 3, 9}, true, nullptr, {".....", ".##..", ".##.."}},
        {"filled across a row", {-2, 1, 7, 2}, true, nullptr, {".....", "#####", "....."}},
        {"filled and clipped", {1, 1, 4, 3}, true, &clip, {".....", ".##..", "....."}},
        {"clip of four zeros", {0, 0, 5, 3}, true, &zeros, {".....", ".....", "....."}},
        {"rectangle of four zeros", {0, 0, 0, 0}, true, nullptr, {".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the direct 32-bit fill and the general path.
        auto image32 = filled32(5, 3, kBackground);
        drawRect(*image32, c.rect, Color32::white, c.filled, c.clip);
        EXPECT_EQ(picture(*image32, kBackground), c.expect);

        ReportCapture warnings;
        auto image24 = makeRef<Image24>(Size{5, 3});
        // The image is filled first so that the comparison does not depend on what a new image
        // contains.
        fill(*image24, Color32::black);
        drawRect(*image24, c.rect, Color32::white, c.filled, c.clip);
        EXPECT_EQ(picture(*image24, Color32::black), c.expect);
    }
}

TEST(ImageRect, AlphaBlendsAndGeneralFillWarns)
{
    // Alpha 0 still darkens white a little.
    auto image = filled32(2, 1, Color32::white);
    // The results fit (old * (255 - alpha) + new * alpha) >> 8 for each channel. With alpha 0,
    // white gives 255 * 255 >> 8 = 254. With green at alpha 128, red gives 255 * 127 >> 8 = 126
    // and green gives (255 * 127 + 255 * 128) >> 8 = 254. The stored alpha is 255 in both cases.
    drawRect(*image, Rect{0, 0, 1, 1}, Color32::rgb(0, 0, 0, 0), true, nullptr);
    EXPECT_EQ(at(*image, 0, 0), Color32::rgb(254, 254, 254, 255));
    drawRect(*image, Rect{1, 0, 2, 1}, Color32::rgb(0, 255, 0, 128), true, nullptr);
    EXPECT_EQ(at(*image, 1, 0), Color32::rgb(126, 254, 126, 255));

    // 16 bits: opaque fills store the packed value; blends unpack and pack.
    auto image16 = makeRef<Image16>(k565, Size{2, 1});
    drawRect(*image16, Rect{0, 0, 2, 1}, Color32::rgb(255, 0, 0), true, nullptr);
    EXPECT_EQ(raw16(*image16, 1, 0), 0xF800);
    // Back to black, so the blend below starts from a known value. Red at alpha 128 becomes 255 *
    // 128 >> 8 = 127, which packs to 127 >> 3 = 15 and 15 << 11 = 0x7800.
    drawRect(*image16, Rect{0, 0, 2, 1}, Color32::black, true, nullptr);
    drawRect(*image16, Rect{1, 0, 2, 1}, Color32::rgb(255, 0, 0, 128), true, nullptr);
    EXPECT_EQ(raw16(*image16, 1, 0), 0x7800);

    ReportCapture warnings;
    auto grey = makeRef<Image8Gray>(Size{4, 4});
    fill(*grey, Color32::black);
    drawRect(*grey, Rect{0, 0, 4, 4}, Color32::white, true, nullptr);
    EXPECT_EQ(grey->row(3)[3], 255);
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized rect()"), 1);
    // A blended fill does not report, so the count stays at 1. It needs the white left by the fill
    // before it: 255 * 127 >> 8 = 126.
    drawRect(*grey, Rect{0, 0, 4, 4}, Color32::rgb(0, 0, 0, 128), true, nullptr);
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized rect()"), 1);
    EXPECT_EQ(grey->row(2)[2], 126);
    // An opaque outline is four separate fills, one for each side, so the count grows by 4, from 1
    // to 5.
    drawRect(*grey, Rect{0, 0, 4, 4}, Color32::white, false, nullptr);
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized rect()"), 5);
    // A 32-bit image has its own fill and must not add to the count.
    drawRect(*image, Rect{0, 0, 2, 1}, Color32::white, true, nullptr);
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized rect()"), 5);
}

// Ellipses ----------------------------------------------------------------------

TEST(ImageEllipse, FilledEllipseStaysInsideAndIsSymmetric)
{
    for (bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled" : "outline");
        auto image = filled32(12, 12, kBackground);
        drawEllipse(*image, Rect{0, 0, 10, 10}, Color32::white, filled, nullptr);
        const auto rows = picture(*image, kBackground);
        for (int32_t y = 0; y < 12; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                const bool set = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
                // The rectangle ends at 10, so columns and rows 10 and 11 must stay empty. Inside
                // it, the mirror of x is 9 - x and the mirror of y is 9 - y.
                if (x >= 10 || y >= 10) {
                    EXPECT_FALSE(set) << x << "," << y;
                } else {
                    // Filled spans are horizontal lines, which leave out their right end.
                    if (!filled) {
                        EXPECT_EQ(set, rows[static_cast<size_t>(y)][static_cast<size_t>(9 - x)] == '#')
                            << x << "," << y;
                    }
                    EXPECT_EQ(set, rows[static_cast<size_t>(9 - y)][static_cast<size_t>(x)] == '#') << x << "," << y;
                }
            }
        }
        // It touches all four sides but not the corners.
        EXPECT_NE(rows[0].substr(0, 10), "..........");
        EXPECT_EQ(rows[5][0], '#');
        EXPECT_EQ(rows[0][0], '.');
        EXPECT_EQ(rows[5][5], filled ? '#' : '.');
    }
}

TEST(ImageEllipse, RoundRectangles)
{
    // Radii limited to half the size: the odd sides get their centre pixels.
    auto small = filled32(3, 3, kBackground);
    // Half of a side of 3 is less than the radius of 5 asked for, so the radii shrink until the
    // four corners form a ring around the centre pixel.
    drawRoundRect(*small, Rect{0, 0, 3, 3}, Point{5, 5}, Color32::white, false, nullptr, false);
    EXPECT_EQ(picture(*small, kBackground), (std::vector<std::string>{"###", "#.#", "###"}));

    auto sides = filled32(12, 8, kBackground);
    // The last argument chooses between the whole outline (false) and the four corner arcs alone
    // (true). With radii 3 and 2, columns 4 to 7 and row 4 belong to the straight sides, so they
    // tell the two pictures apart.
    drawRoundRect(*sides, Rect{0, 0, 12, 8}, Point{3, 2}, Color32::white, false, nullptr, false);
    auto corners = filled32(12, 8, kBackground);
    drawRoundRect(*corners, Rect{0, 0, 12, 8}, Point{3, 2}, Color32::white, false, nullptr, true);
    const auto withSides = picture(*sides, kBackground);
    const auto onlyCorners = picture(*corners, kBackground);
    EXPECT_EQ(withSides[0].substr(4, 4), "####");
    EXPECT_EQ(withSides[7].substr(4, 4), "####");
    EXPECT_EQ(withSides[4][0], '#');
    EXPECT_EQ(withSides[4][11], '#');
    EXPECT_EQ(onlyCorners[0].substr(4, 4), "....");
    EXPECT_EQ(onlyCorners[4][0], '.');
    // The corners themselves are the same.
    EXPECT_EQ(onlyCorners[1].substr(0, 3), withSides[1].substr(0, 3));
    EXPECT_EQ(onlyCorners[0][0], '.');

    auto box = filled32(12, 8, kBackground);
    drawRoundRect(*box, Rect{0, 0, 12, 8}, Point{3, 2}, Color32::white, true, nullptr, false);
    const auto filledBox = picture(*box, kBackground);
    // Unlike the filled ellipse, the filled box reaches its last column, so row 4 is complete.
    EXPECT_EQ(filledBox[4], "############");
    EXPECT_EQ(filledBox[0][0], '.');
    EXPECT_EQ(filledBox[0][5], '#');

    // A clip keeps every part of it inside.
    const Rect clip{1, 0, 5, 3};
    auto clipped = filled32(12, 8, kBackground);
    drawRoundRect(*clipped, Rect{0, 0, 12, 8}, Point{3, 2}, Color32::white, false, &clip, false);
    for (Point p : drawnPixels(*clipped)) {
        EXPECT_TRUE(clip.contains(p)) << p.x << "," << p.y;
    }
    EXPECT_NE(at(*clipped, 1, 0), kBackground);
    EXPECT_NE(at(*clipped, 4, 0), kBackground);
    EXPECT_EQ(at(*clipped, 0, 1), kBackground);
    // Without the clip this pixel is drawn. That proves the check before it tests the clip and not
    // a pixel that would be empty anyway.
    EXPECT_NE(at(*sides, 0, 1), kBackground);
}

// Polygons ----------------------------------------------------------------------

TEST(ImagePolygon, FillsClockwiseConvexPolygons)
{
    // Clockwise as seen on screen, with y growing downwards. Row y is filled from x = 0 to x = y,
    // and row 10, where the lower side lies, stays empty.
    const std::vector<Point> triangle{{0, 0}, {10, 10}, {0, 10}};
    auto image = filled32(12, 12, kBackground);
    fillPolygon(*image, triangle, Color32::white, nullptr);
    const auto rows = picture(*image, kBackground);
    for (int32_t y = 0; y < 12; ++y) {
        std::string expect(12, '.');
        if (y < 10) {
            // Overwrites the first y + 1 characters with as many '#', so the string keeps its
            // length of 12.
            expect.replace(0, static_cast<size_t>(y + 1), static_cast<size_t>(y + 1), '#');
        }
        EXPECT_EQ(rows[static_cast<size_t>(y)], expect) << "row " << y;
    }
    EXPECT_EQ(at(*image, 0, 0), Color32::white);

    // Counter-clockwise, two vertices, other depths: nothing.
    struct Case {
        const char* what;
        std::vector<Point> vertices;
        RefPtr<Image> image;
    } nothing[] = {
        {"counter-clockwise", {{0, 0}, {0, 10}, {10, 10}}, filled32(12, 12, kBackground)},
        {"two vertices", {{0, 0}, {10, 10}}, filled32(12, 12, kBackground)},
        {"flat", {{0, 3}, {10, 3}, {5, 3}}, filled32(12, 12, kBackground)},
        {"24-bit image", triangle, makeRef<Image24>(Size{12, 12})},
        {"8-bit image", triangle, makeRef<Image8Gray>(Size{12, 12})},
    };
    for (const Case& c : nothing) {
        SCOPED_TRACE(c.what);
        fill(*c.image, kBackground);
        // The value is read back rather than compared with kBackground, since the 24-bit and grey
        // images cannot store its alpha. The point (1,8) lies inside the triangle, so a wrongly
        // accepted fill would change it.
        const Color32 before = at(*c.image, 1, 8);
        fillPolygon(*c.image, c.vertices, Color32::white, nullptr);
        EXPECT_EQ(at(*c.image, 1, 8), before);
        EXPECT_EQ(at(*c.image, 0, 0), before);
    }
}

TEST(ImagePolygon, ClipsAndPacksSixteenBitPixels)
{
    // The diamond covers the whole clip rectangle: its farthest corner pixel, (2,3), is 4 + 3 = 7
    // steps from the centre (6,6), and the sides are 10 steps away. So the filled pixels must be
    // exactly those of the clip, each 63 << 5 = 0x07E0.
    const std::vector<Point> diamond{{6, -4}, {16, 6}, {6, 16}, {-4, 6}};
    const Rect clip{2, 3, 9, 8};
    auto image = makeRef<Image16>(k565, Size{12, 12});
    drawRect(*image, Rect{0, 0, 12, 12}, Color32::black, true, nullptr);
    fillPolygon(*image, diamond, Color32::rgb(0, 255, 0), &clip);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            EXPECT_EQ(raw16(*image, x, y), clip.contains(Point{x, y}) ? 0x07E0 : 0) << x << "," << y;
        }
    }

    // A polygon whose sides are not monotone fills in no defined way, but stays inside.
    const std::vector<Point> zigzag{{5, 0}, {11, 4}, {2, 2}, {9, 9}, {0, 30}, {-3, -2}};
    auto small = filled32(8, 8, kBackground);
    // Smaller than the image on all sides, so a pixel that escapes the clip can still be seen in
    // the image.
    const Rect inner{1, 1, 6, 6};
    fillPolygon(*small, zigzag, Color32::white, &inner);
    for (Point p : drawnPixels(*small)) {
        EXPECT_TRUE(inner.contains(p)) << p.x << "," << p.y;
    }
}
