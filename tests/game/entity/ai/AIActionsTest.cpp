// The brain's small acts: actions at waypoints, doors, postures, sneaking
// and burrowing, stepping aside for vehicles, alarms and friends.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/game/entity/ai/MovementFixture.h"

namespace kyv::tacticstest {
namespace {

// Drives the brain's small decisions one call at a time and reads the outcome from what the unit's
// body recorded: calls, moves and used objects. Most inputs are plain fields of the unit, brain or
// world, so a test changes one condition and asks again; state and records carry over between the
// steps of a test. Decisions that depend on chance are made repeatable by searching for a seed
// that yields the wanted draws and giving it to the world's generator just before the call.
class AIActionsTest : public TacticsTest {
protected:
    // A unit at a waypoint with the action.
    SquadUnit* atPoint(const char* action, bool repeat)
    {
        SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
        // The counter gives each call its own tag, so a second call in the same test builds a
        // separate route instead of adding a point to the first.
        const std::string tag = "route" + std::to_string(++routes_);
        point = addPoint(tag.c_str(), 0, Vector3(100.0f, 0.0f, 100.0f), "0");
        point->setAction(WideString(action));
        point->setRepeatAction(repeat);
        controller->setMoveWaypoints(WideString(tag.c_str()));
        // The point lies exactly where the unit stands, so the unit is at its waypoint without
        // having to walk.
        unit->node = 0;
        return unit;
    }
    // A seed whose first draws taken modulo 8 are the values.
    static uint32_t seedFor(std::initializer_list<uint32_t> draws)
    {
        // Tries seeds upward from 1 with a fresh generator each time. One wanted value fits about
        // one seed in 8 and a pair about one in 64, so short lists are found quickly; there is no
        // upper limit to the search.
        for (uint32_t seed = 1;; ++seed) {
            halcyx::Random random;
            random.seed = seed;
            bool match = true;
            for (uint32_t draw : draws)
                match = match && random.next() % 8 == draw;
            if (match)
                return seed;
        }
    }
    // Lets a vehicle at the side of the unit come at it with the world's next draws from the seed; true when it
    // stepped aside.
    bool stepsAside(SquadUnit* unit, Entity* vehicle, uint32_t seed)
    {
        // Set right before the approach, since any draw taken in between would shift the sequence
        // that the seed was chosen for.
        world().rng().seed = seed;
        // Forgets earlier moves, so that repeated calls on one unit do not influence each other.
        brainOf(unit).moveHistory.clear();
        const size_t before = unit->moves.size();
        brainOf(unit).onVehicleApproach(vehicle->handle());
        // Moves pile up over repeated calls, so growth is tested and not whether the list is
        // empty.
        return unit->moves.size() != before;
    }

