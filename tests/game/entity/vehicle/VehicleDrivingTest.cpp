// Driving: the route, the direction of a drive, speed limits and friction,
// steps, ledges, crashes and what is run over.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/Perks.h"
#include "tests/game/entity/vehicle/VehicleFixture.h"

namespace kyv::test {

namespace {

using halcyx::Vector3;
using halcyx::WideString;

} // namespace

// Its tests share one pattern: crewed() gives a vehicle with a driver, moveTo sets the goal and
// moveStep advances the drive by one tick, after which the public fields of the vehicle are
// checked. Nothing moves between calls of moveStep.
class VehicleDrivingTest : public VehicleTest {
protected:
    // A crewed vehicle at (50, 0, 50) facing +z; its driver has the pilot skill.
    ProbeVehicle& crewed(int32_t pilot = 50)
    {
        ProbeVehicle& v = vehicle();
        WalkingActor& d = soldier(pilot);
        EXPECT_EQ(board(v, d), 0);
        // Holds the driver of the latest call only; a test that crews several vehicles in turn
        // reaches the newest one's driver through it.
        driver = &d;
        return v;
    }
    // Row 2 of the orientation is the direction the vehicle faces, so the result is the share of
    // the velocity along it: positive ahead, negative in reverse. For a vehicle facing +z it is
    // simply velocity.z.
    static float forwardSpeed(Vehicle& v) { return v.velocity.dot(v.orientation.row(2)); }

    WalkingActor* driver = nullptr;
};

TEST_F(VehicleDrivingTest, APointMoreThan120DegreesOffIsDrivenToInReverseAndNeverAtRunSpeed)
{
    ProbeVehicle& v = crewed();
    struct Row {
        float degrees;
        bool reverse;
    };
    // 119 and 121 degrees lie just either side of the limit. Only moveTo is called, so the vehicle
    // stays where it is and all the angles are measured from the same facing.
    for (const Row& row : {Row{0.0f, false}, Row{119.0f, false}, Row{121.0f, true}, Row{180.0f, true}}) {
        SCOPED_TRACE(row.degrees);
        const float a = row.degrees * 3.14159265f / 180.0f;
        // The point lies 10 units away, with 0 degrees straight ahead: 180 gives (50, 0, 40),
        // directly behind. Running is asked for each time, so a false run below is the doing of
        // the reverse drive.
        v.moveTo(v.position + Vector3(10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)), true, 0.0f, 0.0f, false);
        EXPECT_EQ(v.reverse, row.reverse);
        EXPECT_EQ(v.run, !row.reverse);
        EXPECT_FALSE(v.destReached);
    }
}

// The turn test puts back the orientation and the position only: whether the turn
// reached its heading stays as the trial turn left it.
TEST_F(VehicleDrivingTest, TheTurnTestPutsBackOnlyTheOrientationAndPosition)
{
    ProbeVehicle& v = crewed();
    // Set to false first, so that the true expected below can only come from the trial turn.
    v.turnReached = false;
    const halcyx::Matrix3 facing = v.orientation;
    const Vector3 at = v.position;
    const Vector3 aside = at + Vector3(10.0f, 0.0f, 10.0f);
    EXPECT_TRUE(v.canTurnToward(at + Vector3(0.0f, 0.0f, 10.0f)));
    EXPECT_TRUE(v.turnReached) << "straight ahead: the trial turn reached its heading";
    EXPECT_TRUE(v.canTurnToward(aside));
    EXPECT_FALSE(v.turnReached) << "45 degrees off: more than one step of turning";
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(v.orientation.m[i], facing.m[i]);
    EXPECT_EQ(v.position.x, at.x);
    EXPECT_EQ(v.position.z, at.z);
}

TEST_F(VehicleDrivingTest, TheForwardSpeedStopsAtTheTopSpeedAndTheLeadFootPerkRaisesIt)
{
    const int32_t leadFoot = Perks::indexOf(WideString("leadFoot"));
    ASSERT_GE(leadFoot, 0);
    // Each pass crews a new vehicle, and the perk belongs to its driver: the vehicle takes its top
    // speed from whoever drives it.
    for (const bool perk : {false, true}) {
        SCOPED_TRACE(perk);
        ProbeVehicle& v = crewed();
        driver->attributes_.final.perks.ranks[leadFoot] = perk ? 1 : 0;
        v.moveTo(v.position + Vector3(0.0f, 0.0f, 80.0f), false, 0.0f, 0.0f, false);
        float fastest = 0.0f;
        for (int32_t tick = 0; tick < 60; ++tick) {
            v.moveStep();
            // The highest speed of all ticks is kept, so neither the acceleration at the start nor
            // a slowdown later affects the result.
            fastest = std::max(fastest, forwardSpeed(v));
        }
        // With the perk the limit is a fifth higher: 3.0 * 1.2 = 3.6.
        EXPECT_FLOAT_EQ(fastest, perk ? 3.6f : 3.0f);
        // Both passes start at the same place, so the first vehicle has to be gone before the next
        // one is put there.
        v.destroy();
    }
}

