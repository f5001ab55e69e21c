// The sphere search finds entities where they stand once it reads their
// positions from the entities themselves.
#include <gtest/gtest.h>

#include "game/entity/MapObjectEntity.h"
#include "halcyx/map/SphereSearch.h"
#include "tests/game/search/SearchEntities.h"

using namespace searchtest;
using halcyx::SphereSearch;
using halcyx::Vector3;

using EntityPositionTest = EntityMap;

TEST_F(EntityPositionTest, TheSphereReadsTheEntitysOwnPosition)
{
    // The box is listed near the origin, the entity stands 20 units away.
    kyv::Entity& e = entity({0, 0, 0}, {8, 8, 8});
    e.position = Vector3(20, 0, 1);
    auto around = [this](const Vector3& centre) {
        SphereSearch sphere({-4, -4, -4}, {120, 12, 120}, nullptr);
        sphere.centre = centre;
        sphere.radius = 2;
        map.runSearch(sphere);
        return sphere.results.size();
    };
    SphereSearch::setPositionReader(&kyv::entityPosition);
    EXPECT_EQ(around(Vector3(20, 0, 0)), 1u);
    EXPECT_EQ(around(Vector3(1, 0, 1)), 0u);
    SphereSearch::setPositionReader(nullptr);
    EXPECT_EQ(around(Vector3(1, 0, 1)), 1u) << "the default: the centre of the box's floor";
}
