// A unit knocked down under a parked vehicle cannot get up when its fall
// ends: the vehicle's body covers it. One beside the vehicle, whose map box
// the vehicle's box reaches over but whose body does not cover, gets up.
#include <gtest/gtest.h>

#include <deque>

#include "game/entity/vehicle/Vehicle.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

class UnderVehicleRoadTest : public CombatTest {
protected:
    void TearDown() override
    {
        for (halcyx::MapObjectCore& t : tiles)
            world().map().unlinkFromCells(t);
        CombatTest::TearDown();
    }
    void tile(const Integer3& minimum, const Integer3& maximum)
    {
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.box = IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
    }
    std::deque<halcyx::MapObjectCore> tiles;
};

TEST_F(UnderVehicleRoadTest, AUnitUnderAParkedVehicleStaysDownAndOneBesideItGetsUp)
{
    tile({0, -4, 0}, {100, 0, 100}); // the floor
    struct Row {
        const char* name;
        float vehicleX;
        bool staysDown;
    };
    const Row rows[] = {{"under the body", 10.0f, true}, {"beside the body, inside its box", 13.0f, false}};
    for (const Row& row : rows) {
        CombatActor& unit = addActor(Vector3(10.0f, 0.0f, 10.0f));
        unit.status_.actionPoints = 10.0f; // enough to get up
        unit.box = IntegerBox{{37, 0, 37}, {43, 3, 43}}; // lying
        unit.updateMapPlacement();
        unit.box = IntegerBox{{37, 0, 37}, {43, 14, 43}}; // the extents it stands up in
        Vehicle& car = add<Vehicle>();
        car.position = Vector3(row.vehicleX, 1.0f, 10.0f);
        car.orientation.setDirection(Vector3(0.0f, 0.0f, 1.0f)); // parked facing +z
        car.box = IntegerBox{{30, 4, 30}, {60, 12, 50}};
        world().map().moveObject(car, car.box);

        unit.currentAction_ = WideString("Fallback"); // knocked down, the fall animation ends
        unit.actions.clear();
        unit.finishAction();
        ASSERT_FALSE(unit.actions.empty()) << row.name;
        EXPECT_EQ(unit.actions.front().toUtf8(), row.staysDown ? "Fallenback" : "Getupback") << row.name;

        world().map().unlinkFromCells(car);
        world().map().unlinkFromCells(unit);
    }
}

} // namespace
} // namespace kyv::test
