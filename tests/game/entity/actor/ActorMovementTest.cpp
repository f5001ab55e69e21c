// The actor's walk: starting a move, the search budgets, stepping along the
// route, action points in the turn-based modes, blocking and waiting, the
// bleeding draw, the move cost, the speed factor and the knock-down fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/core/Perks.h"
#include "game/entity/Physics.h"
#include "game/net/GameCommand.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Random.h"
#include "tests/game/entity/actor/MovementFixture.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

class ActorMovementTest : public MovementTest {
protected:
    // Walls around a square of the slab (map units), 16 high, one unit thick, leaving the inside free.
    void wallRing(int32_t minX, int32_t minZ, int32_t maxX, int32_t maxZ)
    {
        tile({minX - 1, 0, minZ - 1}, {maxX + 1, 16, minZ});
        tile({minX - 1, 0, maxZ}, {maxX + 1, 16, maxZ + 1});
        tile({minX - 1, 0, minZ}, {minX, 16, maxZ});
        tile({maxX, 0, minZ}, {maxX + 1, 16, maxZ});
    }
};

TEST_F(ActorMovementTest, MoveToTheOwnPositionStopsOnlyAWalker)
{
    WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f));
    actor.moveTo(actor.position, false, 0.0f, 1.0f, false);
    EXPECT_EQ(actor.route(), nullptr);
    EXPECT_TRUE(actor.actions.empty());

    actor.moveTo(Vector3(14.0f, 0.0f, 10.0f), false, 0.0f, 1.0f, false);
    tick(actor);
    ASSERT_TRUE(actor.isMoving());
    actor.attackReserve_ = 3;
    actor.moveTo(actor.position, false, 0.0f, 1.0f, false);
    EXPECT_EQ(actor.route(), nullptr);
    EXPECT_FALSE(actor.isMoving());
    EXPECT_EQ(actor.attackReserve_, 0);
}

TEST_F(ActorMovementTest, NullDestinationIsReportedAndIgnored)
{
    WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f));
    actor.running_ = 0;
    actor.moveTo(Vector3(0.0f, 0.0f, 0.0f), true, 0.0f, 1.0f, false);
    EXPECT_EQ(actor.route(), nullptr);
    EXPECT_EQ(actor.position, Vector3(10.0f, 0.0f, 10.0f));
    // Only the run flag is taken.
    EXPECT_EQ(actor.running_, 1);
}

// Search budgets: the search of an unreachable goal never ends in the first pass, so the route is there to read.
TEST_F(ActorMovementTest, SearchBudgetsAndStopDistances)
{
    // The closed room at (40..48, 40..48) map units holds a free, supported destination (11, 0, 11).
    wallRing(40, 40, 48, 48);
    struct Case {
        const char* name;
        bool human;
        bool multiplayer;
        Vector3 start;
        Vector3 destination;
        float stopDistance;
        int32_t budget;
        int32_t perPass;
        float plannerStop;
    };
    const Case cases[] = {
        // 10 units to a point in the air (no support): the least budget x 1.0.
        {"computer, 10 units", false, false, {20.0f, 0.0f, 150.0f}, {20.0f, 3.0f, 160.0f}, 0.2f, 500, 300, 0.0f},
        {"computer, 100 units", false, false, {20.0f, 0.0f, 60.0f}, {20.0f, 3.0f, 160.0f}, 1.0f, 3000, 300, 0.75f},
        {"human, 10 units", true, false, {20.0f, 0.0f, 150.0f}, {20.0f, 3.0f, 160.0f}, 0.0f, 1200, 850, 0.0f},
        // A free, supported destination on the same level: scale 1.0 + 1.5 + 1.5, clamped to 3.0 in multiplayer.
        {"free and level", false, false, {11.0f, 0.0f, 21.0f}, {11.0f, 0.0f, 11.0f}, 0.0f, 2000, 300, 0.0f},
        {"free and level, multiplayer", false, true, {11.0f, 0.0f, 21.0f}, {11.0f, 0.0f, 11.0f}, 0.0f, 1500, 300, 0.0f},
    };
    addPlayerRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().multiplayer = c.multiplayer ? 1 : 0;
        WalkingActor& actor = walker(c.start);
        actor.setPlayerIndex(c.human ? 1 : 0);
        actor.moveTo(c.destination, false, c.stopDistance, 1.0f, false);
        ASSERT_NE(actor.route(), nullptr);
        EXPECT_FALSE(actor.route()->finished);
        EXPECT_EQ(actor.route()->maxNodes, c.budget);
        EXPECT_EQ(actor.route()->nodesPerSlice, c.perPass);
        EXPECT_EQ(actor.route()->stopDistance, c.plannerStop);
        actor.stopMoving(true);
    }
}

