// The software side of the immediate path: clipping triangles to the clip
// rectangle, the tile's corner colours and the see-through fade.
#include <gtest/gtest.h>

#include <vector>

#include "halcyx/display/directx7/ImmediateDrawing.h"
#include "halcyx/display/directx7/PolygonClipper.h"
#include "halcyx/render/RenderInfo.h"

namespace halcyx {
namespace {

TLVertex at(float x, float y, uint32_t colour = 0xFF000000u, float u = 0.0f)
{
    return TLVertex{x, y, kFlatDepth, kFlatRhw, colour, u, 0.0f};
}

struct Corner {
    float x;
    float y;
};

TEST(PolygonClipper, CutsTrianglesToTheRectangleWithRightAndBottomExclusive)
{
    const ClipBox box{0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f};
    struct Case {
        const char* name;
        TLVertex a, b, c;
        bool drawn;
        std::vector<Corner> polygon;
    };
    const Case cases[] = {
        {"inside", at(1, 1), at(9, 1), at(1, 9), true, {{1, 1}, {9, 1}, {1, 9}}},
        {"left of it", at(-9, 1), at(-1, 1), at(-5, 9), false, {}},
        {"one corner past the right", at(0, 0), at(20, 0), at(0, 8), true, {{0, 0}, {10, 0}, {10, 4}, {0, 8}}},
        {"a corner on the right edge is outside",
         at(0, 0),
         at(10, 0),
         at(0, 5),
         true,
         {{0, 0}, {10, 0}, {10, 0}, {0, 5}}},
        {"two corners above the top", at(2, -10), at(8, -10), at(5, 5), true, {{5, 5}, {4, 0}, {6, 0}}},
        {"below the bottom edge exactly", at(0, 10), at(10, 10), at(5, 20), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonClipper<TLVertex> clipper;
        ASSERT_EQ(clipper.clip(c.a, c.b, c.c, box), c.drawn);
        if (!c.drawn)
            continue;
        ASSERT_EQ(clipper.fanCount(), static_cast<int32_t>(c.polygon.size()));
        // The same polygon in the same turn, whichever vertex it starts at.
        int32_t start = -1;
        for (int32_t i = 0; i < clipper.fanCount(); ++i) {
            const TLVertex& v = clipper.vertices()[clipper.fan()[i]];
            if (v.x == c.polygon[0].x && v.y == c.polygon[0].y)
                start = i;
        }
        ASSERT_GE(start, 0);
        for (size_t k = 0; k < c.polygon.size(); ++k) {
            const TLVertex& v = clipper.vertices()[clipper.fan()[(size_t(start) + k) % c.polygon.size()]];
            EXPECT_FLOAT_EQ(v.x, c.polygon[k].x) << k;
            EXPECT_FLOAT_EQ(v.y, c.polygon[k].y) << k;
        }
    }
}

TEST(PolygonClipper, CutPointsCarryColourAndTextureFromBothEnds)
{
    // Black at x 0, white at x 20, u 0..1: the cut at x 10 is half way.
    const TLVertex a = at(0, 0, 0xFF000000u, 0.0f);
    const TLVertex b = at(20, 0, 0xFFFFFFFFu, 1.0f);
    const TLVertex mid = interpolateAtX(a, b, 10.0f);
    EXPECT_FLOAT_EQ(mid.x, 10.0f);
    EXPECT_FLOAT_EQ(mid.u, 0.5f);
    EXPECT_FLOAT_EQ(mid.rhw, 1.0f / kFlatDepth);
    // 255 x 32768 >> 16 = 127 in each colour byte; alpha stays 255.
    EXPECT_EQ(mid.diffuse, 0xFF7F7F7Fu);
    // The other way round the bytes fall: 255 + (-255 x 32768 >> 16) = 127.
    EXPECT_EQ(interpolateAtX(b, a, 10.0f).diffuse, 0xFF7F7F7Fu);
    // An edge along the clip line cuts in its middle.
    EXPECT_FLOAT_EQ(interpolateAtX(at(5, 0), at(5, 8), 5.0f).y, 4.0f);
}

TEST(ImmediateDrawing, TileCornersTakeTheBlendAndTheFadeOpensAroundTheOrigin)
{
    const CornerLights lights{ColorVector(1.0f, 0.5f, 0.0f), ColorVector(0.5f, 0.5f, 0.5f),
                              ColorVector(2.0f, 2.0f, 2.0f), ColorVector(0.0f, 0.0f, 0.0f)};
    const ColorVector blend(0.0f, 1.0f, 0.5f);
    // Amount 0: the lights unchanged (clamped to 1).
    const auto plain = ImmediateDrawing::cornerColours(lights, blend, 0.0f);
    EXPECT_EQ(plain[0], 0xFFFF7F00u);
    EXPECT_EQ(plain[1], 0xFF7F7F7Fu);
    EXPECT_EQ(plain[2], 0xFFFFFFFFu);
    EXPECT_EQ(plain[3], 0xFF000000u);
    // Amount 1: light x blend colour.
    const auto blended = ImmediateDrawing::cornerColours(lights, blend, 1.0f);
    EXPECT_EQ(blended[0], 0xFF007F00u);
    EXPECT_EQ(blended[2], 0xFF00FFFFu);
    // The mean of two colours byte by byte, alpha included.
    EXPECT_EQ(ImmediateDrawing::averageColour(0xFF0000FFu, 0x0000FF01u), 0x7F007F80u);
    // Transparent at the origin, opaque from about 89 pixels on.
    EXPECT_EQ(ImmediateDrawing::fadeAlpha(400.0f, 300.0f, 400.0f, 300.0f), 0);
    EXPECT_EQ(ImmediateDrawing::fadeAlpha(440.0f, 300.0f, 400.0f, 300.0f), 51);
    EXPECT_EQ(ImmediateDrawing::fadeAlpha(490.0f, 300.0f, 400.0f, 300.0f), 255);
}

} // namespace
} // namespace halcyx
