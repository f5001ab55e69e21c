#include <gtest/gtest.h>

#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/memory/RefCount.h"
#include "tests/halcyx/map/RecordingRender.h"

using namespace halcyx;

namespace {

// The dirty region's rectangles.
std::vector<Rect> rectsOf(const Region& region)
{
    return std::vector<Rect>(region.begin(), region.end());
}

TEST(MapViewDirtyRects, RectanglesAreMovedToTheViewportAndClippedToIt)
{
    struct Case {
        const char* name;
        Rect rect;
        std::vector<Rect> expected;
    };
    // A 200 x 100 viewport: view (0, 0) lies at its centre (100, 50).
    const Case cases[] = {
        {"inside", {-10, -5, 10, 5}, {{90, 45, 110, 55}}},
        {"left and top cut", {-150, -80, -90, -40}, {{0, 0, 10, 10}}},
        {"right and bottom cut", {90, 40, 200, 90}, {{190, 90, 200, 100}}},
        {"outside", {100, 0, 120, 10}, {}},
        {"empty", {5, 5, 5, 9}, {}},
        {"far beyond the 32-bit range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {{0, 0, 200, 100}}},
    };
    for (const Case& c : cases) {
        MapManager map;
        RefPtr<maptest::RecordingRender> render = makeRef<maptest::RecordingRender>(200, 100);
        map.setRender(render.get());
        map.invalidateRect(c.rect);
        EXPECT_EQ(rectsOf(map.dirtyRegion()), c.expected) << c.name;
    }
}

TEST(MapViewDirtyRects, ValidateRemovesAndAZeroViewportKeepsNothing)
{
    MapManager map;
    RefPtr<maptest::RecordingRender> render = makeRef<maptest::RecordingRender>(200, 100);
    map.setRender(render.get());
    map.invalidateView();
    EXPECT_EQ(rectsOf(map.dirtyRegion()), (std::vector<Rect>{{0, 0, 200, 100}}));
    map.validateRect(Rect{-100, -50, 100, 0});
    EXPECT_EQ(rectsOf(map.dirtyRegion()), (std::vector<Rect>{{0, 50, 200, 100}}));
    map.offsetDirtyRects(Point{5, -10});
    EXPECT_EQ(rectsOf(map.dirtyRegion()), (std::vector<Rect>{{5, 40, 205, 90}}));

    MapManager empty;
    RefPtr<maptest::RecordingRender> none = makeRef<maptest::RecordingRender>(0, 0);
    empty.setRender(none.get());
    empty.invalidateView();
    empty.invalidateRect(Rect{-5, -5, 5, 5});
    EXPECT_TRUE(empty.dirtyRegion().isEmpty());
}

TEST(MapViewStateTest, ResetFreesTheRecordsAndUnlinksTheirObjects)
{
    MapManager map;
    MapViewState* first = map.viewState();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->tickChanged);
    EXPECT_EQ(first->lastOrigin.x, -900.0f);
    map.animTick = 7;

    MapEntity entity;
    RenderInfo* info = first->createRecord(entity);
    EXPECT_EQ(RenderInfo::of(entity), info);
    EXPECT_TRUE(info->dirty);
    EXPECT_EQ(info->alpha, -1.0f);

    map.resetView();
    EXPECT_EQ(RenderInfo::of(entity), nullptr);
    EXPECT_EQ(entity.renderLink, nullptr);
    EXPECT_EQ(map.animTick, 0);
    EXPECT_FALSE(map.lightingChanged());
}

TEST(MapViewStateTest, AnObjectThatGoesFirstLeavesTheRecordUnlinked)
{
    MapManager map;
    RenderInfo* info = nullptr;
    {
        MapEntity entity;
        info = map.viewState()->createRecord(entity);
    }
    EXPECT_EQ(info->object, nullptr);
    map.resetView(); // frees the record without touching the gone object
}

} // namespace