TEST_F(ActorMovementTest, WalksTheRouteAroundAWallToTheGoal)
{
    WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f));
    // A wall across the straight line, open to the north.
    tile({48, 0, 28}, {50, 16, 52});
    actor.moveTo(Vector3(14.0f, 0.0f, 10.0f), false, 0.0f, 1.0f, false);
    const int32_t ticks = walk(actor, 400);
    EXPECT_LT(ticks, 400);
    EXPECT_EQ(actor.route(), nullptr);
    EXPECT_LT((actor.position - Vector3(14.0f, 0.0f, 10.0f)).length(), 0.5f);
    EXPECT_FALSE(actor.isMoving());
    // Walking, never running, and facing along the last leg.
    EXPECT_NE(std::find(actor.actions.begin(), actor.actions.end(), actorname::Walk), actor.actions.end());
    EXPECT_EQ(std::find(actor.actions.begin(), actor.actions.end(), actorname::Run), actor.actions.end());
}

// A climber goes up a ladder onto a block; an actor that cannot climb is refused the route.
TEST_F(ActorMovementTest, ClimbersTakeTheLadder)
{
    // A block 6 x 12 x 6 map units at (60, 0, 72), a ladder 4 wide on its -z face.
    tile({60, 0, 72}, {66, 12, 78});
    tile({61, 0, 71}, {65, 12, 72}).flags = halcyx::MapSearch::FlagClimbable;
    const Vector3 top(15.75f, 3.0f, 18.75f);
    for (const bool climber : {true, false}) {
        SCOPED_TRACE(climber ? "climber" : "no climber");
        WalkingActor& actor = walker(Vector3(15.75f, 0.0f, climber ? 14.0f : 13.0f));
        actor.canClimb_ = climber ? 1 : 0;
        const Vector3 start = actor.position;
        actor.moveTo(top, false, 0.0f, 1.0f, false);
        walk(actor, 600);
        EXPECT_EQ(actor.route(), nullptr);
        if (climber) {
            EXPECT_LT((actor.position - top).length(), 0.3f);
            EXPECT_NE(std::find(actor.actions.begin(), actor.actions.end(), actorname::Climbup), actor.actions.end());
        } else {
            EXPECT_EQ(actor.position, start);
        }
    }
}

// A player's actor whose settled route ends far from the goal turns about and stays; a computer's walks it.
TEST_F(ActorMovementTest, APlayersRouteEndingFarShortIsRefused)
{
    // A closed room 15 units wide; its middle lies over 20 cells from any cell outside.
    wallRing(20, 20, 80, 80);
    for (const bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer" : "player");
        WalkingActor& actor = walker(Vector3(computer ? 30.0f : 12.5f, 0.0f, 25.0f));
        actor.computer = computer;
        const Vector3 start = actor.position;
        actor.moveTo(Vector3(actor.position.x, 0.0f, 12.5f), false, 0.0f, 1.0f, false);
        walk(actor, 200);
        EXPECT_EQ(actor.route(), nullptr);
        if (computer) {
            EXPECT_LT(actor.position.z, start.z - 1.0f);
        } else {
            EXPECT_EQ(actor.position, start);
            EXPECT_EQ(actor.orientation.row(2), Vector3(0.0f, 0.0f, 1.0f));
        }
    }
}

