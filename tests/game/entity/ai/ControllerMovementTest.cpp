// The controller's movement decisions: destinations by move type and
// mobility, group formation, the move check, waits, facings and flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/entity/ai/MovementFixture.h"

namespace kyv::tacticstest {
namespace {

// Puts squad members into a small world, gives the controller a move type, route or zone, and
// checks where it sends them, how urgently, how long they wait and which way they face. The
// central call is chooseDestination, which fills in a destination and returns an urgency, with 0
// meaning stay. Move types assign goals and nodes to members as they are set, so tests that need
// their own values write them afterwards. The helper follows that order and gives each route a new
// numbered tag, so that points from an earlier case do not join the next route.
class ControllerMovementTest : public TacticsTest {
protected:
    // A two-node route whose second node lies at x = goalX; the unit heads for it.
    void headFor(SquadUnit* unit, float goalX, float goalY = 0.0f)
    {
        const std::string tag = "leg" + std::to_string(++routes_);
        addPoint(tag.c_str(), 0, Vector3(goalX + 20.0f, goalY, 10.0f), "1");
        addPoint(tag.c_str(), 1, Vector3(goalX, goalY, 10.0f), "0");
        controller->setMoveWaypoints(WideString(tag.c_str()));
        unit->node = 1;
        unit->goal = Vector3(goalX, goalY, 10.0f);
    }

private:
    int32_t routes_ = 0;
};

TEST_F(ControllerMovementTest, AStationaryUnitReturnsToItsPostOnlyOnceMoreThanTheRootOfTwoAway)
{
    SquadUnit* unit = addMember(Vector3(20.0f, 0.0f, 20.0f));
    // The post is the place where the unit stands at this call, so the unit has to be moved
    // afterwards.
    controller->moveStationary();
    ASSERT_EQ(unit->goal.x, 20.0f);
    Vector3 destination;
    // The leading edge (a quarter unit ahead) is 1.25 from the post: stay.
    unit->position = Vector3(21.5f, 0.0f, 20.0f);
    EXPECT_EQ(controller->chooseDestination(unit->handle(), destination), 0.0f);
    // When the unit stays, the destination is its own position and not the post.
    EXPECT_EQ(destination.x, 21.5f);
    // At 22 the leading edge is 2 - 0.25 = 1.75 from the post, above the root of two (about
    // 1.414), so the unit is sent back to 20.
    unit->position = Vector3(22.0f, 0.0f, 20.0f);
    EXPECT_EQ(controller->chooseDestination(unit->handle(), destination), 1.0f);
    EXPECT_EQ(destination.x, 20.0f);
}

TEST_F(ControllerMovementTest, MobilityStepsTowardTheGoalInsideTheZoneAndGoesStraightOutsideIt)
{
    // The step is mobility / 9 of the offset, added to the unit's position and not to its leading
    // edge: 10 + 4/9 x 12 = 15.33. Outside the zone the whole offset is added, 10 + 12 = 22, which
    // is a quarter unit short of the goal at 22.25. Mobility 10 and a goal on another level give
    // the goal itself. The urgency is mobility / 10 in each case, here 0.4 or 1.0.
    const struct {
        const char* name;
        int32_t mobility;
        Vector3 zoneLow;
        float goalY;
        float urgency;
        Vector3 destination;
    } cases[] = {
        {"mobility 4 in the zone steps 4/9 of 12", 4, Vector3(0.0f, -1.0f, 0.0f), 0.0f, 0.4f,
         Vector3(10.0f + 4.0f * 0.11111111f * 12.0f, 0.0f, 10.0f)},
        {"mobility 4 outside the zone goes the whole way", 4, Vector3(150.0f, -1.0f, 150.0f), 0.0f, 0.4f,
         Vector3(22.0f, 0.0f, 10.0f)},
        {"mobility 10 goes to the goal", 10, Vector3(0.0f, -1.0f, 0.0f), 0.0f, 1.0f, Vector3(22.25f, 0.0f, 10.0f)},
        {"a goal on another level is taken as it is", 4, Vector3(0.0f, -1.0f, 0.0f), 3.0f, 0.4f,
         Vector3(22.25f, 3.0f, 10.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit of the case before must go, or it would remain in the squad beside the new one.
        for (EntityHandle member : world().players[1].members)
            member.get()->destroy();
        world().players[1].members.clear();
        // Facing along x puts the leading edge at 10.25, on the line to the goal.
        SquadUnit* unit = addMember(Vector3(10.0f, 0.0f, 10.0f), Vector3(1.0f, 0.0f, 0.0f));
        setZone(c.zoneLow, Vector3(200.0f, 10.0f, 200.0f));
        controller->setMobility(c.mobility);
        // |off| = 22.25 - (10 + 0.25) = 12.
        headFor(unit, 22.25f, c.goalY);
        Vector3 destination;
        EXPECT_FLOAT_EQ(controller->chooseDestination(unit->handle(), destination), c.urgency);
        EXPECT_NEAR(destination.x, c.destination.x, 1e-4f);
        EXPECT_NEAR(destination.y, c.destination.y, 1e-4f);
        EXPECT_NEAR(destination.z, c.destination.z, 1e-4f);
    }
}

TEST_F(ControllerMovementTest, AnArrivedMemberMovesOnToTheNextNode)
{
    SquadUnit* unit = addMember(Vector3(10.0f, 0.0f, 10.0f));
    addPoint("route", 0, Vector3(11.0f, 0.0f, 10.0f), "1");
    addPoint("route", 1, Vector3(40.0f, 0.0f, 10.0f), "0");
    controller->setMoveWaypoints(WideString("route"));
    unit->node = 0;
    unit->goal = Vector3(11.0f, 0.0f, 10.0f);
    Vector3 destination;
    // The unit is 1 unit from its goal, which counts as arrived. The same call moves it to node 1
    // and already answers with that node's position, so no turn is lost standing at node 0.
    EXPECT_EQ(controller->chooseDestination(unit->handle(), destination), 1.0f);
    EXPECT_EQ(unit->node, 1);
    EXPECT_EQ(destination.x, 40.0f);
}

TEST_F(ControllerMovementTest, PerimeterAndFleeMembersWalkTowardTheGoalTheyWereGiven)
{
    SquadUnit* unit = addMember(Vector3(12.0f, 0.0f, 75.0f));
    // The ring is laid around the zone, so the zone has to be set before the move type.
    setZone(Vector3(10.0f, 0.0f, 10.0f), Vector3(90.0f, 0.0f, 90.0f));
    controller->movePerimeterZone();
    ASSERT_EQ(controller->waypoints().size(), 8u);
    // The nearest node of the ring is node 0 at (10, 90).
    EXPECT_EQ(unit->node, 0);
    EXPECT_EQ(unit->goal.z, 90.0f);
    Vector3 destination;
    EXPECT_EQ(controller->chooseDestination(unit->handle(), destination), 1.0f);
    EXPECT_EQ(destination.z, 90.0f);

    // Fleeing members hold no node: their goal is where they stand, and their flight is the brain's.
    controller->moveFlee();
    EXPECT_EQ(controller->chooseDestination(unit->handle(), destination), 0.0f);
    EXPECT_EQ(destination, unit->position);
}

TEST_F(ControllerMovementTest, GroupMembersLineUpBehindTheLeadersGoalAndHurryWhenItMovesAway)
{
    SquadUnit* leader = addMember(Vector3(50.0f, 0.0f, 50.0f));
    // This member is never asked for a destination. It fills the place right after the leader, so
    // that the next two get the third and fourth places in the squad.
    addMember(Vector3(50.0f, 0.0f, 30.0f));
    SquadUnit* second = addMember(Vector3(50.0f, 0.0f, 30.0f));
    SquadUnit* third = addMember(Vector3(50.0f, 0.0f, 80.0f));
    controller->setGroupMove(true);
    leader->goal = Vector3(50.0f, 0.0f, 60.0f);
    const Vector3 side = leader->orientation.row(0);
    // The line stands 1.5 units behind the leader's goal, not behind the leader itself. The third
    // member goes 2 units to one side of it and the fourth 4 units to the other.
    const Vector3 base = leader->goal - leader->orientation.row(2) * 1.5f;

    Vector3 destination;
    // Behind the leader, which walks away: hurry.
    EXPECT_EQ(controller->chooseDestination(second->handle(), destination), 10.0f);
    EXPECT_EQ(destination, base + side * 2.0f);
    // Ahead of the leader: a normal move.
    EXPECT_EQ(controller->chooseDestination(third->handle(), destination), 1.0f);
    EXPECT_EQ(destination, base - side * 4.0f);
    // A dead leader turns the formation off.
    leader->alive = false;
    controller->chooseDestination(third->handle(), destination);
    EXPECT_NE(destination, base - side * 4.0f);
}

TEST_F(ControllerMovementTest, MovesAreRefusedByPriorityTurretsTheMapEdgeAndTheZone)
{
    SquadUnit* unit = addMember(Vector3(20.0f, 0.0f, 20.0f));
    const Vector3 inside(30.0f, 1.0f, 30.0f);
    const Vector3 outside(120.0f, 1.0f, 120.0f);
    setZone(Vector3(0.0f, 0.0f, 0.0f), Vector3(50.0f, 10.0f, 50.0f));
    EXPECT_TRUE(controller->canMoveTo(unit->handle(), outside, false)) << "zones bind only with Never Leave Zone";
    // The last argument tells the check to ignore the zone, so this refusal can come from the map
    // edge alone.
    EXPECT_FALSE(controller->canMoveTo(unit->handle(), Vector3(300.0f, 0.0f, 20.0f), true)) << "off the map";
    controller->setNeverLeaveZone(true);
    EXPECT_TRUE(controller->canMoveTo(unit->handle(), inside, false));
    EXPECT_FALSE(controller->canMoveTo(unit->handle(), outside, false));
    EXPECT_TRUE(controller->canMoveTo(unit->handle(), outside, true)) << "ignoring the zone";
    // The same box with a last argument of 0 turns the answers round: the point inside is refused
    // and the one outside is allowed.
    setZone(Vector3(0.0f, 0.0f, 0.0f), Vector3(50.0f, 10.0f, 50.0f), 0);
    EXPECT_FALSE(controller->canMoveTo(unit->handle(), inside, false)) << "a keep-out zone";
    EXPECT_TRUE(controller->canMoveTo(unit->handle(), outside, false));
    controller->moveStationary();
    controller->setMoveTypePriority(9);
    // The same point was allowed above while ignoring the zone, so the refusal comes from being
    // stationary with priority 9.
    EXPECT_FALSE(controller->canMoveTo(unit->handle(), outside, true));
    // Priority leaves the refusing 9 before the turret flag is set, so that the two grounds for
    // refusal are checked apart.
    controller->setMoveTypePriority(8);
    unit->gunTurret = true;
    EXPECT_FALSE(controller->canMoveTo(unit->handle(), outside, true));
}

TEST_F(ControllerMovementTest, PausesFollowTheWaypointMobilityAndStationaryRandomMoves)
{
    SquadUnit* unit = addMember(Vector3(20.0f, 0.0f, 20.0f));
    WayPoint* point = addPoint("route", 0, Vector3(10.0f, 0.0f, 10.0f), "0");
    controller->setMoveWaypoints(WideString("route"));
    controller->setMobility(10);
    EXPECT_EQ(controller->getMemberPauseTime(unit->handle()), 0.0f);
    // The pause runs against mobility: none at 10, and 20 at 0.
    controller->setMobility(0);
    EXPECT_EQ(controller->getMemberPauseTime(unit->handle()), 20.0f);
    unit->node = 0;
    point->setPauseTime(7.0f);
    // Mobility is still 0 and would give 20, so the 7 shows that the waypoint's own pause comes
    // first.
    EXPECT_EQ(controller->getMemberPauseTime(unit->handle()), 7.0f);

    controller->setRandMove(true, false);
    controller->moveStationary();
    // The pause is random, so it is drawn twenty times and checked against its limits. Mobility 0
    // would give 20, far above them.
    for (int32_t i = 0; i < 20; ++i) {
        const float pause = controller->getMemberPauseTime(unit->handle());
        EXPECT_GE(pause, 1.0f);
        EXPECT_LE(pause, 3.0f);
    }
}

TEST_F(ControllerMovementTest, FacingsComeFromTheWaypointTheStationaryPostOrTheUnit)
{
    SquadUnit* unit = addMember(Vector3(20.0f, 0.0f, 20.0f), Vector3(0.0f, 0.0f, 1.0f));
    WayPoint* point = addPoint("route", 0, Vector3(10.0f, 0.0f, 10.0f), "0");
    point->orientation.setDirection(Vector3(1.0f, 0.0f, 0.0f));
    controller->setMoveWaypoints(WideString("route"));
    unit->node = 0;
    Vector3 facing;
    controller->getMemberFacing(facing, unit->handle());
    EXPECT_EQ(facing, Vector3(0.0f, 0.0f, 1.0f)) << "the point's facing only with Use Direction";
    point->setUseDirection(true);
    controller->getMemberFacing(facing, unit->handle());
    EXPECT_NEAR(facing.x, 1.0f, 1e-6f);

    // The facing along z is recorded here, before the unit turns. The three sources point in
    // different directions: the waypoint along x, the unit now along minus x, and the post along
    // z.
    controller->moveStationary();
    unit->orientation.setDirection(Vector3(-1.0f, 0.0f, 0.0f));
    controller->getMemberFacing(facing, unit->handle());
    EXPECT_NEAR(facing.z, 1.0f, 1e-6f) << "the facing it had when posted";
}

TEST_F(ControllerMovementTest, FlightNeedsAKnownThreatAndRunsThirtyUnitsFromIt)
{
    SquadUnit* unit = addMember(Vector3(100.0f, 0.0f, 100.0f));
    // Values other than zero show that the destination is cleared when there is no threat to flee
    // from.
    Vector3 destination(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(controller->fleeDestination(unit->handle(), destination), 0.0f);
    EXPECT_EQ(destination, Vector3());

    SquadUnit* enemy = addPlaced<SquadUnit>(Vector3(90.0f, 0.0f, 100.0f));
    enemy->setPlayerIndex(2);
    controller->addTarget(enemy->handle(), 5, false);
    // The threat is 10 units away on the low x side, so flight goes toward higher x: 100 + 30 =
    // 130. The 30 is counted from the unit and not from the enemy.
    EXPECT_EQ(controller->fleeDestination(unit->handle(), destination), 1.0f);
    EXPECT_NEAR(destination.x, 130.0f, 1e-4f);
    EXPECT_NEAR(destination.z, 100.0f, 1e-4f);
}

TEST_F(ControllerMovementTest, AnEmptySquadKeepsAFiniteCentre)
{
    controller->moveStationary();
    // Averaging over no members would divide zero by zero and give NaN, which would then spread
    // into every position worked out from the centre.
    EXPECT_FALSE(std::isnan(controller->squadCentre().x));
    EXPECT_EQ(controller->squadCentre(), Vector3());
    addMember(Vector3(10.0f, 0.0f, 20.0f));
    addMember(Vector3(30.0f, 0.0f, 40.0f));
    // The centre is the plain average of the member positions: (10 + 30) / 2 = 20 and (20 + 40) /
    // 2 = 30.
    controller->computeSquadCentre();
    EXPECT_EQ(controller->squadCentre(), Vector3(20.0f, 0.0f, 30.0f));
}

TEST_F(ControllerMovementTest, DeactivateTakesMembersOffTheMapAndAnotherTypeBringsThemBack)
{
    SquadUnit* unit = addMember(Vector3(20.0f, 0.0f, 20.0f));
    controller->moveDeactivate();
    EXPECT_FALSE(unit->activated);
    controller->moveStationary();
    EXPECT_TRUE(unit->activated);
    // Changing the move type also reaches the brain, so a member does not sit out a wait that
    // belonged to the earlier orders.
    EXPECT_EQ(brainOf(unit).waitUntil, 1.0f) << "a current wait ends";
}

} // namespace
} // namespace kyv::tacticstest
