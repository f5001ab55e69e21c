/*
 * Checks that a region holds its area as rectangles without overlap through adding, subtracting,
 * clipping and moving. regionOf builds a region from a list of adds and rectsOf copies it back
 * out, so most checks compare whole lists, order included; changing how the region splits or
 * stores its pieces breaks them even if the area is the same. The last test checks the area alone
 * against a pixel mask. PrintTo is in the namespace of Rect because GoogleTest finds it by
 * argument-dependent lookup.
 */
#include <gtest/gtest.h>

#include <vector>

#include "halcyx/math/Region.h"

using namespace halcyx;

namespace {

using Rects = std::vector<Rect>;

Rects rectsOf(const Region& region)
{
    return Rects(region.begin(), region.end());
}

Region regionOf(const Rects& adds)
{
    Region region;
    for (const Rect& r : adds)
        region.addRect(r);
    return region;
}

} // namespace

namespace halcyx {
// Prints rectangles in failure messages.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
} // namespace halcyx

TEST(Region, AddRectSequences)
{
    struct Case {
        const char* what;
        Rects adds;
        Rects expected;
    };
    // In the wider strip case the fused strip 0..30 x 0..10 covers 300, more than the 200 of the
    // existing rectangle, which is cut down to its lower half. In the shorter rectangle case
    // fusing would give 20 x 5 = 100, no more than the added rectangle has, so both stay.
    const Case cases[] = {
        {"empty rectangle adds nothing", {{5, 5, 5, 9}}, {}},
        {"side by side, same height, fuse", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"stacked, same width, fuse", {{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},
        {"stacked, different widths, stay apart", {{0, 0, 10, 10}, {0, 10, 20, 20}}, {{0, 0, 10, 10}, {0, 10, 20, 20}}},
        {"wider strip preferred when it covers more",
         {{0, 0, 10, 20}, {10, 0, 30, 10}},
         {{0, 10, 10, 20}, {0, 0, 30, 10}}},
        {"shorter existing rectangle kept", {{0, 0, 10, 5}, {10, 0, 20, 10}}, {{0, 0, 10, 5}, {10, 0, 20, 10}}},
        {"covering rectangle swallows", {{2, 2, 4, 4}, {6, 6, 8, 8}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"inside adds nothing", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
        {"overlap adds only the outside parts",
         {{0, 0, 10, 10}, {5, 5, 15, 15}},
         {{0, 0, 10, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rectsOf(regionOf(c.adds)), c.expected);
    }
}

TEST(Region, SubtractSplitsInTheGivenOrder)
{
    Region region = regionOf({{0, 0, 20, 20}});
    region.subtractRect({5, 5, 15, 15});
    // The left and right pieces come first and are only as high as the hole; the upper and lower
    // ones take the full width. The areas add up: 50 + 50 + 100 + 100 = 400 - 100.
    EXPECT_EQ(rectsOf(region), (Rects{{0, 5, 5, 15}, {15, 5, 20, 15}, {0, 0, 20, 5}, {0, 15, 20, 20}}));

    struct Case {
        Rect s;
        Rects expected;
    };
    const Case cases[] = {
        {{20, 0, 30, 20}, {{0, 0, 20, 20}}},                 // touching only: unchanged
        {{-5, -5, 25, 25}, {}},                              // covers all
        {{-5, 10, 25, 30}, {{0, 0, 20, 10}}},                // full width, lower part
        {{-5, 5, 25, 10}, {{0, 10, 20, 20}, {0, 0, 20, 5}}}, // full width band inside
        {{-5, -5, 25, 10}, {{0, 10, 20, 20}}},               // full width, upper part
        {{10, -5, 30, 25}, {{0, 0, 10, 20}}},                // full height, right part
        {{-5, -5, 10, 25}, {{10, 0, 20, 20}}},               // full height, left part
        {{5, -5, 10, 25}, {{10, 0, 20, 20}, {0, 0, 5, 20}}}, // full height slice
    };
    for (const Case& c : cases) {
        Region r = regionOf({{0, 0, 20, 20}});
        r.subtractRect(c.s);
        EXPECT_EQ(rectsOf(r), c.expected) << c.s.left << "," << c.s.top << "," << c.s.right << "," << c.s.bottom;
    }
}

TEST(Region, IntersectAndQueries)
{
    Region region = regionOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
    EXPECT_FALSE(region.intersectsRect({10, 0, 20, 10})); // touches both, overlaps none
    EXPECT_TRUE(region.intersectsRect({9, 9, 21, 11}));

    Region clipped = region;
    clipped.intersectRect({5, 5, 25, 25});
    EXPECT_EQ(rectsOf(clipped), (Rects{{5, 5, 10, 10}, {20, 5, 25, 10}}));
    clipped.intersectRect({0, 0, 0, 0});
    EXPECT_TRUE(clipped.isEmpty());

    Region moved;
    moved.copyTranslated(region, {3, -2});
    EXPECT_EQ(rectsOf(moved), (Rects{{3, -2, 13, 8}, {23, -2, 33, 8}}));

    Region grown = region;
    // The region is its own argument here, so code that walks the argument while changing its own
    // list would go wrong.
    grown.addRegion(grown);
    EXPECT_EQ(rectsOf(grown), rectsOf(region));
    grown.subtractRegion(grown);
    EXPECT_TRUE(grown.isEmpty());
}

TEST(Region, StaysDisjointAndExact)
{
    // A pseudo-random sequence of adds and subtracts compared against a pixel mask.
    uint32_t seed = 12345;
    auto next = [&](int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(n));
    };
    Region region;
    bool mask[40][40] = {};
    for (int step = 0; step < 400; ++step) {
        const int32_t l = next(36), t = next(36);
        // r stays inside the mask: next(40 - l) is at most 39 - l, so the right edge is at most l
        // + 1 + 39 - l = 40. The added 1 keeps r from being empty.
        const Rect r{l, t, l + 1 + next(40 - l), t + 1 + next(40 - t)};
        const bool add = next(3) != 0;
        add ? region.addRect(r) : region.subtractRect(r);
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                mask[y][x] = add;
        // A count rather than a flag, so that a pixel held by two rectangles shows up as 2.
        int covered[40][40] = {};
        for (const Rect& q : region) {
            ASSERT_FALSE(q.isEmpty());
            for (int32_t y = q.top; y < q.bottom; ++y)
                for (int32_t x = q.left; x < q.right; ++x)
                    ++covered[y][x];
        }
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(covered[y][x], mask[y][x] ? 1 : 0) << "step " << step << " at " << x << "," << y;
    }
}