TEST_F(ActorMovementTest, TurnBasedStepsPayAndStopAtTheReserve)
{
    world().mode = 1;
    struct Case {
        const char* name;
        float points;
        int32_t reserve;
        float pointsAfter;
        bool moved;
        bool stillMoving;
    };
    // A standing walk costs 1 point per 1.5 units; a quarter-unit frame at speed 1.1 covers 0.275 units.
    const Case cases[] = {
        {"the reserve would be touched: nothing spent, nothing moved", 3.0f, 3, 3.0f, false, false},
        {"the last points: spent, not moved", 0.1f, 0, 0.0f, false, false},
        {"enough points: spent and moved", 10.0f, 3, 10.0f - 0.25f * 1.1f / 1.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f + 4.0f * static_cast<float>(&c - cases)));
        const Vector3 start = actor.position;
        actor.moveTo(start + Vector3(3.0f, 0.0f, 0.0f), false, 0.0f, 1.0f, false);
        actor.status_.actionPoints = c.points;
        actor.attackReserve_ = c.reserve;
        tick(actor);
        EXPECT_FLOAT_EQ(actor.getActionPoints(), c.pointsAfter);
        EXPECT_EQ(!(actor.position == start), c.moved);
        EXPECT_EQ(actor.route() != nullptr, c.stillMoving);
        if (!c.stillMoving) {
            EXPECT_EQ(actor.attackReserve_, 0);
        }
    }
}

// A step refused by an actor on the move waits three ticks and tries a detour on the fourth; a wall gets one at once.
TEST_F(ActorMovementTest, BlockedStepsWaitForWalkersAndDetourAroundWalls)
{
    for (const bool walkerInTheWay : {true, false}) {
        SCOPED_TRACE(walkerInTheWay ? "a walker in the way" : "a wall in the way");
        const float z = walkerInTheWay ? 10.0f : 30.0f;
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, z));
        actor.moveTo(Vector3(16.0f, 0.0f, z), false, 0.0f, 1.0f, false);
        EntityHandle inTheWay;
        if (walkerInTheWay) {
            WalkingActor& other = walker(Vector3(12.0f, 0.0f, z));
            other.setPosture(actorname::Walk, WideString());
            inTheWay = other.handle();
        } else {
            tile({46, 0, 116}, {50, 16, 124});
        }
        int32_t ticks = 0;
        while (actor.getBlocker().isNull() && actor.route() != nullptr && !actor.route()->noSmoothing && ticks < 20) {
            tick(actor);
            ++ticks;
        }
        ASSERT_NE(actor.route(), nullptr);
        const int32_t firstBlocked = actor.blockedTicks_;
        ASSERT_EQ(firstBlocked, 1);
        EXPECT_EQ(actor.route()->noSmoothing, !walkerInTheWay);
        if (!walkerInTheWay)
            continue;
        EXPECT_EQ(actor.getBlocker(), inTheWay);
        const Vector3 waiting = actor.position;
        for (int32_t blocked = 2; blocked <= 4; ++blocked) {
            tick(actor);
            EXPECT_EQ(actor.blockedTicks_, blocked);
            EXPECT_EQ(actor.position, waiting);
            EXPECT_EQ(actor.route()->noSmoothing, blocked == 4);
        }
    }
}

// A waiting actor's periodic full re-plan keeps the goal it had (route cells hold the image offset).
TEST_F(ActorMovementTest, AWaitingActorsReplanKeepsItsGoal)
{
    WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 50.0f));
    actor.moveTo(Vector3(20.0f, 0.0f, 50.0f), false, 0.0f, 1.0f, false);
    ASSERT_NE(actor.route(), nullptr);
    const Integer3 goal = actor.route()->finalGoalCell;
    // A wall put up across the whole slab once the route is planned: no detour gets round it.
    tile({48, 0, 0}, {50, 16, 1024});
    bool detoured = false;
    bool replanned = false;
    for (int32_t t = 0; t < 80 && actor.route() != nullptr; ++t) {
        tick(actor);
        if (actor.route() == nullptr)
            break;
        detoured = detoured || actor.route()->noSmoothing;
        // A fresh route after a detour is the full re-plan.
        replanned = replanned || (detoured && !actor.route()->noSmoothing);
        EXPECT_EQ(actor.route()->finalGoalCell, goal);
    }
    EXPECT_TRUE(replanned);
}