    WayPoint* point = nullptr; // the point of the last atPoint
    int32_t routes_ = 0;
};

TEST_F(AIActionsTest, AnActionRunsOnArrivalAndWhileWaitingOnlyWhenRepeated)
{
    SquadUnit* once = atPoint("Magic Low", false);
    // The argument is true on arrival and false while the unit waits at the point.
    brainOf(once).performWaypointAction(true);
    EXPECT_EQ(once->calls, (std::vector<std::string>{"posture Magiclow"}));
    brainOf(once).performWaypointAction(false);
    EXPECT_EQ(once->calls.size(), 1u);

    world().players[1].members.clear();
    SquadUnit* repeated = atPoint("Magic High", true);
    // Unlike the punch in the next test, this action also runs in posture 1.
    repeated->posture = 1;
    brainOf(repeated).performWaypointAction(true);
    brainOf(repeated).performWaypointAction(false);
    EXPECT_EQ(repeated->calls, (std::vector<std::string>{"posture Magic", "posture Magic"}));
    repeated->idle = false;
    brainOf(repeated).performWaypointAction(false);
    EXPECT_EQ(repeated->calls.size(), 2u) << "a busy body does nothing";
}

TEST_F(AIActionsTest, APunchNeedsAStandingBodyAndArrivalTurnsToThePointsFacing)
{
    SquadUnit* unit = atPoint("Punch", false);
    point->orientation.setDirection(Vector3(1.0f, 0.0f, 0.0f));
    point->setUseDirection(true);
    unit->posture = 1;
    brainOf(unit).performWaypointAction(true);
    EXPECT_TRUE(unit->calls.empty());
    // Row 2 of the orientation is the facing. The unit has turned to +x even though its posture
    // ruled out the punch.
    EXPECT_NEAR(unit->orientation.row(2).x, 1.0f, 1e-6f);
    unit->posture = 0;
    brainOf(unit).performWaypointAction(true);
    // The comparison covers order too: the attack is cleared before the punch sequence starts.
    EXPECT_EQ(unit->calls, (std::vector<std::string>{"clearAttack", "sequence StandAttackUnarmedOne"}));
}

TEST_F(AIActionsTest, DoorActionsUseTheNearestDoorAsItStandsAndReportAMissingOne)
{
    // Repeated, because the later calls pass false and would otherwise do nothing.
    SquadUnit* opener = atPoint("Open Door", true);
    brainOf(opener).performWaypointAction(true);
    EXPECT_NE(reports().find("AI Couldnt find door to open"), std::string::npos) << reports();
    EXPECT_TRUE(opener->used.empty());

    TestDoor* door = addPlaced<TestDoor>(Vector3(101.5f, 0.0f, 100.0f));
    brainOf(opener).performWaypointAction(false);
    ASSERT_EQ(opener->used.size(), 1u);
    EXPECT_EQ(opener->used[0], door->handle());
    door->locked = true;
    brainOf(opener).performWaypointAction(false);
    door->locked = false;
    door->open = true;
    brainOf(opener).performWaypointAction(false);
    // Covers both calls above: first the door is closed but locked, then unlocked but already
    // open.
    EXPECT_EQ(opener->used.size(), 1u) << "locked and open doors are left alone";

    // The door is still open and unlocked from the step before, which is what closing needs.
    point->setAction(WideString("Close Door"));
    brainOf(opener).performWaypointAction(false);
    EXPECT_EQ(opener->used.size(), 2u);

    point->setAction(WideString("Dance"));
    brainOf(opener).performWaypointAction(false);
    EXPECT_NE(reports().find("Could not find AI Action: Dance"), std::string::npos) << reports();
}

TEST_F(AIActionsTest, ABlockingClosedDoorWithinReachIsOpened)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
    unit->setType("Human");
    TestDoor* door = addPlaced<TestDoor>(Vector3(101.0f, 0.0f, 100.0f));
    EXPECT_TRUE(brainOf(unit).handleBlockingObject(door->handle()));
    EXPECT_EQ(unit->used.size(), 1u);
    // The blocking object is remembered whether or not it can be opened, as the wall below shows;
    // the return value tells whether the door was used.
    EXPECT_EQ(brainOf(unit).blockObject, door->handle());
    door->open = true;
    EXPECT_FALSE(brainOf(unit).handleBlockingObject(door->handle()));
    Entity* wall = addPlaced<Entity>(Vector3(99.0f, 0.0f, 100.0f));
    EXPECT_FALSE(brainOf(unit).handleBlockingObject(wall->handle()));
    EXPECT_EQ(brainOf(unit).blockObject, wall->handle());
}

TEST_F(AIActionsTest, SmallUnitsStepAsideOnSixOfEightDrawsAndZeroOrOneOrderNoMove)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
    Entity* vehicle = addPlaced<Entity>(Vector3(100.0f, 0.0f, 90.0f));
    const Vector3 side = vehicle->orientation.row(0);
    for (uint32_t f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        const bool moved = stepsAside(unit, vehicle, seedFor({f}));
        // Draws 0 and 1 give no move, 2 to 4 go 20 units along the vehicle's side axis and 5 to 7
        // go 20 units the other way. A draw of 3 ends at side * 20, a draw of 6 at side * -20.
        EXPECT_EQ(moved, f >= 2);
        if (moved) {
            const Vector3 expected = unit->position + side * (f <= 4 ? 20.0f : -20.0f);
            EXPECT_EQ(unit->moves.back(), expected);
        }
    }
}

TEST_F(AIActionsTest, DummiesAndLargeCreaturesHoldTheirGroundButAYakhornStepsAsideOn27Of64)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
    Entity* vehicle = addPlaced<Entity>(Vector3(100.0f, 0.0f, 90.0f));
    // A draw of 3 makes an ordinary small unit move, so each refusal below comes from the
    // condition just changed and not from chance.
    const uint32_t aside = seedFor({3});
    brainOf(unit).nature = WideString("Dummy");
    EXPECT_FALSE(stepsAside(unit, vehicle, aside));
    brainOf(unit).nature = WideString("Human");
    unit->sizeClass = WideString("large");
    EXPECT_FALSE(stepsAside(unit, vehicle, aside));
    world().seeAll = false;
    unit->sizeClass = WideString("normal");
    EXPECT_FALSE(stepsAside(unit, vehicle, aside)) << "an unseen vehicle";
    world().seeAll = true;
    unit->posture = 1;
    EXPECT_FALSE(stepsAside(unit, vehicle, aside));
    EXPECT_TRUE(unit->called("raisePosture")) << "it gets up first";
    // Standing again, or the posture would block the Yakhorn's moves as well.
    unit->posture = 0;

    unit->setType("Yakhorn");
    unit->sizeClass = WideString("large");
    int32_t moves = 0;
    for (uint32_t a = 0; a < 8; ++a)
        for (uint32_t b = 0; b < 8; ++b)
            moves += stepsAside(unit, vehicle, seedFor({a, b})) ? 1 : 0;
    // Each pair of draws is tried once, so the count is an exact share: 27 of 64 is about 42
    // percent, against 75 percent for the small unit.
    EXPECT_EQ(moves, 27);
}

