/*
 * Checks the isometric projection from world and map coordinates to screen pixels and back.
 * Setting an origin stores an even pixel offset that later projections add, and unprojecting has
 * to take that offset out again. The last test feeds coordinates whose pixel positions lie far
 * outside the 32-bit range, where results must clamp instead of overflowing.
 */
#include <gtest/gtest.h>

#include "halcyx/render/IsoProjection.h"

using namespace halcyx;

TEST(IsoProjectionMap, SetOriginRoundsOffsetsDownToEven)
{
    IsoProjection p;
    // 24 x (0.25 - 0.03125) = 5.25 across; -12 x 0.28125 - 30 x 0.125 = -7.125 down.
    const Vector3 origin(0.25f, 0.125f, 0.03125f);
    const Point before = p.project(origin);
    ASSERT_EQ(before, (Point{5, -7}));
    p.setOrigin(origin);
    // The projected (5, -7) negates to (-5, 7), and rounding down to even gives (-6, 6). The
    // offset is added after truncation, so 5 - 6 and -7 + 6 both end at -1.
    EXPECT_EQ(p.screenOffsetX(), -6);
    EXPECT_EQ(p.screenOffsetY(), 6);
    EXPECT_EQ(p.project(origin), (Point{-1, -1}));
    // The default projection is the one a plain projection starts with.
    EXPECT_EQ(defaultProjection().screenOffsetX(), 0);
    EXPECT_EQ(defaultProjection().project(Vector3(1, 0, 0)), (Point{24, -12}));
}

TEST(IsoProjectionMap, UnprojectInvertsTheProjection)
{
    IsoProjection moved;
    moved.setOrigin(Vector3(3.3f, 0.0f, -7.1f));
    for (const IsoProjection* p : {&defaultProjection(), static_cast<const IsoProjection*>(&moved)}) {
        for (int32_t h : {0, 1, 7, -3})
            for (int32_t x = -6; x <= 6; x += 3)
                for (int32_t z = -6; z <= 6; z += 2) {
                    SCOPED_TRACE(testing::Message() << x << "," << h << "," << z);
                    const Point s = p->projectUnscaled(Integer3(x, h, z));
                    if (h % 2 == 0) { // odd heights lose half a pixel of height on the way
                        EXPECT_EQ(p->unproject(s, h), Integer3(x, h, z));
                    }
                    const Vector3 world(x * 0.25f, h * 0.25f, z * 0.25f);
                    const Vector3 f = p->projectFloat(world);
                    const Point fs{static_cast<int32_t>(f.x), static_cast<int32_t>(f.y)};
                    // unprojectFloat takes whole pixels, so positions with a fraction are skipped;
                    // an odd h gives one, as 7.5 x 1 does.
                    if (fs.x == f.x && fs.y == f.y) {
                        const Vector3 back = p->unprojectFloat(fs, world.y);
                        EXPECT_NEAR(back.x, world.x, 1e-4f);
                        EXPECT_EQ(back.y, world.y);
                        EXPECT_NEAR(back.z, world.z, 1e-4f);
                    }
                }
    }
}

TEST(IsoProjectionMap, FarPointsStayDefined)
{
    IsoProjection p;
    // Beyond the 32-bit range the screen point holds to its edge instead of wrapping.
    const Point far = p.project(Vector3(1e12f, 0.0f, -1e12f));
    EXPECT_EQ(far.x, INT32_MAX);
    const Point map = p.projectUnscaled(Integer3(INT32_MAX, 0, INT32_MIN));
    EXPECT_EQ(map.x, INT32_MAX);
    // This origin lies about 4.8e13 pixels to the left, and the lowest 32-bit value has no 32-bit
    // negation, yet the offset must still come out even.
    p.setOrigin(Vector3(-1e12f, 0.0f, 1e12f));
    EXPECT_EQ(p.screenOffsetX() % 2, 0);
}