// Two walkers meeting in a corridor block each other; at a re-plan point one steps half a unit back.
TEST_F(ActorMovementTest, MutuallyBlockedWalkersSideStep)
{
    tile({0, 0, 36}, {200, 16, 37});
    tile({0, 0, 43}, {200, 16, 44});
    WalkingActor& east = walker(Vector3(8.0f, 0.0f, 10.0f));
    WalkingActor& west = walker(Vector3(12.0f, 0.0f, 10.0f));
    east.moveTo(Vector3(18.0f, 0.0f, 10.0f), false, 0.0f, 1.0f, false);
    west.moveTo(Vector3(2.0f, 0.0f, 10.0f), false, 0.0f, 1.0f, false);
    bool sideStepped = false;
    for (int32_t t = 0; t < 120 && !sideStepped; ++t) {
        for (WalkingActor* actor : {&east, &west}) {
            const float before = actor->position.x;
            const float away = actor == &east ? -0.5f : 0.5f;
            tick(*actor);
            if (actor->position.x == before + away)
                sideStepped = true;
        }
        // Never inside each other.
        ASSERT_GE(west.position.x - east.position.x, 1.5f);
    }
    EXPECT_TRUE(sideStepped);
}

TEST_F(ActorMovementTest, OneBleedingDrawPerStepWhileViolenceIsOn)
{
    struct Case {
        const char* name;
        int32_t hitPoints;
        int32_t violence;
        bool draws;
        bool bleeds;
    };
    const Case cases[] = {
        {"badly wounded", 2, 1, true, true},
        {"unhurt", 30, 1, true, false},
        {"violence off", 2, 0, false, false},
    };
    constexpr int32_t Steps = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().options.violenceLevel = c.violence;
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f + 4.0f * static_cast<float>(&c - cases)));
        actor.status_.hitPoints = c.hitPoints;
        actor.moveTo(actor.position + Vector3(40.0f, 0.0f, 0.0f), false, 0.0f, 1.0f, false);
        halcyx::Random expected = world().random;
        int32_t trails = 0;
        for (int32_t i = 0; i < (c.draws ? Steps : 0); ++i)
            trails += expected.next() % 100 < 11 ? 1 : 0;
        for (int32_t i = 0; i < Steps; ++i)
            tick(actor);
        ASSERT_NE(actor.route(), nullptr);
        EXPECT_EQ(world().random.seed, expected.seed);
        EXPECT_EQ(actor.trails, c.bleeds ? trails : 0);
        if (c.bleeds) {
            EXPECT_GT(trails, 0);
        }
    }
}

TEST_F(ActorMovementTest, AWalkerWithACrouchChosenCrouchesFirstButRunsStanding)
{
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "run" : "walk");
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, run ? 20.0f : 10.0f));
        actor.selectedStance_ = 1;
        actor.moveTo(actor.position + Vector3(3.0f, 0.0f, 0.0f), run, 0.0f, 1.0f, false);
        tick(actor);
        if (run) {
            EXPECT_TRUE(actor.queued.empty());
            EXPECT_EQ(actor.getCurrentAction(), actorname::Run);
        } else {
            EXPECT_EQ(actor.queued, std::vector<int32_t>{GameCommand::Crouch});
            EXPECT_FALSE(actor.isMoving());
        }
    }
}