TEST_F(AIActionsTest, AUnitMovingAwayFromTheVehicleKeepsGoing)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f), Vector3(0.0f, 0.0f, 1.0f));
    Entity* vehicle = addPlaced<Entity>(Vector3(100.0f, 0.0f, 90.0f));
    unit->moving = true;
    // The vehicle is at z 90 and the unit at z 100 facing +z, so it is already leaving. Turned to
    // -z with the same draw, it heads for the vehicle and steps aside.
    EXPECT_FALSE(stepsAside(unit, vehicle, seedFor({3})));
    unit->orientation.setDirection(Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(stepsAside(unit, vehicle, seedFor({3})));
}

TEST_F(AIActionsTest, PosturesForShooting)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
    SquadUnit* enemy = addPlaced<SquadUnit>(Vector3(100.0f, 0.0f, 120.0f));
    SquadUnit* rifle = addPlaced<SquadUnit>(Vector3(0.0f, 0.0f, 0.0f));
    unit->weapon = rifle->handle();
    brainOf(unit).currentTarget = enemy->handle();
    // Entity's getRange is 0 for the stand-in rifle: too short a weapon to lie down for.
    EXPECT_FALSE(brainOf(unit).considerGoProne());
    EXPECT_FALSE(brainOf(unit).considerStandUp(0.0f)) << "already standing";
    unit->posture = 1;
    EXPECT_TRUE(brainOf(unit).considerStandUp(0.0f)) << "a short weapon stands up at full points";
    unit->calls.clear();
    brainOf(unit).suppressed = 1;
    // The same call succeeds below with suppression lifted and only half the action points, so
    // suppression alone holds the unit down here.
    EXPECT_FALSE(brainOf(unit).considerStandUp(9.0f));
    brainOf(unit).suppressed = 0;
    unit->actionPointFraction = 0.5f;
    EXPECT_TRUE(brainOf(unit).considerStandUp(9.0f));
    // At half points the answer depends on the argument: 9 lets the unit stand up and 4 does not.
    EXPECT_FALSE(brainOf(unit).considerStandUp(4.0f));
}

TEST_F(AIActionsTest, SneakingOnlyWithUseSneakAndOnlyWhileVisible)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
    EXPECT_FALSE(brainOf(unit).trySneak());
    EXPECT_FALSE(unit->called("skill"));
    brainOf(unit).useSneak = 1;
    EXPECT_TRUE(brainOf(unit).trySneak());
    EXPECT_EQ(unit->calls.size(), 1u);
    // True means the unit is sneaking, not that a command was just given, so the call count stays
    // at 1.
    EXPECT_TRUE(brainOf(unit).trySneak());
    EXPECT_EQ(unit->calls.size(), 1u) << "no second command while hidden";
    EXPECT_TRUE(brainOf(unit).mayRunHidden() == false) << "hidden without silent running";
    unit->hidden = false;
    EXPECT_TRUE(brainOf(unit).mayRunHidden());
    EXPECT_FALSE(brainOf(unit).tryBurrow()) << "only scurrying robots burrow";
}

TEST_F(AIActionsTest, TheNearestRaisableAlarmAndTheNearestFriend)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
    unit->updateMapPlacement();
    EXPECT_TRUE(brainOf(unit).findNearbyAlarm().isNull());
    addPlaced<TestAlarm>(Vector3(130.0f, 0.0f, 100.0f));
    TestAlarm* near = addPlaced<TestAlarm>(Vector3(110.0f, 0.0f, 100.0f));
    addPlaced<TestAlarm>(Vector3(170.0f, 0.0f, 100.0f));
    // The alarms are 30, 10 and 70 units away, and the nearest was added second, so the order of
    // adding does not decide.
    EXPECT_EQ(brainOf(unit).findNearbyAlarm(), near->handle());
    near->usable = false;
    // The usable alarm 30 units away is not taken as a substitute.
    EXPECT_TRUE(brainOf(unit).findNearbyAlarm().isNull()) << "the nearest one decides";

    EXPECT_TRUE(brainOf(unit).findNearbyFriend(unit->position).isNull()) << "only itself";
    SquadUnit* friendUnit = addMember(Vector3(103.0f, 0.0f, 100.0f));
    friendUnit->updateMapPlacement();
    // The search starts from the point passed in, here 1 unit from the friend and 4 from the
    // asking unit.
    EXPECT_EQ(brainOf(unit).findNearbyFriend(Vector3(104.0f, 0.0f, 100.0f)), friendUnit->handle());
}

} // namespace
} // namespace kyv::tacticstest
