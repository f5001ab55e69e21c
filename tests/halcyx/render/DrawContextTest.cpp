/*
 * Checks that DrawContext adds its origin to local coordinates and draws once for each region
 * rectangle, using that rectangle as the clip. Most tests draw on a small white image and read it
 * back, as a list of non-white pixels or against a second image painted with the plain drawing
 * functions and hand-moved coordinates. Where the issued calls matter more than the pixels, a
 * recording context captures the tiles of tileImage and a recording font captures strings.
 * Regions, areas and extra clips are given in local coordinates, while pixels read back are in
 * image coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/font/Font.h"
#include "halcyx/render/DrawContext.h"
#include "tests/support/SamePixels.h"

using namespace halcyx;

namespace {

const Color32 kWhite = Color32::rgb(255, 255, 255);
// Must differ from kWhite, because inked() reports a pixel only when it is not equal to white;
// white painted on white goes unseen.
const Color32 kInk = Color32::rgb(10, 20, 30);

RefPtr<Image32> whiteImage(int32_t w, int32_t h)
{
    auto image = makeRef<Image32>(Size{w, h});
    // Right and bottom edges are exclusive, so this rectangle covers every pixel of the image.
    drawRect(*image, Rect{0, 0, w, h}, kWhite, true, nullptr);
    return image;
}

// Adds the rectangles in the order given. The callers here pass rectangles that do not overlap, so
// each stays a separate clip.
Region regionOf(std::initializer_list<Rect> rects)
{
    Region r;
    for (const Rect& rect : rects)
        r.addRect(rect);
    return r;
}

// The image pixels that differ from white, as "x,y" texts.
std::vector<std::string> inked(Image& image)
{
    std::vector<std::string> out;
    // Rows are the outer loop, so the texts are sorted by y and then x. Expected lists must follow
    // that order, and front() and back() are the top left and bottom right pixels of a filled
    // rectangle.
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            if (!(image.readPixel(Point{x, y}, nullptr) == kWhite))
                out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

using testsupport::samePixels;

// Records what tileImage issues instead of drawing it.
class RecordingContext : public DrawContext {
public:
    using DrawContext::DrawContext;
    // Catches the calls tileImage makes through the virtual drawImage, before any origin or region
    // is applied, so the recorded points and clips are local.
    DrawContext& drawImage(Image&, const Point& at, const Rect* sourceRect, const Rect* clip) override
    {
        issued.push_back(at);
        EXPECT_EQ(sourceRect, nullptr);
        // A failed EXPECT does not leave the function, so the pointer is tested again before it is
        // read.
        EXPECT_NE(clip, nullptr);
        if (clip)
            clips.push_back(*clip);
        return *this;
    }
    std::vector<Point> issued;
    std::vector<Rect> clips;
};

} // namespace

// Every primitive is moved by the origin and issued once per region rectangle
// with that rectangle (on the image) as its clip; an extra clip, given in
// local coordinates, narrows each one. The reference draws straight on the image.
TEST(DrawContext, PrimitivesAreTranslatedAndIssuedPerRegionRectangle)
{
    const Point origin{7, 5};
    // On the image these become {7, 5, 19, 35} and {27, 9, 47, 25}, with a gap between them where
    // nothing may be drawn.
    const Region region = regionOf({Rect{0, 0, 12, 30}, Rect{20, 4, 40, 20}});
    // Overlaps both region rectangles but covers neither, so it has to narrow each of them.
    const Rect extra{3, 2, 30, 16};
    auto source = whiteImage(9, 9);
    // The ink square inside a white margin makes a misplaced copy visible on the white target.
    drawRect(*source, Rect{2, 2, 7, 7}, kInk, true, nullptr);

    // One primitive in two forms: viaContext takes local coordinates and the optional extra clip,
    // direct takes coordinates already moved by (7, 5) and one finished clip.
    struct Case {
        const char* what;
        std::function<void(DrawContext&, const Rect*)> viaContext;
        std::function<void(Image&, const Rect*)> direct; // already in image coordinates
    };
    const std::vector<Case> cases = {
        {"line",
         [](DrawContext& c, const Rect* e) {
             c.line(Point{-3, 1}, Point{44, 25}, kInk, e);
         },
         [](Image& i, const Rect* clip) {
             // Each end is moved by the origin: (-3, 1) becomes (4, 6) and (44, 25) becomes (51,
             // 30).
             drawLine(i, Point{4, 6}, Point{51, 30}, kInk, clip);
         }},
        {"rect filled",
         [](DrawContext& c, const Rect* e) {
             c.rect(Rect{2, 2, 36, 28}, kInk, true, e);
         },
         [](Image& i, const Rect* clip) {
             drawRect(i, Rect{9, 7, 43, 33}, kInk, true, clip);
         }},
        {"rect outline",
         [](DrawContext& c, const Rect* e) {
             c.rect(Rect{2, 2, 36, 28}, kInk, false, e);
         },
         [](Image& i, const Rect* clip) {
             drawRect(i, Rect{9, 7, 43, 33}, kInk, false, clip);
         }},
        {"ellipse",
         [](DrawContext& c, const Rect* e) {
             c.ellipse(Rect{0, 0, 38, 26}, kInk, false, e);
         },
         [](Image& i, const Rect* clip) {
             drawEllipse(i, Rect{7, 5, 45, 31}, kInk, false, clip);
         }},
        {"round rect, corners only",
         [](DrawContext& c, const Rect* e) {
             c.roundRect(Rect{1, 1, 37, 27}, Point{6, 4}, kInk, false, true, e);
         },
         [](Image& i, const Rect* clip) {
             // The corner measure (6, 4) is a size and is not moved. The argument order differs
             // too: here the corners flag comes after the clip, in the context's call before it.
             drawRoundRect(i, Rect{8, 6, 44, 32}, Point{6, 4}, kInk, false, clip, true);
         }},
        {"polygon",
         [](DrawContext& c, const Rect* e) {
             const Point pts[] = {{0, 0}, {40, 26}, {0, 26}};
             c.polygon(pts, kInk, e);
         },
         [](Image& i, const Rect* clip) {
             // Every vertex moves, not just the first: (40, 26) becomes (47, 31).
             const Point pts[] = {{7, 5}, {47, 31}, {7, 31}};
             fillPolygon(i, pts, kInk, clip);
         }},
        {"image",
         [&](DrawContext& c, const Rect* e) {
             c.drawImage(*source, Point{6, 6}, nullptr, e);
         },
         [&](Image& i, const Rect* clip) {
             copyTo(*source, i, Point{13, 11}, nullptr, clip);
         }},
        {"image part",
         [&](DrawContext& c, const Rect* e) {
             const Rect part{1, 1, 8, 8};
             c.drawImage(*source, Point{8, 3}, &part, e);
         },
         [&](Image& i, const Rect* clip) {
             const Rect part{1, 1, 8, 8};
             // The part is in the source image's own coordinates and stays as it is; only the
             // target point moves, from (8, 3) to (15, 8).
             copyTo(*source, i, Point{15, 8}, &part, clip);
         }},
    };
    for (const Case& c : cases) {
        // The cast gives both list entries the same pointer type; a bare nullptr beside &extra
        // would not let the list's type be deduced.
        for (const Rect* e : {static_cast<const Rect*>(nullptr), &extra}) {
            SCOPED_TRACE(std::string(c.what) + (e ? " with extra clip" : ""));
            auto drawn = whiteImage(60, 40);
            DrawContext context(drawn.get(), region, origin);
            c.viaContext(context, e);

            auto expected = whiteImage(60, 40);
            for (const Rect& r : region) {
                Rect clip{r.left + 7, r.top + 5, r.right + 7, r.bottom + 5};
                // The extra clip moves with the origin as well: {3, 2, 30, 16} becomes {10, 7, 37,
                // 21}, which cuts the first rectangle to {10, 7, 19, 21} and the second to {27, 9,
                // 37, 21}.
                if (e)
                    clip = clip.intersected(Rect{e->left + 7, e->top + 5, e->right + 7, e->bottom + 5});
                c.direct(*expected, &clip);
            }
            // Two blank images would match, so this proves that the case drew something.
            EXPECT_FALSE(inked(*drawn).empty());
            EXPECT_TRUE(samePixels(*drawn, *expected));
        }
    }
}

TEST(DrawContext, OriginMapsLocalZeroAndBoundsCoverTheWholeTarget)
{
    auto image = whiteImage(640, 480);
    DrawContext context(image.get(), regionOf({Rect{-100, -50, 540, 430}}), Point{100, 50});
    context.setPixel(Point{0, 0}, kInk);
    EXPECT_EQ(inked(*image), std::vector<std::string>{"100,50"});
    EXPECT_EQ(context.getPixel(Point{0, 0}), kInk);
    // The bounds are the 640 x 480 image seen from the origin: left 0 - 100, top 0 - 50, right 640
    // - 100, bottom 480 - 50.
    EXPECT_EQ(context.getBounds(), (Rect{-100, -50, 540, 430}));

    // The bounds ignore the region.
    DrawContext narrow(image.get(), regionOf({Rect{0, 0, 1, 1}}), Point{100, 50});
    EXPECT_EQ(narrow.getBounds(), (Rect{-100, -50, 540, 430}));
}

TEST(DrawContext, EmptyRegionDrawsNothingAndReadsOpaqueBlack)
{
    auto image = whiteImage(20, 20);
    auto source = whiteImage(4, 4);
    drawRect(*source, Rect{0, 0, 4, 4}, kInk, true, nullptr);
    DrawContext context(image.get(), Region(), Point{0, 0});
    context.rect(Rect{0, 0, 20, 20}, kInk, true);
    context.line(Point{0, 0}, Point{19, 19}, kInk);
    context.setPixel(Point{3, 3}, kInk);
    context.drawImage(*source, Point{0, 0});
    context.tileImage(*source, Rect{0, 0, 20, 20});
    EXPECT_TRUE(inked(*image).empty());
    // The image is white at this point, so the black is the answer for a point that no region
    // rectangle holds, not a pixel that was read.
    EXPECT_EQ(context.getPixel(Point{3, 3}), Color32::rgb(0, 0, 0, 255));
}

// A rectangle holds its left and top edges, not its right and bottom ones.
TEST(DrawContext, PixelAccessUsesTheFirstRectangleHoldingThePoint)
{
    auto image = whiteImage(30, 30);
    // Neither white nor black, so a pixel really read cannot be mistaken for the black given
    // outside the region.
    drawRect(*image, Rect{0, 0, 30, 30}, Color32::rgb(1, 2, 3), true, nullptr);
    DrawContext context(image.get(), regionOf({Rect{0, 0, 10, 10}, Rect{15, 15, 20, 20}}), Point{2, 2});

    // (9, 9) is the last point inside the first rectangle; 10 in either direction is already
    // outside, while (15, 15) is the first point of the second.
    EXPECT_EQ(context.getPixel(Point{9, 9}), Color32::rgb(1, 2, 3));
    EXPECT_EQ(context.getPixel(Point{10, 5}), Color32::rgb(0, 0, 0, 255));
    EXPECT_EQ(context.getPixel(Point{5, 10}), Color32::rgb(0, 0, 0, 255));
    EXPECT_EQ(context.getPixel(Point{15, 15}), Color32::rgb(1, 2, 3));

    context.setPixel(Point{10, 5}, kInk);  // right edge: no rectangle
    context.setPixel(Point{15, 19}, kInk); // second rectangle
    const Rect aside{5, 5, 9, 9};
    context.setPixel(Point{0, 0}, kInk, &aside); // extra clip leaves the point out
    // Read back in image coordinates, with (2, 2) added: (10, 5) is at (12, 7) and (15, 19) at
    // (17, 21).
    EXPECT_EQ(image->readPixel(Point{12, 7}, nullptr), Color32::rgb(1, 2, 3));
    EXPECT_EQ(image->readPixel(Point{17, 21}, nullptr), kInk);
    EXPECT_EQ(image->readPixel(Point{2, 2}, nullptr), Color32::rgb(1, 2, 3));
}

TEST(DrawContext, LineOverTwoRectanglesIsDrawnInTwoPieces)
{
    auto image = whiteImage(40, 10);
    DrawContext context(image.get(), regionOf({Rect{0, 0, 10, 10}, Rect{20, 0, 30, 10}}), Point{0, 0});
    context.line(Point{0, 5}, Point{35, 5}, kInk);
    std::vector<std::string> expected;
    // The gap from 10 to 19 stays white, and so does 30 to 35, where the line runs past the second
    // rectangle.
    for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        expected.push_back(std::to_string(x) + ",5");
    EXPECT_EQ(inked(*image), expected);
}

// An extra clip that misses a region rectangle, or one of four zeros,
// leaves that rectangle untouched.
TEST(DrawContext, ExtraClipSuppressesRectanglesItMisses)
{
    struct Case {
        const char* what;
        Rect extra;
        Point origin;
        std::vector<std::string> expected;
    };
    // In the first case only the second rectangle, columns 15 to 24, meets the clip, which leaves
    // pixels 20 and 21 of row 0. Four zeros are an empty clip and must not be taken for no clip.
    // In the last case the clip moves with the origin, so its one pixel lands at (3, 2).
    const std::vector<Case> cases = {
        {"misses the first rectangle", Rect{20, 0, 22, 1}, Point{0, 0}, {"20,0", "21,0"}},
        {"four zeros", Rect{0, 0, 0, 0}, Point{0, 0}, {}},
        {"local coordinates", Rect{0, 0, 1, 1}, Point{3, 2}, {"3,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = whiteImage(30, 4);
        // The region reaches beyond the image on the left and top, so drawing must also stop at
        // the image's edges.
        DrawContext context(image.get(), regionOf({Rect{-5, -5, 10, 4}, Rect{15, -5, 25, 4}}), c.origin);
        context.rect(Rect{-5, -5, 25, 4}, kInk, true, &c.extra);
        EXPECT_EQ(inked(*image), c.expected);
    }
}

TEST(DrawContext, TranslatedContextReachesTheSamePixels)
{
    auto image = whiteImage(130, 130);
    DrawContext context(image.get(), regionOf({Rect{0, 0, 100, 100}}), Point{5, 5});
    std::unique_ptr<DrawContext> moved = context.createTranslated(Point{10, 20});
    // The offset is added to the origin: (5 + 10, 5 + 20).
    EXPECT_EQ(moved->origin(), (Point{15, 25}));
    ASSERT_EQ(moved->region().count(), 1u);
    // The region moves by the opposite of the offset, {0 - 10, 0 - 20, 100 - 10, 100 - 20}, and so
    // keeps covering the same image pixels. Moving the origin alone would shift the drawable area.
    EXPECT_EQ(moved->region().rects().front(), (Rect{-10, -20, 90, 80}));
    EXPECT_EQ(moved->target(), image.get());

    // Larger than the region on every side, so the region alone decides which pixels are touched:
    // 5 to 104 both ways.
    moved->rect(Rect{-50, -50, 200, 200}, kInk, true);
    const std::vector<std::string> touched = inked(*image);
    EXPECT_EQ(touched.size(), 100u * 100u);
    EXPECT_EQ(touched.front(), "5,5");
    EXPECT_EQ(touched.back(), "104,104");
    // Local point p of the new context is local p + d of the old one.
    EXPECT_EQ(moved->getPixel(Point{0, 0}), context.getPixel(Point{10, 20}));
}

TEST(DrawContext, CopiesOwnTheirRegion)
{
    auto image = whiteImage(10, 10);
    auto other = whiteImage(5, 5);
    DrawContext context(image.get(), regionOf({Rect{0, 0, 4, 4}}), Point{1, 2});
    std::unique_ptr<DrawContext> copy = context.clone();
    // region() gives access to the copy's own region; the original must still count one rectangle.
    copy->region().addRect(Rect{6, 6, 8, 8});
    EXPECT_EQ(context.region().count(), 1u);
    EXPECT_EQ(copy->origin(), (Point{1, 2}));

    // Starts with another image, an empty region and another origin, so each value checked below
    // can only come from assign.
    DrawContext target(other.get(), Region(), Point{0, 0});
    target.assign(*copy);
    // Cleared after the assignment: the two rectangles remaining in target show that it does not
    // share the region of its source.
    copy->region().clear();
    EXPECT_EQ(target.region().count(), 2u);
    EXPECT_EQ(target.target(), image.get());
    EXPECT_EQ(target.origin(), (Point{1, 2}));
}

// The grid starts at the target's column and row 0 and moves right and down
// to the first column and row reaching the area; both far edges are inclusive.
TEST(DrawContext, TileImageIssuesAGridClippedToTheArea)
{
    auto target = whiteImage(200, 200);
    auto tile = whiteImage(32, 32);
    struct Case {
        const char* what;
        Point origin;
        Rect area;
        std::vector<int32_t> columns;
        std::vector<int32_t> rows;
    };
    // With origin (10, 3), image column 0 is local -10, so the 32-pixel grid has columns at -10
    // and 22; the next, 54, lies past the area's edge at 30. In the first case column 0 ends at
    // 32, short of 40, so the grid starts at 32. In the last, column 64 equals the right edge and
    // is still issued, although the clip leaves nothing of it to draw, while row 32 is past 31.
    const std::vector<Case> cases = {
        {"origin 0", Point{0, 0}, Rect{40, 40, 100, 100}, {32, 64, 96}, {32, 64, 96}},
        {"origin moves the grid", Point{10, 3}, Rect{0, 0, 30, 30}, {-10, 22}, {-3, 29}},
        {"edge start issued", Point{0, 0}, Rect{0, 0, 64, 31}, {0, 32, 64}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingContext context(target.get(), regionOf({Rect{-50, -50, 200, 200}}), c.origin);
        context.tileImage(*tile, c.area);
        std::vector<Point> expected;
        // Tiles are issued row by row from left to right, and the comparison checks this order
        // too.
        for (int32_t y : c.rows)
            for (int32_t x : c.columns)
                expected.push_back(Point{x, y});
        EXPECT_EQ(context.issued, expected);
        // Each tile gets the whole area as its clip, still in local coordinates; the origin is
        // left for drawImage to add.
        for (const Rect& clip : context.clips)
            EXPECT_EQ(clip, c.area);
    }
    // An empty image issues nothing.
    auto empty = makeRef<Image32>(Size{0, 4});
    RecordingContext context(target.get(), regionOf({Rect{0, 0, 10, 10}}), Point{0, 0});
    context.tileImage(*empty, Rect{0, 0, 10, 10});
    EXPECT_TRUE(context.issued.empty());
}

TEST(DrawContext, TileImageCoversTheAreaExactly)
{
    auto target = whiteImage(50, 50);
    // Each tile pixel stores its own column in red and row in green, so a grid off by one pixel
    // shows up as a wrong colour.
    auto tile = makeRef<Image32>(Size{4, 3});
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            tile->setPixel(Point{x, y}, Color32::rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9));
    DrawContext context(target.get(), regionOf({Rect{0, 0, 50, 50}}), Point{2, 1});
    // On the image the area is {7, 7, 19, 21}. Its first pixel (7, 7) must show tile pixel (3, 1),
    // from 7 % 4 and 7 % 3; a grid starting at the area's corner would show (0, 0) there.
    context.tileImage(*tile, Rect{5, 6, 17, 20});
    for (int32_t y = 0; y < 50; ++y) {
        for (int32_t x = 0; x < 50; ++x) {
            const int32_t lx = x - 2;
            const int32_t ly = y - 1;
            const bool inside = lx >= 5 && lx < 17 && ly >= 6 && ly < 20;
            // The grid is anchored at image pixel 0.
            const Color32 expected =
                inside ? Color32::rgb(static_cast<uint8_t>(x % 4), static_cast<uint8_t>(y % 3), 9) : kWhite;
            // ASSERT stops at the first wrong pixel and names it, instead of reporting up to 2500
            // of them.
            ASSERT_EQ(target->readPixel(Point{x, y}, nullptr), expected) << x << "," << y;
        }
    }
}

// ZAR images draw through their own blitters: transparent pixels leave the
// target alone, where a plain copy would overwrite them.
TEST(DrawContext, ZarImagesDrawThroughTheirBlitters)
{
    auto source = makeRef<Image32>(Size{2, 1});
    source->setPixel(Point{0, 0}, Color32::rgb(255, 0, 0, 255));
    // Blue with an alpha of 0: were the transparency ignored, this pixel would turn the target
    // blue.
    source->setPixel(Point{1, 0}, Color32::rgb(0, 0, 255, 0));
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(source.get(), 0);
    ASSERT_TRUE(zar);
    // A static call: the draw state belongs to no single image, so it is reset before the colours
    // are compared.
    ImageZAR::resetDrawState();

    auto image = whiteImage(6, 3);
    DrawContext context(image.get(), regionOf({Rect{0, 0, 6, 3}}), Point{1, 1});
    context.drawImage(*zar, Point{2, 0});
    // Drawn at local (2, 0), the opaque pixel lands at (3, 1) and the transparent one beside it at
    // (4, 1).
    EXPECT_EQ(image->readPixel(Point{3, 1}, nullptr).r, 255);
    EXPECT_LT(image->readPixel(Point{3, 1}, nullptr).g, 10);
    EXPECT_EQ(image->readPixel(Point{4, 1}, nullptr), kWhite);
    EXPECT_EQ(inked(*image).size(), 1u);
}

TEST(DrawContext, DitheredImageIsClippedLikeThePlainCopy)
{
    auto source = whiteImage(8, 8);
    drawRect(*source, Rect{0, 0, 8, 8}, kInk, true, nullptr);
    auto image = whiteImage(20, 20);
    // The one-column gap at x = 5 runs through the 8 x 8 image drawn at (2, 2), so each row must
    // lack exactly that column.
    DrawContext context(image.get(), regionOf({Rect{0, 0, 5, 20}, Rect{6, 0, 20, 20}}), Point{0, 0});
    context.drawImageDithered(*source, Point{2, 2});
    std::vector<std::string> expected;
    for (int y = 2; y < 10; ++y)
        for (int x : {2, 3, 4, 6, 7, 8, 9})
            expected.push_back(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(inked(*image), expected);
    // On this 32-bit target the dithered copy keeps the exact colour.
    EXPECT_EQ(image->readPixel(Point{2, 2}, nullptr), kInk);
}

namespace {

// Records where and within which clip each string is drawn.
class ClipRecordingFont : public Font {
public:
    struct Call {
        Point at;
        Rect clip;
    };
    std::vector<Call> calls;

    Image* getImage() override { return nullptr; }
    int32_t getHeight() const override { return 10; }
    // Every character is 6 wide and 10 high, in step with measureString and with the positions
    // that the draw methods return.
    Size getCharSize(uint32_t) override { return Size{6, 10}; }
    Size measureString(const WideString& text) override { return Size{6 * int32_t(text.length()), 10}; }
    int32_t drawChar(Image&, const Point& at, uint32_t, const Rect*) override { return at.x + 6; }
    int32_t drawString(Image&, const Point& at, const WideString& text, const Rect* clip) override
    {
        // A missing clip is stored as a default Rect, so a recorded call does not tell the two
        // apart. Nothing is painted on the image.
        calls.push_back(Call{at, clip ? *clip : Rect{}});
        return at.x + 6 * int32_t(text.length());
    }
    void setColor(const ColorVector&) override {}
    ColorVector getColor() const override { return ColorVector(); }
    WideString name() const override { return WideString("clip"); }
    WideString imagePath() const override { return WideString(); }
};

} // namespace

TEST(DrawContextText, TextIsDrawnOncePerRegionRectangleWithinTheTranslatedClip)
{
    auto image = makeRef<Image32>(Size{100, 100});
    Region region;
    region.addRect(Rect{0, 0, 10, 10});
    region.addRect(Rect{20, 0, 30, 10});
    DrawContext context(image.get(), region, Point{5, 7});
    ClipRecordingFont font;
    const Rect extra{0, 0, 25, 5};
    context.drawString(Point{1, 2}, font, WideString("ab"), &extra);
    // Stops the test before calls[0] and calls[1] are indexed. The text position is the same in
    // both calls, (1, 2) plus the origin (5, 7); only the clip differs.
    ASSERT_EQ(font.calls.size(), 2u);
    for (const auto& call : font.calls)
        EXPECT_TRUE(call.at == (Point{6, 9}));
    // Region rectangles and the extra clip, both moved by the origin, intersected.
    EXPECT_TRUE(font.calls[0].clip == (Rect{5, 7, 15, 12}));
    // The second rectangle moves to {25, 7, 35, 17} and the extra clip to {5, 7, 30, 12}; what
    // they share is {25, 7, 30, 12}.
    EXPECT_TRUE(font.calls[1].clip == (Rect{25, 7, 30, 12}));
}