TEST_F(ActorMovementTest, RunningGivesASneakerAwayUnlessItRunsSilently)
{
    struct Case {
        const char* name;
        bool run;
        int32_t silentRunning;
        bool stillSneaking;
    };
    const Case cases[] = {
        {"running", true, 0, false},
        {"running silently", true, 1, true},
        {"walking", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f + 4.0f * static_cast<float>(&c - cases)));
        actor.attributes_.final.perks.ranks[Perks::indexOf(WideString("silentRunning"))] = c.silentRunning;
        actor.setSneaking(true);
        ASSERT_TRUE(actor.isSneaking());
        actor.moveTo(actor.position + Vector3(3.0f, 0.0f, 0.0f), c.run, 0.0f, 1.0f, false);
        EXPECT_EQ(actor.isSneaking(), c.stillSneaking);
    }
}

TEST_F(ActorMovementTest, MoveCostCountsWholePointsOfTheRoute)
{
    WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f));
    // 3 units at 1.5 units a point and 0.01 over: 2.01 points take 10 down to 7.99, 3 whole points.
    EXPECT_EQ(actor.getMoveCost(Vector3(13.0f, 0.0f, 10.0f)), 3);
    EXPECT_EQ(actor.getMoveCost(actor.position), 0);
    actor.status_.actionPoints = 1.0f;
    EXPECT_EQ(actor.getMoveCost(Vector3(13.0f, 0.0f, 10.0f)), -1);
    actor.status_.hitPoints = 0;
    EXPECT_EQ(actor.getMoveCost(Vector3(11.0f, 0.0f, 10.0f)), -1);
}

TEST_F(ActorMovementTest, SpeedFactorFollowsPointsAndLoadAndStaysFiniteWithoutACarryLimit)
{
    struct Case {
        const char* name;
        int32_t carryLimit;
        float carried;
        float speed;
    };
    const Case cases[] = {
        {"unloaded", 100, 50.0f, 1.1f},
        {"encumbered", 100, 150.0f, 0.6f},
        {"no carry limit", 0, 5.0f, -2.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f + 4.0f * static_cast<float>(&c - cases)));
        actor.attributes_.final.derived.values[Derived::MaxCarryWeight] = c.carryLimit;
        actor.carried = c.carried;
        const float speed = actor.getSpeedFactor();
        EXPECT_TRUE(std::isfinite(speed));
        EXPECT_NEAR(speed, c.speed, 1e-5f);
    }
}

TEST_F(ActorMovementTest, KnockedDownActorsFallForwardWithThePushOrBackAgainstIt)
{
    struct Case {
        const char* name;
        Vector3 push;
        WideString fall;
        Vector3 facing;
    };
    const Case cases[] = {
        {"pushed from behind", {1.0f, 0.0f, 1.0f}, actorname::Fallforward, Vector3(1.0f, 0.0f, 1.0f).normalized()},
        {"pushed from the front", {-1.0f, 0.0f, 0.0f}, actorname::Fallback, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, 10.0f + 4.0f * static_cast<float>(&c - cases)));
        actor.moveTo(actor.position + Vector3(3.0f, 0.0f, 0.0f), false, 0.0f, 1.0f, false);
        EXPECT_EQ(actor.fallOver(c.push, EntityHandle()), 0.0f);
        EXPECT_EQ(actor.route(), nullptr);
        EXPECT_EQ(actor.getCurrentAction(), c.fall);
        const Vector3 forward = actor.orientation.row(2);
        EXPECT_NEAR(forward.x, c.facing.x, 1e-5f);
        EXPECT_NEAR(forward.z, c.facing.z, 1e-5f);
        EXPECT_EQ(actor.unconsciousTime_, 1.5f);
        // A physics body carries the actor until it lands.
        std::vector<EntityHandle> handles;
        world().collectEntityHandles(handles);
        int32_t bodies = 0;
        for (EntityHandle h : handles)
            if (dynamic_cast<Physics*>(h.get()) != nullptr && h.get()->attached() == actor.handle())
                ++bodies;
        EXPECT_EQ(bodies, 1);
    }
}

} // namespace
} // namespace kyv::test
