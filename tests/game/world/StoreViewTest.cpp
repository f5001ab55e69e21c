// The bunker's store seen from inside: wherever a member stands in it, the
// view takes away the roof and the upper rows of wall between the camera and
// him, and keeps the floor he stands on, the walls round him, himself and the
// Store Locker drawn, as a player inside a house sees its ground storey.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/RenderInfo.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/halcyx/map/RecordingRender.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::MapManager;
using halcyx::MapObjectCore;
using halcyx::Vector3;
using halcyx::WideString;

class StoreViewTest : public BuiltContentFixture {
protected:
    void TearDown() override
    {
        if (World::current)
            world().map().setRender(nullptr);
        BuiltContentFixture::TearDown();
    }

    // The placed tile that is the floor of a column (map units): the highest tile at most one unit above the ground.
    static MapObjectCore* floorAt(MapManager& map, int32_t x, int32_t z)
    {
        halcyx::ListCollision probe(Integer3(x, 0, z), Integer3(x + 1, 2, z + 1), nullptr);
        map.runSearch(probe);
        MapObjectCore* floor = nullptr;
        for (MapObjectCore* found : probe.results)
            if (found->isPlacedTile() && found->box.maximum.y <= 1 &&
                (floor == nullptr || found->box.minimum.y > floor->box.minimum.y))
                floor = found;
        return floor;
    }
    // Whether the last view update lists the object and keeps it drawn.
    static bool drawn(MapManager& map, const MapObjectCore& object)
    {
        const std::vector<MapObjectCore*>& list = map.viewState()->drawList;
        const halcyx::RenderInfo* info = halcyx::RenderInfo::of(object);
        return std::count(list.begin(), list.end(), &object) == 1 && info != nullptr && !info->culled;
    }

    halcyx::RefPtr<maptest::RecordingRender> render = halcyx::makeRef<maptest::RecordingRender>(1024, 768);
};

TEST_F(StoreViewTest, AMemberInsideTheStoreSeesItsFloorAndTheLockerUnderTheCutAwayRoof)
{
    halcyx::mapViewOptions = halcyx::MapViewOptions{};
    world().openMission(WideString("campaigns/missions/kyv/bunker.mis"), true, nullptr);
    Entity* locker = tagged("storeLocker");
    ASSERT_NE(locker, nullptr);
    MapManager& map = world().map();
    map.setRender(render.get());
    // The store: 4 x 3 floor tiles of 6 map units from (36, 36); where a member stands, one unit clear of the walls.
    const Vector3 lockerAt = locker->getPosition();
    const Vector3 standing[] = {{lockerAt.x - 1.0f, 0.25f, lockerAt.z}, {10.0f, 0.25f, 10.0f},
                                {12.0f, 0.25f, 12.0f}, {14.0f, 0.25f, 9.75f}};
    for (const Vector3& at : standing) {
        SCOPED_TRACE("a member at " + std::to_string(at.x) + ", " + std::to_string(at.z));
        map.resetGroupStates();
        map.cameraFocus = at;
        map.projection().setOrigin(at);
        map.invalidateView();
        // Two frames: the cut-away found in one frame holds its building hidden in the next.
        for (int frame = 0; frame < 2; ++frame)
            map.updateView(render.get(), nullptr, 0, 0, nullptr, {}, nullptr);
        MapObjectCore* floor = floorAt(map, static_cast<int32_t>(at.x * 4.0f), static_cast<int32_t>(at.z * 4.0f));
        ASSERT_NE(floor, nullptr) << "no floor where the member stands";
        EXPECT_EQ(floor->box.maximum.y, 1) << "the store's floor lies level with the ground outside";
        EXPECT_EQ(map.getGroupState(floor->group, true), 0) << "the floor under the member is cut away";
        EXPECT_TRUE(drawn(map, *floor)) << "the floor under the member is not drawn";
        EXPECT_TRUE(drawn(map, *locker)) << "the Store Locker is not drawn";
        // The roof over him is taken away, so that he is seen at all.
        halcyx::ListCollision over(Integer3(static_cast<int32_t>(at.x * 4.0f), 20, static_cast<int32_t>(at.z * 4.0f)),
                                   Integer3(static_cast<int32_t>(at.x * 4.0f) + 1, 255,
                                            static_cast<int32_t>(at.z * 4.0f) + 1),
                                   nullptr);
        map.runSearch(over);
        ASSERT_FALSE(over.results.empty()) << "the store has no roof";
        for (MapObjectCore* roof : over.results)
            EXPECT_FALSE(drawn(map, *roof)) << "the roof over the member is drawn";
    }
}

} // namespace
} // namespace kyv::test