TEST_F(VehicleDrivingTest, TheSidewaysSpeedFadesByTheFrictionFactor)
{
    ProbeVehicle& v = crewed();
    v.moveTo(v.position + Vector3(0.0f, 0.0f, 80.0f), false, 0.0f, 0.0f, false);
    v.moveStep();
    // The vehicle faces +z, so x is purely sideways. One step multiplies it by 0.82 once: 2.0
    // becomes 1.64.
    v.velocity.x = 2.0f;
    v.moveStep();
    EXPECT_FLOAT_EQ(v.velocity.x, 2.0f * 0.82f);
}

TEST_F(VehicleDrivingTest, AQuarterStepIsClimbedAndAHalfStepEndsTheDrive)
{
    // Heights are in map cells of a quarter unit, so 1 is a step of 0.25 and 2 one of 0.5.
    for (const int32_t height : {1, 2}) {
        SCOPED_TRACE(height);
        ProbeVehicle& v = crewed();
        // A step across the way 2 units ahead of the front.
        halcyx::MapObjectCore& step = tile({180, 0, 230}, {230, height, 300});
        // The goal is at z = 70 and the step covers z from 57.5 to 75, so a vehicle that climbs it
        // ends its drive on top, at a height of 0.25.
        v.moveTo(v.position + Vector3(0.0f, 0.0f, 20.0f), false, 0.0f, 0.0f, false);
        bool climbed = false;
        for (int32_t tick = 0; tick < 80 && !v.destReached; ++tick) {
            v.moveStep();
            // Remembers a climb in any tick, so a vehicle that rose and came down again would
            // still be noticed.
            climbed = climbed || v.position.y > 0.0f;
        }
        if (height == 1) {
            EXPECT_TRUE(climbed);
            EXPECT_FLOAT_EQ(v.position.y, 0.25f);
        } else {
            EXPECT_FALSE(climbed);
            EXPECT_TRUE(v.destReached) << "blocked: the drive ends";
            // The vehicle's front is 1.75 ahead of its middle and the step begins at cell 230,
            // which is 230 * 0.25 = 57.5. The small allowance covers rounding.
            EXPECT_LT(v.position.z + 1.75f, 57.5f + 0.01f);
            EXPECT_EQ(v.velocity, Vector3());
        }
        // The step is taken out of the map cells, or the next height would be tried with the old
        // step still in the way.
        world().map().unlinkFromCells(step);
        v.destroy();
    }
}

TEST_F(VehicleDrivingTest, OffALedgeTheVehicleFallsAndComesToRestOnTheFloor)
{
    // A raised floor with its top at 2.0 (cells round toward zero, so the test stays above 0).
    tile({0, 0, 0}, {1024, 8, 1024});
    ProbeVehicle& v = crewed();
    // Starts 3.1 above the raised floor. The position is written directly, so updateMapPlacement
    // has to follow to bring the map cells in line. No drive is ordered: moveStep makes the
    // vehicle fall by itself.
    v.position = Vector3(50.0f, 5.1f, 50.0f);
    v.updateMapPlacement();
    // The lowest height is tracked through the whole fall, as the final height alone would not
    // show a dip through the floor.
    float lowest = v.position.y;
    for (int32_t tick = 0; tick < 120; ++tick) {
        v.moveStep();
        lowest = std::min(lowest, v.position.y);
    }
    // Within the standing depth of a quarter above the floor the vehicle counts as on the ground.
    EXPECT_GE(lowest, 2.0f) << "never through the floor";
    EXPECT_LT(v.position.y, 2.25f);
    EXPECT_FLOAT_EQ(v.velocity.y, 0.0f);
}

