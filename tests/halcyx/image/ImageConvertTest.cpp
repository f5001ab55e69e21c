/*
 * Checks the image functions by building tiny images with known pixels, running one operation on
 * them and comparing the result pixel by pixel. Helpers in the unnamed namespace make sources
 * whose values reveal where a pixel came from, and the tables of cases inside the tests feed them
 * through the same checks. A ReportCapture object collects report lines while it is in scope, and
 * those lines tell a test whether a function took its slow general path. The copyTo warning has a
 * budget that lasts across tests, so its checks must hold whatever ran earlier. Pixels set one at
 * a time are written under an Image::Access, usually in an inner block that ends before the
 * function under test runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "halcyx/image/Image16.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image32Masked.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "ImagingTestSupport.h"
#include "tests/halcyx/image/TestPixelFormats.h"

using namespace halcyx;
using imaging_test::at;
using imaging_test::fill;
using imaging_test::filled32;
using imaging_test::ReportCapture;

namespace {

using imagetest::k565;

// An Image32 whose pixel (x, y) is (red x, green y, blue 7, alpha 200).
RefPtr<Image32> coordinates32(int32_t w, int32_t h)
{
    auto image = makeRef<Image32>(Size{w, h});
    Image::Access access(image.get());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Both casts wrap at 256, so pixels identify their own position only while neither
            // side is longer than 256. The tests stay at 10 x 10 or below.
            image->setPixel(Point{x, y}, Color32::rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 200));
        }
    }
    return image;
}

// An Image32 whose pixels differ from each other in every depth's channels.
RefPtr<Image32> varied32(int32_t w, int32_t h)
{
    auto image = makeRef<Image32>(Size{w, h});
    Image::Access access(image.get());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Steps of 32, 40 and 16 are large enough to survive the loss of low bits in a 16-bit
            // format. The factors suit images up to 8 x 6, where red reaches 224, green 200 and
            // blue 192; at x = 8 red would wrap back to 0.
            image->setPixel(Point{x, y},
                            Color32::rgb(static_cast<uint8_t>(x * 32), static_cast<uint8_t>(y * 40),
                                         static_cast<uint8_t>((x + y) * 16), 255));
        }
    }
    return image;
}

// Takes the bytes row by row, so pixel (x, y) comes from entry y * w + x. The vector must hold at
// least w * h entries, because the index is not checked.
RefPtr<Image8Gray> gray(int32_t w, int32_t h, std::vector<uint8_t> bytes)
{
    auto image = makeRef<Image8Gray>(Size{w, h});
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            image->row(y)[x] = bytes[static_cast<size_t>(y * w + x)];
        }
    }
    return image;
}

RefPtr<Palette> paletteOf(std::vector<Color32> colours)
{
    RefPtr<Palette> p = makeRef<Palette>();
    p->setColors(std::move(colours));
    return p;
}

// Draws index 0 as '.' and every other index as '#'. With a two-colour palette the picture is
// exact; with more colours it separates entry 0 from the rest but does not tell 1 from 2.
std::vector<std::string> indexPicture(Image8Pal& image)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < image.width(); ++x) {
            row += image.row(y)[x] ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Copying -----------------------------------------------------------------------

TEST(ImageCopy, ClipsSourceAndDestinationRectangles)
{
    // A marker for untouched pixels. Every pixel from coordinates32 contains the bytes 7 and 200,
    // and this value contains neither, so a copied pixel can't be mistaken for it.
    const Color32 empty = Color32::fromValue(0x11223344);
    const Rect zeros{0, 0, 0, 0};
    const Rect clip{1, 1, 3, 3};
    const Rect inner{2, 3, 4, 5};
    const Rect beyond{-2, -1, 2, 2};
    // Null and empty rectangles mean different things here: a null clip sets no limit, while a
    // clip of four zeros lets nothing through. The right and bottom edges are exclusive, so the
    // clip {1, 1, 3, 3} covers pixels 1 and 2 both ways.
    struct Case {
        const char* what;
        Point at;
        const Rect* source;
        const Rect* clip;
        // Destination pixel and the source pixel it must hold; (-1, -1): untouched.
        std::vector<std::pair<Point, Point>> expect;
    } cases[] = {
        {"negative destination point",
         {-5, -5},
         nullptr,
         nullptr,
         {{{0, 0}, {5, 5}}, {{2, 1}, {7, 6}}, {{3, 3}, {8, 8}}}},
        {"clip of four zeros copies nothing", {0, 0}, nullptr, &zeros, {{{0, 0}, {-1, -1}}, {{3, 3}, {-1, -1}}}},
        {"clip rectangle",
         {0, 0},
         nullptr,
         &clip,
         {{{0, 0}, {-1, -1}}, {{1, 1}, {1, 1}}, {{2, 2}, {2, 2}}, {{3, 3}, {-1, -1}}}},
        {"source rectangle",
         {1, 0},
         &inner,
         nullptr,
         {{{1, 0}, {2, 3}}, {{2, 1}, {3, 4}}, {{0, 0}, {-1, -1}}, {{3, 0}, {-1, -1}}}},
        {"source rectangle outside the source",
         {0, 0},
         &beyond,
         nullptr,
         {{{0, 0}, {-1, -1}}, {{1, 0}, {-1, -1}}, {{2, 1}, {0, 0}}, {{3, 2}, {1, 1}}, {{2, 0}, {-1, -1}}}},
    };
    // With the source rectangle {-2, -1, 2, 2} placed at (0, 0), the part outside the source still
    // takes up room. Source pixel (0, 0) lies 2 right and 1 down from the rectangle's corner, so
    // it lands on destination (2, 1) and row 0 stays untouched. Likewise a destination point of
    // (-5, -5) puts source (5, 5) on destination (0, 0).
    auto source = coordinates32(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh destination per case keeps pixels written by one case from satisfying the next.
        auto destination = filled32(4, 4, empty);
        copyTo(*source, *destination, c.at, c.source, c.clip);
        for (const auto& [d, s] : c.expect) {
            Color32 want = s.x < 0 ? empty : at(*source, s.x, s.y);
            EXPECT_EQ(at(*destination, d.x, d.y).value(), want.value()) << d.x << "," << d.y;
        }
    }
}

TEST(ImageCopy, FastAndGeneralPathsGiveTheSamePixels)
{
    ReportCapture warnings;
    auto source = coordinates32(5, 4);
    // The flag marks destinations that need a conversion for each pixel. A masked image with the
    // ARGB format counts as fast, because its layout matches that of the 32-bit source.
    struct Case {
        const char* what;
        RefPtr<Image> destination;
        bool general;
    } cases[] = {
        {"32 to 32", makeRef<Image32>(Size{5, 4}), false},
        {"32 to masked ARGB", makeRef<Image32Masked>(Image32::argbFormat(), Size{5, 4}), false},
        {"32 to 24", makeRef<Image24>(Size{5, 4}), true},
        {"32 to 16", makeRef<Image16>(k565, Size{5, 4}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The captured lines outlive a loop pass, so they are cleared to keep a warning from one
        // case out of the count for the next.
        ReportCapture::lines().clear();
        copyTo(*source, *c.destination, Point{0, 0}, nullptr, nullptr);
        // A warning only on the general path (the counter may already be spent).
        if (!c.general) {
            EXPECT_EQ(ReportCapture::count("unoptimized copyTo"), 0);
        }
        // The first pixel, the last pixel of the 5 x 4 image and one in the middle, which would
        // show a slip in the row step or at the edges.
        for (Point p : {Point{0, 0}, Point{4, 3}, Point{2, 1}}) {
            // What the destination's own setPixel makes of the source colour.
            auto probe = createCompatible(*c.destination, Size{1, 1});
            Image::Access access(probe.get());
            probe->setPixel(Point{0, 0}, at(*source, p.x, p.y));
            EXPECT_EQ(at(*c.destination, p.x, p.y).value(), probe->getPixel(Point{0, 0}).value());
        }
    }

    // 8-bit grey to 8-bit grey moves bytes; into an Image8Pal the colours are looked up.
    auto grey = gray(3, 1, {0, 128, 255});
    auto greyCopy = makeRef<Image8Gray>(Size{3, 1});
    copyTo(*grey, *greyCopy, Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(greyCopy->row(0)[1], 128);
    auto pal = makeRef<Image8Pal>(Size{3, 1});
    // White comes first so that indexes and brightness run in opposite directions: grey 0 must
    // become index 1 and grey 255 index 0. Moving the bytes unchanged would fail both checks.
    pal->setPalette(paletteOf({Color32::white, Color32::black}).get());
    copyTo(*grey, *pal, Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(pal->row(0)[0], 1);
    EXPECT_EQ(pal->row(0)[2], 0);
}

// Rows 0 to 3 move down to rows 2 to 5, so rows 2 and 3 are both read and written. A plain
// top-down copy would overwrite them first, and row 4 would then receive old row 0 instead of old
// row 2.
TEST(ImageCopy, OverlappingCopyInsideOneImageKeepsTheSource)
{
    auto image = coordinates32(4, 6);
    // A second, untouched image serves as the reference, since the copy destroys part of the
    // original.
    auto expected = coordinates32(4, 6);
    const Rect source{0, 0, 4, 4};
    copyTo(*image, *image, Point{0, 2}, &source, nullptr);
    for (int32_t y = 2; y < 6; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(at(*image, x, y).value(), at(*expected, x, y - 2).value()) << x << "," << y;
        }
    }
}

TEST(ImageCopy, EmptyReversedAndExtremeSourceRectanglesStayInsideTheSource)
{
    ReportCapture warnings;
    const Color32 empty = Color32::fromValue(0xFF112233);
    // Goes through varied32 rather than coordinates32, whose neighbouring values differ by 1 and
    // would merge in a 16-bit format.
    auto coordinates16 = [] {
        auto image = makeRef<Image16>(k565, Size{8, 6});
        copyTo(*varied32(8, 6), *image, Point{0, 0}, nullptr, nullptr);
        return RefPtr<Image>(image);
    };
    auto blank16 = [empty] {
        auto image = makeRef<Image16>(k565, Size{8, 6});
        fill(*image, empty);
        return RefPtr<Image>(image);
    };
    auto blankPal = [] {
        auto image = makeRef<Image8Pal>(Size{8, 6});
        image->setPalette(paletteOf({Color32::black, Color32::white, Color32::red, Color32::green}).get());
        // Fills 48 bytes in one run, which relies on the 8-bit rows lying back to back without
        // padding.
        std::fill(image->pixels(), image->pixels() + 8 * 6, 0);
        return RefPtr<Image>(image);
    };
    auto copy = [](Image& s, Image& d, const Point& p, const Rect* r) { copyTo(s, d, p, r, nullptr); };
    auto dither = [](Image& s, Image& d, const Point& p, const Rect* r) { ditherTo(s, d, p, r, nullptr); };
    // Holds factories rather than images, so each case can start from a new blank destination
    // while the source is built once per caller.
    struct Caller {
        const char* what;
        std::function<RefPtr<Image>()> source;
        std::function<RefPtr<Image>()> destination;
        std::function<void(Image&, Image&, const Point&, const Rect*)> copy;
    };
    // Runs the same rectangles through whole-row copies of 32 and 8 bits, the pixel loop, the
    // dither and an ImageZAR source, so the limits are checked for each of these routes.
    const Caller callers[] = {
        {"copyTo, 32-bit rows", [] { return RefPtr<Image>(coordinates32(8, 6)); },
         [empty] { return RefPtr<Image>(filled32(8, 6, empty)); }, copy},
        {"copyTo, 8-bit rows", [] { return RefPtr<Image>(createGrayscale(*varied32(8, 6))); },
         [] { return RefPtr<Image>(gray(8, 6, std::vector<uint8_t>(48, 3))); }, copy},
        {"copyTo, pixel by pixel", coordinates16, blank16, copy},
        {"ditherTo", [] { return RefPtr<Image>(coordinates32(8, 6)); }, blankPal, dither},
        {"ImageZAR::copyTo", [] { return RefPtr<Image>(ImageZAR::constructFromImage(coordinates32(8, 6).get(), 0)); },
         [empty] { return RefPtr<Image>(filled32(8, 6, empty)); }, copy},
    };
    struct Case {
        const char* what;
        Point at;
        Rect source;
        bool whole; // copies the whole source to (0, 0); otherwise nothing
    };
    // The numbers are chosen so that 32-bit arithmetic would go wrong. INT_MIN - 1 wraps to
    // INT_MAX, which turns a reversed rectangle into a huge valid one, and INT_MIN - INT_MAX wraps
    // to 1. With left at INT_MIN and the destination at 0, source column 0 belongs at 2147483648,
    // one past the int32 range. In the last case both offsets cancel, so the full image must
    // arrive at the origin.
    const Case cases[] = {
        {"reversed by more than the int32 range", {-1, 0}, {1, 0, INT_MIN, 16}, false},
        {"reversed both ways at the limits", {0, 0}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, false},
        {"reversed rows", {0, -1}, {0, 1, 8, INT_MIN}, false},
        {"reversed inside the image", {0, 0}, {5, 1, 2, 4}, false},
        {"no width", {0, 0}, {3, 3, 3, 5}, false},
        {"the image lies beyond the int32 range", {0, 0}, {INT_MIN, 0, INT_MAX, 6}, false},
        {"everything, placed back at the origin", {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true},
    };
    for (const Caller& caller : callers) {
        SCOPED_TRACE(caller.what);
        RefPtr<Image> source = caller.source();
        // The reference for the case that copies everything: the same function called without a
        // source rectangle. This keeps the check independent of what conversion or dithering does
        // to the colours.
        RefPtr<Image> whole = caller.destination();
        caller.copy(*source, *whole, Point{0, 0}, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Cases that must copy nothing are compared with a new blank destination, so a single
            // stray pixel fails.
            RefPtr<Image> expected = c.whole ? whole : caller.destination();
            RefPtr<Image> destination = caller.destination();
            caller.copy(*source, *destination, c.at, &c.source);
            for (int32_t y = 0; y < 6; ++y) {
                for (int32_t x = 0; x < 8; ++x) {
                    ASSERT_EQ(at(*destination, x, y).value(), at(*expected, x, y).value()) << x << "," << y;
                }
            }
        }
    }
}

TEST(ImageCopy, PixelByPixelCopyInsideOneImageKeepsTheSource)
{
    // The directions matter because an in-place pixel loop must read each pixel before writing
    // over it, and the order that achieves this depends on the move. Going right by two on the
    // same rows, a left-to-right walk would overwrite column 3 before it is read for column 5.
    // Moves up or left need the opposite order.
    ReportCapture warnings;
    struct Case {
        const char* what;
        Point to;
    } cases[] = {
        {"down", {1, 3}},
        {"right on the same rows", {3, 1}},
        {"up", {1, 0}},
        {"left on the same rows", {0, 1}},
        {"down and left", {0, 2}},
        {"up and right", {3, 0}},
    };
    // A block of 5 x 3 pixels. At every target point in the table it still fits inside the 8 x 6
    // image, so no clipping hides a wrong pixel, and it overlaps its old place.
    const Rect from{1, 1, 6, 4};
    for (const bool sixteen : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(sixteen ? "Image16" : "Image24");
            RefPtr<Image> image = sixteen ? RefPtr<Image>(makeRef<Image16>(k565, Size{8, 6}))
                                          : RefPtr<Image>(makeRef<Image24>(Size{8, 6}));
            copyTo(*varied32(8, 6), *image, Point{0, 0}, nullptr, nullptr);
            // Taken after the conversion to 16 or 24 bits, so the comparison is with the stored
            // colours and not with the 32-bit values that went in.
            RefPtr<Image> before = clone(*image);
            copyTo(*image, *image, c.to, &from, nullptr);
            for (int32_t y = 0; y < from.height(); ++y) {
                for (int32_t x = 0; x < from.width(); ++x) {
                    ASSERT_EQ(at(*image, c.to.x + x, c.to.y + y).value(),
                              at(*before, from.left + x, from.top + y).value())
                        << x << "," << y;
                }
            }
        }
    }
}

TEST(ImageCopy, GeneralCopyWarningReportsSizeAndStopsAfterFifteen)
{
    ReportCapture warnings;
    auto source = coordinates32(3, 2);
    auto destination = makeRef<Image24>(Size{3, 2});
    // Twenty copies exceed the limit of fifteen even when no earlier test has used any of it.
    for (int i = 0; i < 20; ++i) {
        copyTo(*source, *destination, Point{0, 0}, nullptr, nullptr);
    }
    const auto& lines = ReportCapture::lines();
    // An upper bound rather than an exact count, because earlier tests in the same process may
    // have spent some or all of the warnings. The list may even be empty.
    ASSERT_LE(lines.size(), 15u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("Performance issue: unoptimized copyTo(3 x 2) "), std::string::npos) << lines[i];
    }
    // The counts run up to 14 and no further, however many copies came before.
    if (!lines.empty()) {
        EXPECT_NE(lines.back().find(") 14\n"), std::string::npos) << lines.back();
    }
    // By now the budget is used up in any case, so one more copy must add no line at all.
    ReportCapture::lines().clear();
    copyTo(*source, *destination, Point{0, 0}, nullptr, nullptr);
    EXPECT_TRUE(ReportCapture::lines().empty());
}

TEST(ImageCopy, NothingHappensWhenTheSourceCannotBeLocked)
{
    auto source = makeRef<imaging_test::FailingLock>(Size{2, 2});
    // The fill has to come before lockWorks is switched off. Red against a blue destination then
    // shows up any pixel that gets copied in spite of the failed lock.
    fill(*source, Color32::red);
    source->lockWorks = false;
    auto destination = filled32(2, 2, Color32::blue);
    copyTo(*source, *destination, Point{0, 0}, nullptr, nullptr);
    ditherTo(*source, *destination, Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(at(*destination, 1, 1), Color32::blue);
    // A failed lock must not leave a count behind, after either the copy or the dither.
    EXPECT_EQ(source->lockCount(), 0);
}

// Dithering ---------------------------------------------------------------------

TEST(ImageDither, DiffusesErrorInAlternatingRows)
{
    // The first pixel has no error yet and simply takes the nearer colour: 128 is 127 from white
    // and 128 from black, so it starts with '#', while 100 and 110 start with '.'. Choosing white
    // for 128 leaves an error of -127, which darkens the neighbours and brings about the
    // alternation.
    struct Case {
        int32_t w, h;
        uint8_t grey;
        std::vector<std::string> expect;
    } cases[] = {
        // Row 1 runs right to left; a left-to-right walk would give "..#." there.
        {4, 3, 100, {".#..", "#..#", ".#.."}},
        {3, 3, 128, {"#.#", ".#.", "#.#"}},
        // One column: both spare error columns are used.
        {1, 6, 128, {"#", ".", "#", ".", "#", "."}},
        {1, 6, 110, {".", "#", ".", "#", ".", "#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " grey " + std::to_string(c.grey));
        auto source = filled32(c.w, c.h, Color32::rgb(c.grey, c.grey, c.grey));
        auto destination = makeRef<Image8Pal>(Size{c.w, c.h});
        auto palette = paletteOf({Color32::black, Color32::white});
        destination->setPalette(palette.get());
        ditherTo(*source, *destination, Point{0, 0}, nullptr, nullptr);
        EXPECT_EQ(indexPicture(*destination), c.expect);
        // Dithering must hand the palette back as it was, with no lookup still open and no lookup
        // table left attached.
        EXPECT_EQ(palette->lookupCount(), 0);
        EXPECT_FALSE(palette->hasLookupTable());
    }
}

TEST(ImageDither, ExactPaletteColourSpreadsNoError)
{
    const Color32 teal = Color32::rgb(0, 128, 128);
    // Each pixel equals palette entry 2 exactly, so the error is 0 everywhere. If any error were
    // spread, some neighbours would drift to another entry.
    auto source = filled32(7, 5, teal);
    auto palette = paletteOf({Color32::black, Color32::white, teal});
    auto result = createImage8Pal(*source, *palette, true);
    ASSERT_TRUE(result);
    // Three colours go in but the result's palette has 256 entries, with opaque black at the end.
    // The colours supplied keep their indexes.
    ASSERT_EQ(result->palette()->size(), 256u);
    EXPECT_EQ(result->palette()->color(2), teal);
    EXPECT_EQ(result->palette()->color(255), Color32::black);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            EXPECT_EQ(result->row(y)[x], 2);
        }
    }
    EXPECT_EQ(result->palette()->lookupCount(), 0);
}

// Palettising -------------------------------------------------------------------

TEST(ImagePalettize, ThreeColourImageKeepsItsColoursInOrder)
{
    auto source = filled32(4, 2, Color32::green);
    {
        Image::Access access(source.get());
        source->setPixel(Point{0, 0}, Color32::rgb(9, 8, 7, 30));
        source->setPixel(Point{3, 1}, Color32::blue);
    }
    ReportCapture warnings;
    auto result = createPalettized(*source, false);
    ASSERT_TRUE(result);
    const Palette& p = *result->palette();
    ASSERT_EQ(p.size(), 256u);
    EXPECT_EQ(p.color(0), Color32::rgb(9, 8, 7, 255));
    EXPECT_EQ(p.color(1), Color32::green);
    EXPECT_EQ(p.color(2), Color32::blue);
    EXPECT_EQ(result->row(0)[0], 0);
    EXPECT_EQ(result->row(0)[1], 1);
    EXPECT_EQ(result->row(1)[3], 2);
}

TEST(ImagePalettize, GeneratePaletteReplacesColoursAndResetsAdjustment)
{
    auto source = filled32(2, 2, Color32::red);
    auto palette = paletteOf({Color32::white});
    // Gives the palette a modulation and a filled cache first, and the assertion confirms the
    // cache exists. Without this the reset checks below would pass on a palette that had nothing
    // to reset.
    palette->setModulation(ColorVector{0.5f, 0.5f, 0.5f});
    palette->selectAdjusted(Image32::argbFormat());
    ASSERT_FALSE(palette->adjustedCache().empty());
    // The return value is the number of entries asked for, not the number of colours found. The
    // image has one colour, so the remaining entries are 0, which is transparent black, unlike the
    // opaque black that pads an 8-bit image's palette.
    EXPECT_EQ(generatePalette(*source, 4, *palette), 4);
    ASSERT_EQ(palette->size(), 4u);
    EXPECT_EQ(palette->color(0), Color32::red);
    EXPECT_EQ(palette->color(1).value(), 0u);
    EXPECT_EQ(palette->modulation(), ColorVector::white);
    EXPECT_TRUE(palette->dirty());
    EXPECT_TRUE(palette->adjustedCache().empty());
    // The caller's reference must be the sole one left once generation is over.
    EXPECT_EQ(palette->refCount(), 1);
}

// Grey and alpha ----------------------------------------------------------------

TEST(ImageGreyAlpha, GreyAndAlphaImages)
{
    ReportCapture warnings;
    auto source = makeRef<Image32>(Size{3, 1});
    {
        Image::Access access(source.get());
        source->setPixel(Point{0, 0}, Color32::rgb(255, 0, 0, 10));
        source->setPixel(Point{1, 0}, Color32::rgb(0, 255, 0, 128));
        source->setPixel(Point{2, 0}, Color32::rgb(255, 255, 255, 255));
    }
    auto grey = createGrayscale(*source);
    // Channels are weighted, not averaged: full red gives 53 and full green 182, where an average
    // would give 85 for both. White still reaches 255.
    EXPECT_EQ(grey->row(0)[0], 53);
    EXPECT_EQ(grey->row(0)[1], 182);
    EXPECT_EQ(grey->row(0)[2], 255);
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized createGrayscale()"), 1);

    auto alpha = createAlpha(*source);
    EXPECT_EQ(alpha->row(0)[0], 10);
    EXPECT_EQ(alpha->row(0)[1], 128);
    EXPECT_EQ(ReportCapture::count("unoptimized createAlpha()"), 0);

    // A 24-bit image has no alpha channel, so its pixels count as opaque. It also takes the
    // general path and warns, which the 32-bit source did not.
    auto opaque = makeRef<Image24>(Size{2, 1});
    fill(*opaque, Color32::red);
    EXPECT_EQ(createAlpha(*opaque)->row(0)[1], 255);
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized createAlpha()"), 1);
}

TEST(ImageGreyAlpha, RemoveAlphaBlackUnblendsAndRaisesAlpha)
{
    ReportCapture warnings;
    auto source = makeRef<Image32>(Size{3, 1});
    {
        Image::Access access(source.get());
        source->setPixel(Point{0, 0}, Color32::rgb(64, 32, 16, 7));
        source->setPixel(Point{1, 0}, Color32::rgb(200, 10, 10, 7));
        source->setPixel(Point{2, 0}, Color32::rgb(1, 2, 3, 99));
    }
    // The expected colours fit channel * 256 / alpha, cut to a whole number and capped at 255. For
    // alpha 128, 64 becomes 128. In the second pixel red 200 exceeds alpha 100, so the alpha rises
    // to 200 first; then 200 gives 256, capped to 255, and 10 gives 12.8, cut to 12. Alpha 255
    // leaves the third pixel as it was, including its own alpha of 99.
    auto alpha = gray(3, 1, {128, 100, 255});
    auto result = createRemoveAlphaBlack(*source, *alpha);
    ASSERT_TRUE(result);
    EXPECT_EQ(at(*result, 0, 0), Color32::rgb(128, 64, 32, 255));
    // The alpha is raised to the largest channel, in the alpha image too.
    EXPECT_EQ(alpha->row(0)[1], 200);
    EXPECT_EQ(at(*result, 1, 0), Color32::rgb(255, 12, 12, 255));
    EXPECT_EQ(at(*result, 2, 0), Color32::rgb(1, 2, 3, 99));
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized createRemoveAlphaBlack()"), 1);

    auto wider = gray(4, 1, {0, 0, 0, 0});
    EXPECT_FALSE(createRemoveAlphaBlack(*source, *wider));
    auto notEight = makeRef<Image32>(Size{3, 1});
    EXPECT_FALSE(createRemoveAlphaBlack(*source, *notEight));
    // Both refused calls add to the count as well, so the warning is reported even when the result
    // is null.
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized createRemoveAlphaBlack()"), 3);
}

TEST(ImageGreyAlpha, SplitAlphaSnapsAndUnblends)
{
    // Alpha near either end snaps: 20 becomes 0 and the colour turns black, while 240 becomes 255
    // and the colour is kept. In between the colour is unblended. In the last case red 150 exceeds
    // alpha 100, so the alpha rises to 150 and 20 becomes 20 * 256 / 150, cut to 34.
    struct Case {
        Color32 in;
        uint8_t grey;
        Color32 out;
    } cases[] = {
        {Color32::rgb(10, 10, 10, 20), 0, Color32::rgb(0, 0, 0, 255)},
        {Color32::rgb(50, 60, 70, 240), 255, Color32::rgb(50, 60, 70, 255)},
        {Color32::rgb(64, 32, 16, 128), 128, Color32::rgb(128, 64, 32, 255)},
        {Color32::rgb(150, 20, 20, 100), 150, Color32::rgb(255, 34, 34, 255)},
    };
    auto image = makeRef<Image32>(Size{4, 1});
    {
        Image::Access access(image.get());
        for (int32_t i = 0; i < 4; ++i) {
            image->setPixel(Point{i, 0}, cases[i].in);
        }
    }
    // Works in place: the alpha moves into the returned grey image, and the source is left opaque
    // with its unblended colours.
    auto grey = splitAlpha(*image);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grey->row(0)[i], cases[i].grey);
        EXPECT_EQ(at(*image, i, 0), cases[i].out);
    }
}

TEST(ImageGreyAlpha, ReplaceAlphaTakesTheRedByteOrRefusesAnotherSize)
{
    ReportCapture warnings;
    auto image = filled32(2, 2, Color32::rgb(1, 2, 3, 4));
    // Four different values show that alpha is matched by position: pixel (1, 0) takes the second
    // byte and (1, 1) the fourth.
    auto alpha = gray(2, 2, {10, 20, 30, 40});
    replaceAlpha(*image, *alpha);
    EXPECT_EQ(at(*image, 1, 1), Color32::rgb(1, 2, 3, 40));
    EXPECT_EQ(at(*image, 1, 0), Color32::rgb(1, 2, 3, 20));
    EXPECT_EQ(ReportCapture::count("Performance issue: incredibly slow version of replaceAlpha()"), 1);

    auto wrong = gray(2, 1, {99, 99});
    replaceAlpha(*image, *wrong);
    EXPECT_EQ(ReportCapture::count("cannot replace alpha, grayscale is wrong size"), 1);
    // The value 10 comes from the first, successful call, so the refused call has not written 99
    // over any part of the row that would have fitted.
    EXPECT_EQ(at(*image, 0, 0).a, 10);
}

// Geometry ----------------------------------------------------------------------

TEST(ImageGeometry, ScaledAndResizedTakeNearestPixels)
{
    ReportCapture warnings;
    auto source = coordinates32(5, 5);
    // Half of 5 is 2.5, which is cut to a side of 2.
    auto half = createScaled(*source, 0.5f, 0.5f);
    ASSERT_EQ(half->size(), (Size{2, 2}));
    // rx = 2.5: columns 0 and 2.
    EXPECT_EQ(at(*half, 1, 1), at(*source, 2, 2));
    EXPECT_EQ(at(*half, 1, 0), at(*source, 2, 0));

    auto wide = createResized(*source, Size{7, 3});
    for (int32_t x = 0; x < 7; ++x) {
        // Repeats the mapping in float and cuts toward zero, so columns 0 to 6 read source columns
        // 0, 0, 1, 2, 2, 3 and 4. Row 2 of 3 reads source row 3, from 3.33.
        const int32_t sx = static_cast<int32_t>(static_cast<float>(x) * (5.0f / 7.0f));
        EXPECT_EQ(at(*wide, x, 2), at(*source, sx, static_cast<int32_t>(2 * (5.0f / 3.0f))));
    }
    EXPECT_EQ(ReportCapture::count("createResized"), 0);

    // The general path gives the same pixels, as ARGB, with a warning.
    auto masked = makeRef<Image24>(Size{5, 5});
    copyTo(*source, *masked, Point{0, 0}, nullptr, nullptr);
    auto fromGeneral = createResized(*masked, Size{7, 3});
    EXPECT_EQ(at(*fromGeneral, 6, 2), at(*masked, 4, 3));
    EXPECT_EQ(ReportCapture::count("Performance issue: badly unoptimized createResized()"), 1);

    // No source pixels: black and transparent.
    auto empty = makeRef<Image32>(Size{0, 3});
    auto fromEmpty = createResized(*empty, Size{2, 2});
    EXPECT_EQ(at(*fromEmpty, 1, 1).value(), 0u);
}

TEST(ImageGeometry, SubImageZeroFillsWhatLiesOutside)
{
    auto source = coordinates32(4, 4);
    // Left equals right, so the rectangle has no width and the result is null rather than an empty
    // image.
    EXPECT_FALSE(createSubImage(*source, Rect{2, 2, 2, 5}));

    // The cut-out is 5 x 3 although the source fills little of it. Columns 0 and 1 lie left of the
    // source and rows 1 and 2 below it, so source pixel (0, 3) appears at (2, 0) and the rest of
    // the surroundings is zero.
    auto sub = createSubImage(*source, Rect{-2, 3, 3, 6});
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->size(), (Size{5, 3}));
    EXPECT_EQ(at(*sub, 2, 0), at(*source, 0, 3));
    EXPECT_EQ(at(*sub, 4, 0), at(*source, 2, 3));
    for (Point p : {Point{0, 0}, Point{1, 0}, Point{2, 1}, Point{4, 2}}) {
        EXPECT_EQ(at(*sub, p.x, p.y).value(), 0u) << p.x << "," << p.y;
    }

    // The kind of image is kept; an 8-bit grey cut-out is zero outside too.
    auto grey = gray(2, 2, {1, 2, 3, 4});
    auto greySub = createSubImage(*grey, Rect{1, 1, 3, 3});
    ASSERT_TRUE(dynamic_cast<Image8Gray*>(greySub.get()));
    EXPECT_EQ(greySub->row(0)[0], 4);
    EXPECT_EQ(greySub->row(0)[1], 0);
    EXPECT_EQ(greySub->row(1)[0], 0);
}

TEST(ImageGeometry, OptimalCropRectangle)
{
    ReportCapture warnings;
    auto clear = filled32(4, 3, Color32::rgb(255, 255, 255, 0));
    // With nothing above the threshold the result is a reversed rectangle: left 3 is greater than
    // right 1, and top 2 greater than bottom 1. Callers have to recognise this as "no content"
    // before they use its width or height.
    EXPECT_EQ(findOptimalCropRect(*clear, 0), (Rect{3, 2, 1, 1}));

    auto one = filled32(4, 3, Color32::rgb(255, 255, 255, 0));
    {
        Image::Access access(one.get());
        one->setPixel(Point{2, 1}, Color32::rgb(0, 0, 0, 255));
    }
    EXPECT_EQ(findOptimalCropRect(*one, 0), (Rect{2, 1, 3, 2}));

    // The byte 9 sits at (1, 1) and the 5 at (3, 2). A pixel counts when its value is greater than
    // the threshold, so 4 takes in both and gives exclusive edges of 4 and 3, while 5 leaves out
    // the second pixel and shrinks the rectangle to one pixel.
    auto grey = gray(5, 3, {0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 5, 0});
    EXPECT_EQ(findOptimalCropRect(*grey, 4), (Rect{1, 1, 4, 3}));
    EXPECT_EQ(findOptimalCropRect(*grey, 5), (Rect{1, 1, 2, 2}));
    EXPECT_EQ(ReportCapture::count("findOptimalCropRect"), 0);

    // The general path: a 24-bit image is opaque everywhere.
    auto opaque = makeRef<Image24>(Size{3, 2});
    fill(*opaque, Color32::black);
    EXPECT_EQ(findOptimalCropRect(*opaque, 254), (Rect{0, 0, 3, 2}));
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized findOptimalCropRect()"), 1);
}

TEST(ImageGeometry, CompatibleImagesKeepKindAndFormat)
{
    ReportCapture warnings;
    // Red sits in the lowest byte, the reverse of the ARGB order, so a new image that fell back to
    // the default 32-bit format would be noticed.
    const PixelFormat bgr(32, 0xFF, 0xFF00, 0xFF0000);
    auto palette = paletteOf({Color32::red, Color32::green});
    auto pal = makeRef<Image8Pal>(Size{1, 1});
    pal->setPalette(palette.get());
    struct Case {
        const char* what;
        RefPtr<Image> image;
        bool (*kind)(Image*);
    } cases[] = {
        {"32", makeRef<Image32>(Size{1, 1}), [](Image* i) { return dynamic_cast<Image32*>(i) != nullptr; }},
        {"32 masked", makeRef<Image32Masked>(bgr, Size{1, 1}),
         [](Image* i) {
             // Having the same depth is not enough: the result must be a masked image, must not be
             // a plain Image32, and must carry the red mask over.
             return dynamic_cast<Image32Masked*>(i) && !dynamic_cast<Image32*>(i) && i->format().redMask == 0xFF;
         }},
        {"16", makeRef<Image16>(k565, Size{1, 1}),
         [](Image* i) { return dynamic_cast<Image16*>(i) && i->format().greenMask == 0x07E0; }},
        {"24", makeRef<Image24>(Size{1, 1}), [](Image* i) { return dynamic_cast<Image24*>(i) != nullptr; }},
        {"8 grey", makeRef<Image8Gray>(Size{1, 1}), [](Image* i) { return dynamic_cast<Image8Gray*>(i) != nullptr; }},
        {"8 pal", pal, [](Image* i) { return dynamic_cast<Image8Pal*>(i) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto made = createCompatible(*c.image, Size{3, 2});
        ASSERT_TRUE(made);
        EXPECT_EQ(made->size(), (Size{3, 2}));
        EXPECT_TRUE(c.kind(made.get()));
    }
    EXPECT_TRUE(ReportCapture::lines().empty());

    // The new image gets its own palette, filled up to 256 entries with black. Changing its
    // colours therefore leaves the palette of the original alone.
    auto palMade = createCompatible(*pal, Size{1, 1});
    ASSERT_NE(palMade->palette(), nullptr);
    EXPECT_NE(palMade->palette(), palette.get());
    EXPECT_EQ(palMade->palette()->size(), 256u);
    EXPECT_EQ(palMade->palette()->color(1), Color32::green);
    EXPECT_EQ(palMade->palette()->color(2), Color32::black);
}

TEST(ImageGeometry, CloneOfPalettedImageLooksColoursUpAgain)
{
    // Entry 2 repeats entry 0: its pixels come back with index 0.
    auto palette = paletteOf({Color32::red, Color32::green, Color32::red});
    auto image = makeRef<Image8Pal>(Size{3, 1});
    image->setPalette(palette.get());
    image->row(0)[0] = 1;
    image->row(0)[1] = 2;
    image->row(0)[2] = 0;
    ReportCapture warnings;
    auto copy = clone(*image);
    ASSERT_TRUE(dynamic_cast<Image8Pal*>(copy.get()));
    EXPECT_EQ(copy->row(0)[0], 1);
    EXPECT_EQ(copy->row(0)[1], 0);
    EXPECT_EQ(copy->row(0)[2], 0);
    // One colour search for each of the three pixels. Cloning a paletted image thus keeps its
    // colours but may change its indexes, so code that gives meaning to index numbers can't rely
    // on the copy.
    EXPECT_EQ(ReportCapture::count("Performance issue: call to findColor()"), 3);

    auto argb = coordinates32(3, 3);
    auto argbCopy = clone(*argb);
    EXPECT_EQ(at(*argbCopy, 2, 1), at(*argb, 2, 1));
}

// Alpha layers ------------------------------------------------------------------

TEST(ImageOverlays, SeparateMakesLayersExclusive)
{
    // Overlays are handled in list order. A weak overlay is scaled by the base, 150 * 200 / 255 =
    // 117.6, cut to 117. An overlay of 190 over a base of 200 takes the whole level, becoming 200
    // while the base drops to 0. A base of 0 clears even an opaque overlay, and a base of 255
    // leaves weak ones unscaled.
    struct Case {
        const char* what;
        uint8_t base;
        std::vector<uint8_t> overlays;
        uint8_t baseAfter;
        std::vector<uint8_t> overlaysAfter;
    } cases[] = {
        {"opaque overlay takes the base", 200, {255, 100}, 0, {255, 100}},
        {"opaque overlay clears those before it", 200, {80, 255}, 0, {0, 255}},
        {"weak overlay scaled by the base", 200, {0, 150}, 200, {0, 117}},
        {"strong overlay takes the base's level", 200, {190}, 0, {200}},
        {"no base clears the overlays", 0, {40, 255}, 0, {0, 0}},
        {"opaque base keeps the overlays", 255, {40, 50}, 255, {40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto base = gray(1, 1, {c.base});
        // Two lists are needed because the function takes raw pointers: layers keeps the images
        // alive while list refers to them.
        std::vector<RefPtr<Image8Gray>> layers;
        std::vector<Image8Gray*> list;
        for (uint8_t v : c.overlays) {
            layers.push_back(gray(1, 1, {v}));
            list.push_back(layers.back().get());
        }
        separateOverlays(*base, list);
        EXPECT_EQ(base->row(0)[0], c.baseAfter);
        for (size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k]->row(0)[0], c.overlaysAfter[k]) << k;
        }
    }
}

TEST(ImageOverlays, MissingOrMisSizedOverlayIsRefusedWithoutChanges)
{
    // The values would change if any work were done before the refusal: the base of 0 would clear
    // the 50, and the overlay of 255 would bring the base's 200 down to 0. Since the valid overlay
    // comes first in both lists, the whole list has to be checked before a pixel is written.
    auto base = gray(2, 1, {0, 200});
    auto good = gray(2, 1, {50, 255});
    auto wide = gray(3, 1, {1, 2, 3});
    {
        ReportCapture warnings;
        std::vector<Image8Gray*> list{good.get(), wide.get()};
        separateOverlays(*base, list);
        EXPECT_EQ(ReportCapture::count("One of the alpha images was not the same size as the standard image"), 1);
    }
    {
        // A missing overlay is reported on the fatal channel, not as a warning, so it needs a
        // capture of its own.
        ReportCapture fatal(fatalChannel);
        std::vector<Image8Gray*> list{good.get(), nullptr};
        separateOverlays(*base, list);
        EXPECT_EQ(ReportCapture::count("**fatal error**: An alpha image does not exist"), 1);
    }
    EXPECT_EQ(good->row(0)[0], 50);
    EXPECT_EQ(base->row(0)[1], 200);
}

TEST(ImageDither, ASetSharesOneTableAndMatchesSingleConversions)
{
    auto palette = paletteOf({Color32::black, Color32::white, Color32::rgb(0, 128, 128), Color32::rgb(200, 40, 40)});
    RefPtr<Image32> first = coordinates32(9, 7);
    RefPtr<Image32> second = filled32(5, 4, Color32::rgb(90, 90, 200));
    // The null in the middle checks that results stay at the positions of their inputs, with an
    // empty entry instead of a shorter list.
    Image* images[] = {first.get(), nullptr, second.get()};
    const std::vector<RefPtr<Image8Pal>> set = createImage8PalSet(images, *palette, true);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_FALSE(set[1]) << "a missing image gives none";
    for (size_t i : {size_t(0), size_t(2)}) {
        RefPtr<Image8Pal> single = createImage8Pal(*images[i], *palette, true);
        EXPECT_EQ(indexPicture(*set[i]), indexPicture(*single));
    }
    // Compares pointers, not colours: the images of a set share one palette object.
    EXPECT_EQ(set[0]->palette(), set[2]->palette());
    EXPECT_EQ(set[0]->palette()->lookupCount(), 0) << "the bracket is closed again";
}
