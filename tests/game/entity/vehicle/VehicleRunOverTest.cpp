// What a moving vehicle runs over: a unit under the vehicle's body is hit only
// when it also stands inside the vehicle's map box.
#include <gtest/gtest.h>

#include "tests/game/entity/vehicle/VehicleFixture.h"

namespace kyv::test {

using halcyx::Vector3;

class VehicleRunOverTest : public VehicleTest {};

TEST_F(VehicleRunOverTest, AUnitUnderTheBodyButBesideTheMapBoxIsNotRunOver)
{
    struct Case {
        const char* name;
        float side; // of the unit's middle from the vehicle's, across the way
        bool hit;
    };
    // The body is 2.5 wide, the map box 1.5; a soldier's box is 1.5 wide.
    const Case cases[] = {
        {"in the way", 0.0f, true},
        {"under the body's edge, beside the map box", 1.75f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(50.0f + 40.0f * (c.hit ? 0.0f : 1.0f), 0.0f, 50.0f);
        ProbeVehicle& v = vehicle(at);
        v.boxWidth = 2.5f;
        v.boxLength = 4.5f;
        WalkingActor& driver = soldier(50, 1, at + Vector3(-3.0f, 0.0f, 0.0f));
        ASSERT_EQ(board(v, driver), 0);
        WalkingActor& victim = soldier(0, 2, at + Vector3(c.side, 0.0f, 5.0f));
        victim.status_.hitPoints = 30;
        v.moveTo(v.position + Vector3(0.0f, 0.0f, 20.0f), false, 0.0f, 0.0f, false);
        bool passed = false;
        for (int32_t tick = 0; tick < 80 && victim.status_.hitPoints == 30 && !passed; ++tick) {
            v.moveStep();
            passed = v.position.z > victim.position.z + 3.0f;
        }
        EXPECT_EQ(victim.status_.hitPoints < 30, c.hit);
        if (!c.hit) {
            EXPECT_TRUE(passed) << "the vehicle drove past at " << v.position.z;
        }
    }
}

} // namespace kyv::test
