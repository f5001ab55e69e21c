/*
 * Checks surfaces held in memory: conversion between raw pixels and RGB, refusal of bad sizes and
 * layouts, filling, copying and scrolling, and then the list of video modes. The copying tests
 * give every source pixel its own number and compare the result pixel by pixel with one worked out
 * separately. The helpers lock and unlock the surface around each access. Rectangles exclude their
 * right and bottom edges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/PixelSurface.h"
#include "platform/VideoModes.h"

using namespace platform;

namespace {

// Masks come in the order red, green, blue, so red sits in the lowest byte here: RGB 0x123456 is
// stored as 0x00563412.
constexpr PixelLayout kBlueHigh{32, 0x0000ffu, 0x00ff00u, 0xff0000u};

uint32_t pixelAt(PixelSurface& s, int x, int y)
{
    const uint8_t* p = s.lock() + y * s.pitch() + x * bytesPerPixel(s.layout());
    // Starts at zero because a 16-bit pixel fills only two of the four bytes.
    uint32_t v = 0;
    std::memcpy(&v, p, bytesPerPixel(s.layout()));
    s.unlock();
    return v;
}

void setPixel(PixelSurface& s, int x, int y, uint32_t v)
{
    std::memcpy(s.lock() + y * s.pitch() + x * bytesPerPixel(s.layout()), &v, bytesPerPixel(s.layout()));
    s.unlock();
}

// Every pixel its own value: x in the low bits, y above.
void numberPixels(PixelSurface& s)
{
    // The added 1 keeps every value off 0, which a fresh surface holds. Values stay distinct up to
    // 64 columns: (2, 1) becomes 67.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            setPixel(s, x, y, static_cast<uint32_t>(y * 64 + x + 1));
}

} // namespace

TEST(PixelLayout, ConvertsTheEngineFormatsBothWays)
{
    struct Case {
        const char* what;
        PixelLayout layout;
        uint32_t raw;
        uint32_t rgb;
    };
    // Narrow channels widen to the full range: 16 of 31 becomes 0x84, and one step is 0x08 in five
    // bits but 0x04 in the six bits of 565 green. Each RGB value is exactly what its raw value
    // widens to, so converting back must return the same raw value.
    const Case cases[] = {
        {"565 white", kLayout565, 0xffff, 0xffffff},        {"565 red", kLayout565, 0xf800, 0xff0000},
        {"565 green", kLayout565, 0x07e0, 0x00ff00},        {"565 blue", kLayout565, 0x001f, 0x0000ff},
        {"565 lowest steps", kLayout565, 0x0821, 0x080408}, {"555 red", kLayout555, 0x7c00, 0xff0000},
        {"555 lowest steps", kLayout555, 0x0421, 0x080808}, {"555 mid grey", kLayout555, 0x4210, 0x848484},
        {"8888", kLayout8888, 0x00123456, 0x123456},        {"blue high", kBlueHigh, 0x00563412, 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rawToRgb(c.raw, c.layout), c.rgb);
        EXPECT_EQ(rgbToRaw(c.rgb, c.layout), c.raw);
    }
}

TEST(PixelSurface, RefusesWhatCannotBeASurface)
{
    EXPECT_FALSE(PixelSurface::create(0, 10, kLayout565));
    EXPECT_FALSE(PixelSurface::create(10, -1, kLayout565));
    EXPECT_FALSE(PixelSurface::create(PixelSurface::kMaxSide + 1, 10, kLayout8888));
    EXPECT_FALSE(PixelSurface::create(10, 10, PixelLayout{24, 0xff0000, 0xff00, 0xff}));
    EXPECT_FALSE(PixelSurface::create(10, 10, PixelLayout{16, 0xf800, 0x0fe0, 0x001f})); // overlapping
    EXPECT_FALSE(PixelSurface::create(10, 10, PixelLayout{16, 0xf800, 0x07e0, 0}));      // no blue
    EXPECT_FALSE(PixelSurface::create(10, 10, PixelLayout{16, 0x1f0000, 0x07e0, 0x1f})); // outside 16 bits
    EXPECT_FALSE(PixelSurface::create(10, 10, PixelLayout{32, 0xff00ff, 0xff00, 0}));    // split mask
}

TEST(PixelSurface, RowsAreFourByteAlignedAndStartBlack)
{
    auto s = PixelSurface::create(3, 2, kLayout565);
    ASSERT_TRUE(s);
    // Three pixels of two bytes make 6, rounded up to 8; three of four bytes make 12 and need no
    // padding.
    EXPECT_EQ(s->pitch(), 8);
    EXPECT_EQ(PixelSurface::create(3, 2, kLayout8888)->pitch(), 12);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(*s, x, y), 0u);
    // Locks nest.
    s->lock();
    s->lock();
    s->unlock();
    EXPECT_EQ(s->lockCount(), 1);
    s->unlock();
    // One unlock too many leaves the count at 0, not below it.
    s->unlock();
    EXPECT_EQ(s->lockCount(), 0);
}

TEST(PixelSurface, FillIsCutToTheSurface)
{
    auto s = PixelSurface::create(4, 3, kLayout565);
    ASSERT_TRUE(s);
    // Cut to the surface this is {0, 1, 2, 3}: columns 0 and 1 of rows 1 and 2.
    const PixelRect r{-5, 1, 2, 99};
    s->fill(&r, 0xabcd);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(pixelAt(*s, x, y), (y >= 1 && x < 2) ? 0xabcdu : 0u);
        }
    s->fill(nullptr, 0x1234);
    EXPECT_EQ(pixelAt(*s, 3, 0), 0x1234u);
}

TEST(PixelSurface, BlitCutsBothSidesAndKeepsSourceAndDestinationInStep)
{
    struct Case {
        const char* what;
        PixelRect source;
        int x, y;
    };
    const Case cases[] = {
        {"inside", {1, 1, 4, 3}, 2, 2},
        {"source over the top left", {-2, -1, 3, 2}, 1, 1},
        {"destination over the bottom right", {0, 0, 6, 5}, 4, 3},
        {"destination over the top left", {2, 2, 6, 5}, -1, -2},
        {"far outside", {0, 0, 6, 5}, 0x7ffffff0, 0x7ffffff0},
        {"reversed rectangle", {4, 4, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = PixelSurface::create(6, 5, kLayout8888);
        auto dst = PixelSurface::create(7, 4, kLayout8888);
        numberPixels(*src);
        // A copy that is cut down to nothing, as in the far outside and reversed cases, still
        // succeeds.
        ASSERT_TRUE(dst->blitFrom(*src, c.source, c.x, c.y));
        // Works back from each destination pixel to its source. In the top left source case, (3,
        // 2) must hold source pixel (0, 0): cutting two columns and one row off the source moves
        // the destination from (1, 1) by as much.
        for (int y = 0; y < dst->height(); ++y)
            for (int x = 0; x < dst->width(); ++x) {
                // The source pixel that lands here, if any.
                const int64_t sx = int64_t(x) - c.x + c.source.left, sy = int64_t(y) - c.y + c.source.top;
                const bool covered = sx >= c.source.left && sx < c.source.right && sy >= c.source.top &&
                    sy < c.source.bottom && sx >= 0 && sx < 6 && sy >= 0 && sy < 5;
                const uint32_t want = covered ? static_cast<uint32_t>(sy * 64 + sx + 1) : 0u;
                ASSERT_EQ(pixelAt(*dst, x, y), want) << x << "," << y;
            }
    }
    // Both are 16 bits deep, but their masks differ and a blit does not convert.
    auto a = PixelSurface::create(4, 4, kLayout565);
    auto b = PixelSurface::create(4, 4, kLayout555);
    EXPECT_FALSE(a->blitFrom(*b, PixelRect{0, 0, 4, 4}, 0, 0));
}

TEST(PixelSurface, ScrollingWithinTheSurfaceMatchesACopyThroughAnotherSurface)
{
    // Overlapping moves in every direction, as a view scrolls.
    const int moves[][2] = {{0, 2}, {0, -2}, {3, 0}, {-3, 0}, {2, 1}, {-1, -3}, {1, -1}};
    for (const auto& mv : moves) {
        SCOPED_TRACE(testing::Message() << mv[0] << "," << mv[1]);
        for (const PixelLayout& layout : {kLayout565, kLayout8888}) {
            auto s = PixelSurface::create(9, 7, layout);
            auto expected = PixelSurface::create(9, 7, layout);
            auto copy = PixelSurface::create(9, 7, layout);
            numberPixels(*s);
            numberPixels(*expected);
            const PixelRect all{0, 0, 9, 7};
            // The snapshot gives the reference blit a source that its own writes cannot touch.
            // Pixels the move does not cover keep their old numbers, which is why both surfaces
            // are numbered first.
            copy->blitFrom(*s, all, 0, 0);
            expected->blitFrom(*copy, all, mv[0], mv[1]);
            // Moving down by 2 writes row 0 over row 2, so a copy running from the top would
            // destroy row 2 before it reached row 4.
            ASSERT_TRUE(s->blitFrom(*s, all, mv[0], mv[1]));
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x)
                    ASSERT_EQ(pixelAt(*s, x, y), pixelAt(*expected, x, y)) << x << "," << y;
        }
    }
}

TEST(VideoModes, OffersBothSizesAtBothDepths)
{
    const std::vector<VideoMode> modes = offeredVideoModes();
    const std::vector<VideoMode> expected = {
        {800, 600, kLayout565}, {800, 600, kLayout8888}, {1024, 768, kLayout565}, {1024, 768, kLayout8888}};
    EXPECT_EQ(modes, expected);
    ASSERT_TRUE(findVideoMode(1024, 768, 16));
    EXPECT_EQ(findVideoMode(1024, 768, 16)->layout, kLayout565);
    EXPECT_FALSE(findVideoMode(640, 480, 32));
    EXPECT_FALSE(findVideoMode(800, 600, 24));
    // The desktop's layout depends on the machine, so only its usability is checked.
    EXPECT_TRUE(isUsableLayout(desktopLayout()));
}
