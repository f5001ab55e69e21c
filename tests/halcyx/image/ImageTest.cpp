/*
 * Checks the image classes themselves: how they are built, how each format stores and returns a
 * colour, and how bounds, clips and locks limit access. Many tests fill the pixel memory with a
 * marker byte, act through the image's methods and then look at the raw bytes, so a write in the
 * wrong place shows up. Reference counts, lock counts and copy rectangles are compared with values
 * worked out by hand. Extreme coordinates near the int32 limits are included, because the extents
 * and the copy clipping must not wrap around there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "halcyx/image/Image16.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image32Masked.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/string/Exception.h"
#include "tests/halcyx/image/TestPixelFormats.h"

using namespace halcyx;

namespace {

using imagetest::k555;
using imagetest::k565;

// An Image32 whose lock can be made to fail, counting lock and unlock calls.
class LockProbe : public Image32 {
public:
    // Starts with a working lock and both counters at 0; the tests change lockWorks directly.
    explicit LockProbe(const Size& size) : Image32(size) {}
    bool lock() override
    {
        // Counts attempts, so a lock that then fails is included.
        ++locks;
        return lockWorks;
    }
    void unlock() override { ++unlocks; }
    // While this is false, lock() refuses, and the image must neither touch its pixels nor call
    // unlock().
    bool lockWorks = true;
    int locks = 0;
    int unlocks = 0;
};

// Address of a stored pixel: the start of its row plus the bytes per pixel times x. At 16 bits, x
// = 2 is 4 bytes into the row. Only whole-byte depths work, and the point is not checked.
const uint8_t* pixelBytes(Image* image, Point p)
{
    return image->row(p.y) + p.x * (image->depth() / 8);
}

// The expected colours come from a formula and not from a saved copy, so the original value of an
// overwritten pixel is still known. Moving row 10 to row 14 shows the danger: row 14 is itself a
// source row, and a plain top-down copy would destroy it before reading it.
TEST(Image, AThirtyTwoBitImageMovesARectangleWithinItselfWhicheverWayItOverlaps)
{
    struct Case {
        const char* what;
        Point to;
        Rect from;
        Rect moved; // where the source's pixels arrive
    };
    const Case cases[] = {
        {"down and right", {12, 14}, {10, 10, 40, 30}, {12, 14, 42, 34}},
        {"up and left", {7, 4}, {10, 10, 40, 30}, {7, 4, 37, 24}},
        {"right along the rows", {13, 10}, {10, 10, 40, 30}, {13, 10, 43, 30}},
        {"left along the rows", {6, 10}, {10, 10, 40, 30}, {6, 10, 36, 30}},
        {"cut by the image", {40, 50}, {0, 0, 40, 40}, {40, 50, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Image32> picture = makeRef<Image32>(Size{64, 64});
        Image32& image = *picture;
        auto colourAt = [](int32_t x, int32_t y) {
            // Different for every pixel. x * 3 stays below 256 for x up to 63, and y * 5 wraps (52
            // * 5 = 260 becomes 4) but does not repeat within 64 rows, as 5 is odd.
            return Color32::rgb(uint8_t(x * 3), uint8_t(y * 5), uint8_t(x ^ y));
        };
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                image.setPixel(Point{x, y}, colourAt(x, y));
        image.copyWithin(c.to, &c.from, nullptr);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                // Pixels inside the target show the source shifted by the distance of the move;
                // all others must be unchanged. In the first case (12,14) comes from (10,10). In
                // the last one only 24 by 14 pixels fit into the image.
                const bool moved = c.moved.contains(Point{x, y});
                const Point src =
                    moved ? Point{c.from.left + x - c.moved.left, c.from.top + y - c.moved.top} : Point{x, y};
                // Stops at the first wrong pixel, so one bad move does not print thousands of
                // failures.
                ASSERT_EQ(image.getPixel(Point{x, y}), colourAt(src.x, src.y)) << x << "," << y;
            }
    }
}

} // namespace

TEST(Image, ConstructionSetsDepthPitchAndNoPalette)
{
    RefPtr<Palette> palette = makeRef<Palette>();
    PixelFormat withPalette;
    withPalette.bitsPerPixel = 8;
    // The format now holds a reference of its own beside the local one, which makes two.
    withPalette.setPalette(palette.get());
    EXPECT_EQ(palette->refCount(), 2);

    struct Case {
        const char* what;
        RefPtr<Image> image;
        int depth;
        // Width times bytes per pixel with no padding: 7 pixels take 7, 14, 21 or 28 bytes.
        int pitch;
    };
    const Case cases[] = {
        {"8pal", RefPtr<Image>::adopt(new Image8Pal(Size{7, 3})), 8, 7},
        {"8gray", RefPtr<Image>::adopt(new Image8Gray(Size{7, 3})), 8, 7},
        {"16", RefPtr<Image>::adopt(new Image16(k565, Size{7, 3})), 16, 14},
        {"24", RefPtr<Image>::adopt(new Image24(Size{7, 3})), 24, 21},
        {"32 masked", RefPtr<Image>::adopt(new Image32Masked(k565, Size{7, 3})), 32, 28},
        {"32", RefPtr<Image>::adopt(new Image32(Size{7, 3})), 32, 28},
    };
    // By reference, since a copied case would hold a second reference and the refCount check would
    // see 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.image->depth(), c.depth);
        EXPECT_EQ(c.image->pitch(), c.pitch);
        EXPECT_EQ(c.image->width(), 7);
        EXPECT_EQ(c.image->height(), 3);
        EXPECT_NE(c.image->pixels(), nullptr);
        EXPECT_EQ(c.image->lockCount(), 0);
        EXPECT_EQ(c.image->palette(), nullptr);
        EXPECT_EQ(c.image->className(), WideString("Image"));
        EXPECT_EQ(c.image->refCount(), 1);
    }

    // A 16-bit image built from a format that carries a palette does not take it.
    RefPtr<Image16> fromPal = RefPtr<Image16>::adopt(new Image16(withPalette, Size{2, 2}));
    EXPECT_EQ(fromPal->palette(), nullptr);
    EXPECT_EQ(fromPal->depth(), 16);
    EXPECT_EQ(palette->refCount(), 2);

    RefPtr<Image32> argb = RefPtr<Image32>::adopt(new Image32(Size{1, 1}));
    EXPECT_TRUE(argb->format().isArgb32());
    EXPECT_TRUE(argb->format().name.isEmpty());
}

TEST(Image, ImpossibleSizesThrowOutOfMemory)
{
    EXPECT_THROW(RefPtr<Image>::adopt(new Image32(Size{-1, 4})), Exception);
    // One row would take 0x20000000 * 4 = 2^31 bytes, just beyond the int32 range, and both rows
    // together 2^32.
    EXPECT_THROW(RefPtr<Image>::adopt(new Image32(Size{0x20000000, 2})), Exception);
    // An image without pixels is allowed, and its pixel pointer can still be read.
    RefPtr<Image> empty = RefPtr<Image>::adopt(new Image24(Size{0, 0}));
    EXPECT_EQ(empty->pixels()[0], 0); // the spare byte
}

// Each plain class stores its layout and reads it back.
TEST(Image, PixelLayouts)
{
    const Color32 c = Color32::rgb(0x33, 0x22, 0x11, 0x80); // red 0x33, green 0x22, blue 0x11
    struct Case {
        const char* what;
        RefPtr<Image> image;
        std::vector<uint8_t> bytes; // stored at the pixel
        // What getPixel() must return. The 16-bit formats lose low bits, which come back as zeros:
        // red 0x33 is stored as 0x33 >> 3 = 6 and read as 6 << 3 = 0x30.
        Color32 back;
    };
    const Case cases[] = {
        {"24", RefPtr<Image>::adopt(new Image24(Size{3, 2})), {0x11, 0x22, 0x33}, Color32::rgb(0x33, 0x22, 0x11)},
        {"32", RefPtr<Image>::adopt(new Image32(Size{3, 2})), {0x11, 0x22, 0x33, 0x80}, c},
        // red in the lowest byte, alpha dropped
        {"32 masked bgr",
         RefPtr<Image>::adopt(new Image32Masked(PixelFormat(32, 0xFF, 0xFF00, 0xFF0000), Size{3, 2})),
         {0x33, 0x22, 0x11, 0x00},
         Color32::rgb(0x33, 0x22, 0x11)},
        // 565: (0x33 >> 3) << 11 | (0x22 >> 2) << 5 | (0x11 >> 3) = 0x3102, little-endian
        {"565", RefPtr<Image>::adopt(new Image16(k565, Size{3, 2})), {0x02, 0x31}, Color32::rgb(0x30, 0x20, 0x10)},
        // 555: (0x33 >> 3) << 10 | (0x22 >> 3) << 5 | (0x11 >> 3) = 0x1882
        {"555", RefPtr<Image>::adopt(new Image16(k555, Size{3, 2})), {0x82, 0x18}, Color32::rgb(0x30, 0x20, 0x10)},
        // (54 x 0x33 + 183 x 0x22 + 19 x 0x11) >> 8 = 9299 >> 8 = 36
        {"8gray", RefPtr<Image>::adopt(new Image8Gray(Size{3, 2})), {36}, Color32::rgb(36, 36, 36)},
    };
    // The last pixel of the 3 by 2 image, so both the row offset and the column offset are used
    // and there is a neighbour to its left.
    const Point at{2, 1};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The bracket stays open until the end of the loop body, so it covers the direct memory
        // access as well as the pixel calls.
        Image::Access access(k.image.get());
        ASSERT_TRUE(access.ok());
        // The marker byte differs from all the expected bytes, so a byte that was not written
        // cannot pass as correct.
        std::memset(k.image->pixels(), 0xEE, static_cast<size_t>(k.image->pitch()) * 2);
        k.image->setPixel(at, c);
        EXPECT_EQ(std::memcmp(pixelBytes(k.image.get(), at), k.bytes.data(), k.bytes.size()), 0);
        EXPECT_EQ(k.image->getPixel(at).value(), k.back.value());
        // the neighbour before it is untouched
        EXPECT_EQ(pixelBytes(k.image.get(), Point{1, 1})[0], 0xEE);
    }
}

TEST(Image, GreyLevels)
{
    struct Case {
        Color32 colour;
        uint8_t grey;
    };
    // The weights 54, 183 and 19 add up to 256, so white stays 255. Pure red gives 54 * 255 >> 8 =
    // 53, green 183 * 255 >> 8 = 182 and blue 19 * 255 >> 8 = 18.
    const Case cases[] = {{Color32::red, 53}, {Color32::white, 255}, {Color32::green, 182}, {Color32::blue, 18}};
    RefPtr<Image8Gray> image = RefPtr<Image8Gray>::adopt(new Image8Gray(Size{1, 1}));
    for (const Case& c : cases) {
        image->setPixel(Point{0, 0}, c.colour);
        EXPECT_EQ(image->pixels()[0], c.grey);
    }
}

TEST(Image, PalettisedPixels)
{
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors({Color32::rgb(0, 0, 0), Color32::rgb(200, 10, 10, 7), Color32::rgb(10, 10, 200)});
    RefPtr<Image8Pal> image = RefPtr<Image8Pal>::adopt(new Image8Pal(Size{4, 1}));
    image->setPalette(palette.get());
    // Storing a colour means searching the palette, so the writes stand between beginLookup() and
    // endLookup(). Neither colour is in the palette, and the nearest entry wins: (250,0,0) goes to
    // entry 1 and (0,0,180) to entry 2.
    palette->beginLookup();
    image->setPixel(Point{0, 0}, Color32::rgb(250, 0, 0));
    image->setPixel(Point{1, 0}, Color32::rgb(0, 0, 180));
    palette->endLookup();
    EXPECT_EQ(image->pixels()[0], 1);
    EXPECT_EQ(image->pixels()[1], 2);
    EXPECT_EQ(image->getPixel(Point{0, 0}).value(), Color32::rgb(200, 10, 10, 7).value()); // all four bytes
    // An index beyond a short palette reads as opaque black instead of past its end.
    image->pixels()[2] = 200;
    EXPECT_EQ(image->getPixel(Point{2, 0}), Color32::black);
    // Without a palette the image behaves as with an empty one.
    image->setPalette(nullptr);
    image->setPixel(Point{3, 0}, Color32::red);
    // With no entries to search, the stored index is the grey level of red, 54 * 255 >> 8 = 53.
    EXPECT_EQ(image->pixels()[3], 53);
    EXPECT_EQ(image->getPixel(Point{3, 0}), Color32::black);
}

TEST(Image, ReadAndWritePixelHonourBoundsAndClip)
{
    RefPtr<Image32> image = RefPtr<Image32>::adopt(new Image32(Size{4, 3}));
    std::memset(image->pixels(), 0x55, 4 * 3 * 4);
    const uint32_t fill = 0x55555555u;
    // A clip of four zeros rejects every point, while a null clip accepts all points of the image.
    const Rect zeros{};
    const Rect inner{1, 1, 3, 2};
    // Reaches beyond the image on three sides, so the image bounds must still hold on their own;
    // only its right edge at 2 cuts into the image.
    const Rect overhang{-5, -5, 2, 100};
    struct Case {
        Point p;
        const Rect* clip;
        bool inside;
    };
    const Case cases[] = {
        {{-1, 0}, nullptr, false}, {{4, 0}, nullptr, false},   {{0, 3}, nullptr, false}, {{3, 2}, nullptr, true},
        {{0, 0}, &zeros, false},   {{1, 1}, &inner, true},     {{3, 1}, &inner, false},  {{2, 2}, &inner, false},
        {{1, 2}, &overhang, true}, {{2, 0}, &overhang, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << (c.clip ? " clipped" : ""));
        // A rejected read returns 0, which cannot be confused with the fill value.
        EXPECT_EQ(image->readPixel(c.p, c.clip).value(), c.inside ? fill : 0u);
        image->writePixel(c.p, Color32::fromValue(0x01020304u), c.clip);
        if (c.inside) {
            EXPECT_EQ(image->readPixel(c.p, nullptr).value(), 0x01020304u);
            // Puts the fill value back, so the next case and the final scan again start from a
            // uniform image.
            image->writePixel(c.p, Color32::fromValue(fill), nullptr);
        }
    }
    // Nothing outside the accepted points was written.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(image->pixels())[i], fill) << i;
    }
}

TEST(Image, LockBrackets)
{
    RefPtr<LockProbe> image = RefPtr<LockProbe>::adopt(new LockProbe(Size{2, 2}));
    {
        // The first bracket calls lock() and its end calls unlock(). The read and write inside it
        // need access too, but must not lock again, so lockCount() stays at 1 and each probe
        // counter ends at 1.
        Image::Access outer(image.get());
        ASSERT_TRUE(outer.ok());
        image->readPixel(Point{0, 0}, nullptr); // nested: shares the outer bracket
        image->writePixel(Point{1, 1}, Color32::white, nullptr);
        EXPECT_EQ(image->lockCount(), 1);
    }
    EXPECT_EQ(image->locks, 1);
    EXPECT_EQ(image->unlocks, 1);
    EXPECT_EQ(image->lockCount(), 0);

    // A failing lock: failure value, nothing written, the count stays 0.
    image->lockWorks = false;
    // 2 * 2 pixels of 4 bytes are 16 bytes. The marker shows whether the refused write reached
    // memory.
    std::memset(image->pixels(), 0x77, 16);
    EXPECT_EQ(image->readPixel(Point{0, 0}, nullptr).value(), 0u);
    image->writePixel(Point{0, 0}, Color32::white, nullptr);
    EXPECT_EQ(image->pixels()[0], 0x77);
    EXPECT_EQ(image->lockCount(), 0);
    // Still the one from the first bracket: a lock that failed must not be followed by an unlock.
    EXPECT_EQ(image->unlocks, 1);
    // Closing a bracket that was never opened changes nothing.
    image->endAccess();
    EXPECT_EQ(image->lockCount(), 0);
    EXPECT_EQ(image->unlocks, 1);
}

TEST(Image, RectangleExtentsKeepTheirSign)
{
    // A difference beyond the int32 range is held at its limit, never wrapped.
    EXPECT_EQ((Rect{1, 0, INT_MIN, 16}).width(), INT_MIN);
    // The true difference is 2^32 - 1, so the width is held at INT_MAX.
    EXPECT_EQ((Rect{INT_MIN, 0, INT_MAX, 0}).width(), INT_MAX);
    EXPECT_EQ((Rect{0, INT_MAX, 0, INT_MIN}).height(), INT_MIN);
    // An ordinary extent is plain subtraction: 4 - (-3) = 7.
    EXPECT_EQ((Rect{0, -3, 0, 4}).height(), 7);
}

TEST(Image, ClipCopyRects)
{
    // The two images differ in size, so a rectangle cut by the wrong one gives a different result.
    // The 6 by 5 destination limits a copy of the whole source.
    RefPtr<Image> source = RefPtr<Image>::adopt(new Image32(Size{10, 8}));
    RefPtr<Image> destination = RefPtr<Image>::adopt(new Image32(Size{6, 5}));
    const Rect none{};
    struct Case {
        const char* what;
        Point at;
        // Left empty, it is passed as a null pointer and means the whole source. That is different
        // from a given rectangle of four zeros, which copies nothing.
        std::optional<Rect> source;
        std::optional<Rect> clip;
        // The two output rectangles are compared only when something is left to copy. Raising the
        // source moves the destination by the same amount: {-2,-1,3,3} placed at (1,1) loses 2
        // columns and 1 row, so the copy starts at (3,2) and covers 3 by 3 pixels.
        Rect sourceOut;
        Rect destinationOut;
        bool nonEmpty;
    };
    const Case cases[] = {
        {"whole image, cut by the destination", {0, 0}, {}, {}, {0, 0, 6, 5}, {0, 0, 6, 5}, true},
        {"source raised to 0 moves the destination", {1, 1}, Rect{-2, -1, 3, 3}, {}, {0, 0, 3, 3}, {3, 2, 6, 5}, true},
        {"negative destination point", {-2, -3}, Rect{1, 1, 5, 6}, {}, {3, 4, 5, 6}, {0, 0, 2, 2}, true},
        {"clip rectangle", {0, 0}, {}, Rect{2, 1, 4, 9}, {2, 1, 4, 5}, {2, 1, 4, 5}, true},
        {"clip of four zeros", {0, 0}, {}, none, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {"source of four zeros", {1, 1}, none, {}, {0, 0, 0, 0}, {1, 1, 1, 1}, false},
        {"outside the destination", {7, 0}, {}, {}, {0, 0, -1, 5}, {7, 0, 6, 5}, false},
        {"reversed by more than the int32 range", {-1, 0}, Rect{1, 0, INT_MIN, 16}, {}, none, none, false},
        {"reversed at the limits", {0, 0}, Rect{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {}, none, none, false},
        {"reversed inside the image", {0, 0}, Rect{5, 1, 2, 4}, {}, none, none, false},
        {"everything, placed back at the origin",
         {INT_MIN, INT_MIN},
         Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         {},
         {0, 0, 6, 5},
         {0, 0, 6, 5},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Preset to coordinates that no expected rectangle contains, so outputs that were never
        // written fail the comparison.
        Rect s{9, 9, 9, 9};
        Rect d{9, 9, 9, 9};
        bool ok = source->clipCopyRects(destination.get(), c.at, c.source ? &*c.source : nullptr,
                                        c.clip ? &*c.clip : nullptr, s, d);
        EXPECT_EQ(ok, c.nonEmpty);
        if (c.nonEmpty) {
            EXPECT_EQ(s, c.sourceOut);
            EXPECT_EQ(d, c.destinationOut);
            // The copy does not scale, so both rectangles must have the same size.
            EXPECT_EQ(s.width(), d.width());
            EXPECT_EQ(s.height(), d.height());
        } else {
            // With nothing to copy, only emptiness is promised. One empty rectangle is enough, and
            // the exact coordinates are left open.
            EXPECT_TRUE(s.isEmpty() || d.isEmpty());
        }
    }
}