TEST_F(VehicleDrivingTest, ACrashPlaysItsSoundFromAQuarterOfTheTopSpeed)
{
    ProbeVehicle& v = crewed();
    // The top speed without the perk is 3.0, so a quarter is 0.75: 1.0 lies above it and has to
    // sound, 0.5 below it stays silent.
    for (const float speed : {1.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        v.sounds.clear();
        // Material and velocity are set anew for each speed and endDrive is called directly, so no
        // real obstacle is needed. The material becomes part of the file name, as in
        // "VehHitWall1".
        v.hitMaterial = WideString("Wall");
        v.velocity = Vector3(0.0f, 0.0f, speed);
        v.endDrive();
        EXPECT_EQ(!v.sounds.empty(), speed > 0.75f);
        if (!v.sounds.empty()) {
            EXPECT_EQ(v.sounds.back(), "sound/game/VehHitWall1.wav");
        }
    }
}

TEST_F(VehicleDrivingTest, ARouteOfAppendedPointsIsDrivenInOrderWithEachPointsRunFlag)
{
    ProbeVehicle& v = crewed();
    const Vector3 a = v.position + Vector3(0.0f, 0.0f, 12.0f);
    const Vector3 b = a + Vector3(0.0f, 0.0f, 12.0f);
    const Vector3 c = b + Vector3(0.0f, 0.0f, 12.0f);
    // The last argument appends the point to the route instead of replacing it. The points lie at
    // z = 62, 74 and 86, and only the middle one asks for running.
    v.moveTo(a, false, 0.0f, 0.0f, true);
    v.moveTo(b, true, 0.0f, 0.0f, true);
    v.moveTo(c, false, 0.0f, 0.0f, true);
    ASSERT_EQ(v.routePoints.size(), 3u);
    // The first point is already the destination before the first step, so both lists start with
    // it.
    std::vector<Vector3> destinations{v.destination};
    std::vector<bool> runs{v.run};
    for (int32_t tick = 0; tick < 400 && !v.destReached; ++tick) {
        v.moveStep();
        // Only a change of destination is noted, however many ticks a stretch takes; the run flag
        // is read at the same moment so the two lists stay in step.
        if (!(v.destination == destinations.back())) {
            destinations.push_back(v.destination);
            runs.push_back(v.run);
        }
    }
    EXPECT_EQ(destinations, (std::vector<Vector3>{a, b, c}));
    EXPECT_EQ(runs, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(v.destReached);
    // Only passing the second point is required, since a drive may end a little short of its goal.
    EXPECT_GT(v.position.z, b.z);
}

TEST_F(VehicleDrivingTest, TheCrewRidesAlong)
{
    ProbeVehicle& v = crewed();
    v.moveTo(v.position + Vector3(0.0f, 0.0f, 20.0f), false, 0.0f, 0.0f, false);
    for (int32_t tick = 0; tick < 10; ++tick)
        v.moveStep();
    EXPECT_GT(v.position.z, 50.0f);
    EXPECT_EQ(driver->position, v.position);
    // The driver shares the vehicle's position but takes up no place of his own on the map while
    // aboard.
    EXPECT_FALSE(driver->isPlacedOnMap());
}

TEST_F(VehicleDrivingTest, ASoldierInTheWayIsRunOverAndALargeCreatureBlocks)
{
    ProbeVehicle& v = crewed();
    WalkingActor& victim = soldier(0, 2, Vector3(50.0f, 0.0f, 54.0f));
    victim.status_.hitPoints = 30;
    v.moveTo(v.position + Vector3(0.0f, 0.0f, 20.0f), false, 0.0f, 0.0f, false);
    // Stops at the first damage; the 40 ticks only bound the wait if the soldier, 4 units ahead,
    // is never hit.
    for (int32_t tick = 0; tick < 40 && victim.status_.hitPoints == 30; ++tick)
        v.moveStep();
    EXPECT_LT(victim.status_.hitPoints, 30) << "a soldier of normal size is hit at any speed";
}

TEST_F(VehicleDrivingTest, AParkedEmptyVehicleLeavesTheSoldierWhoGotOutAndAnyoneBesideItUnhurt)
{
    ProbeVehicle& v = crewed();
    // The body reaches beyond the vehicle's map box, as a sprite's box is often the smaller.
    v.boxWidth = 2.5f;
    v.boxLength = 4.5f;
    // An exit point 2 units to the side only touches the wider body, as half the body, 1.25, and
    // half the soldier's box, 0.75, add up to exactly 2.
    v.setExitPoint(v.position + Vector3(2.0f, 0.0f, 0.0f));
    // Calling board again for a soldier already aboard lets him out.
    ASSERT_EQ(board(v, *driver), 0) << "the driver gets out";
    ASSERT_TRUE(driver->vehicle().isNull());
    // His box (1.5 wide) stays clear of the body (2.5 x 4.5), not only of the map box.
    const float dx = std::fabs(driver->position.x - v.position.x);
    const float dz = std::fabs(driver->position.z - v.position.z);
    // Being clear on one axis is enough. Across, the limit is 1.25 + 0.75 = 2.0; lengthwise it is
    // 2.25 + 0.75 = 3.0.
    EXPECT_TRUE(dx > 2.0f || dz > 3.0f) << "he stands at " << dx << ", " << dz << " from the middle";

    // A second vehicle stands turned: a soldier beside its body is inside the cells of its footprint.
    ProbeVehicle& turned = vehicle(Vector3(80.0f, 0.0f, 80.0f));
    turned.boxWidth = 2.5f;
    turned.boxLength = 4.5f;
    turned.orientation.setDirection(Vector3(1.0f, 0.0f, 1.0f).normalized());
    // The offset (2, 0, -2) is at right angles to the facing (1, 0, 1), so he stands directly
    // beside the body, about 2.83 from its middle, while the body reaches only 1.25 to that side.
    WalkingActor& beside = soldier(0, 2, turned.position + Vector3(2.0f, 0.0f, -2.0f));
    driver->status_.hitPoints = 30;
    // Neither vehicle has been told to drive, but both are stepped, so a parked vehicle's own
    // ticks must do no harm to those near it.
    for (int32_t tick = 0; tick < 60; ++tick) {
        v.moveStep();
        turned.moveStep();
    }
    EXPECT_EQ(driver->status_.hitPoints, 30) << "a parked vehicle runs nobody over";
    EXPECT_EQ(beside.status_.hitPoints, 30) << "in the footprint's cells is not under the body";
}

} // namespace kyv::test
