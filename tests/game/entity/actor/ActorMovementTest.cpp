// The actor's walk: starting a move, the search budgets, stepping along the
// route, action points in the turn-based modes, blocking and waiting, the
// bleeding draw, the move cost, the speed factor and the knock-down fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/entity/Physics.h"
#include "game/net/GameCommand.h"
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

} // namespace
} // namespace kyv::test
