#include <gtest/gtest.h>

#include "halcyx/math/Segment3.h"

using namespace halcyx;

TEST(Segment3, ClipToBox)
{
    struct Case {
        const char* what;
        Segment3 in;
        IntegerBox box;
        Segment3 out;
    };
    const IntegerBox cube{{0, 0, 0}, {8, 8, 8}};
    const Segment3 zeros;
    const Case cases[] = {
        {"crossing along x", {{-10, 5, 5}, {10, 5, 5}}, cube, {{0, 5, 5}, {7, 5, 5}}},
        {"wholly left", {{-10, 5, 5}, {-1, 6, 6}}, cube, zeros},
        {"wholly at the maximum", {{8, 1, 1}, {12, 2, 2}}, cube, zeros},
        {"inside", {{1, 2, 3}, {4, 5, 6}}, cube, {{1, 2, 3}, {4, 5, 6}}},
        {"diagonal", {{-4, -4, 0}, {12, 12, 0}}, cube, {{0, 0, 0}, {7, 7, 0}}},
        {"vertical", {{3, -5, 1}, {3, 10, 1}}, cube, {{3, 0, 1}, {3, 7, 1}}},
        // x: p0 -> (0, 2*6/12 = 1, 2*3/12 = 0); p1 -> (7, 9*6/12 = 4, 9*3/12 = 2).
        // y: p1 at 4 >= 4 -> from the given p0: (-2 + 3*12/6 = 4, 3, 3*3/6 = 1).
        {"two axes, truncating", {{-2, 0, 0}, {10, 6, 3}}, IntegerBox{{0, 0, 0}, {8, 4, 8}}, {{0, 1, 0}, {4, 3, 1}}},
        // Passes beside the corner: both ends end up at x = 2, which the final test rejects.
        {"beside the corner", {{-1, 4, 0}, {4, -1, 0}}, IntegerBox{{0, 0, 0}, {2, 2, 8}}, zeros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Segment3 s = c.in;
        s.clipToBox(c.box);
        EXPECT_EQ(s.p0, c.out.p0);
        EXPECT_EQ(s.p1, c.out.p1);
    }
}

TEST(Segment3, HugeCoordinatesDoNotOverflow)
{
    // The line runs at y = 10^9 where x enters the box, so it misses. The
    // 32-bit arithmetic wraps on the way (spans of 4 x 10^9) without undefined
    // behaviour, and the final test still rejects what it computed.
    Segment3 s{{-2000000000, 0, 0}, {2000000000, 2000000000, 5}};
    s.clipToBox(IntegerBox{{0, 0, 0}, {100, 100, 100}});
    EXPECT_EQ(s, Segment3{});
}
