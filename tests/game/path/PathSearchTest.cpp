// The route search over grid maps: routes found, tie order, budgets, slices,
// partial routes and a start that cannot move.
#include <deque>

#include "tests/game/path/PathGridFixture.h"

using namespace pathtest;
using kyv::PathNode;
using kyv::PathPlanner;

class PathSearchTest : public PathGrid {};

TEST_F(PathSearchTest, ShortRoutesListTheCellBeforeTheGoalAndTheGoal)
{
    draw({"S.....G."});
    // Start = goal: the first node popped is the goal; nothing to walk.
    goal = start;
    auto same = plan();
    EXPECT_TRUE(same->finished);
    EXPECT_EQ(route(*same), std::vector<Integer3>{start});
    EXPECT_TRUE(same->isAtEnd());
    EXPECT_EQ(same->nodesUsed, 1);

    // The goal next to the start: start and goal, walking from the start.
    goal = cell(1, 0);
    auto next = plan();
    EXPECT_EQ(route(*next), (std::vector<Integer3>{start, goal}));
    EXPECT_EQ(next->currentWaypointCell(), start);

    // A straight corridor: the cell before the goal and the goal.
    goal = cell(6, 0);
    auto corridor = plan();
    EXPECT_TRUE(corridor->finished);
    EXPECT_FALSE(corridor->stuck);
    EXPECT_EQ(route(*corridor), (std::vector<Integer3>{cell(5, 0), goal}));
    EXPECT_EQ(corridor->currentWaypointCell(), cell(5, 0));
    EXPECT_FLOAT_EQ(corridor->pathLength(start), 1.5f);
}

TEST_F(PathSearchTest, AStopDistanceEndsAtTheFirstCellWithinIt)
{
    draw({"S.........G"});
    // 1.0 world units: squared cell distance below 16, so 3 cells short.
    auto p = plan(10000, 10000, false, 1.0f);
    EXPECT_EQ(p->stopDistanceSq, 16);
    EXPECT_EQ(route(*p), (std::vector<Integer3>{cell(6, 0), cell(7, 0)}));
}

TEST_F(PathSearchTest, EqualTotalsExpandInTheOrderFound)
{
    // Around the wall both ways cost the same; the -z side is met first.
    draw({"...", "S#G", "..."});
    auto p = plan();
    ASSERT_FALSE(p->waypoints.empty());
    for (const Integer3& c : p->waypoints)
        EXPECT_LE(c.z, cell(0, 1).z) << "the route keeps to the side found first";
    EXPECT_EQ(p->waypoints.back(), goal);
    EXPECT_EQ(route(*p)[0].z, cell(0, 0).z);
}

TEST_F(PathSearchTest, ABoxedInGoalGivesTheClosestCellOnlyWhenPartialRoutesAreAccepted)
{
    draw({"S....###", ".....#G#", ".....###"});
    auto none = plan();
    EXPECT_TRUE(none->finished);
    EXPECT_TRUE(none->waypoints.empty());
    EXPECT_TRUE(none->isAtEnd());
    EXPECT_FALSE(none->stuck);

    auto partial = plan(10000, 10000, true);
    EXPECT_TRUE(partial->finished);
    ASSERT_FALSE(partial->waypoints.empty());
    // The cell of least estimate: beside the wall on the goal's row.
    EXPECT_EQ(partial->lastWaypointCell(), cell(4, 1));

    // Over budget: the same closest-cell rule, or no route.
    auto budget = plan(4, 4, true);
    EXPECT_TRUE(budget->finished);
    EXPECT_FALSE(budget->waypoints.empty());
    auto budgetNone = plan(4, 4, false);
    EXPECT_TRUE(budgetNone->finished);
    EXPECT_TRUE(budgetNone->waypoints.empty());
}

TEST_F(PathSearchTest, AStartWithoutMovesIsStuck)
{
    draw({"###...", "#S#..G", "###..."});
    auto p = plan();
    EXPECT_TRUE(p->finished);
    EXPECT_TRUE(p->stuck);
    EXPECT_TRUE(p->waypoints.empty());

    auto q =
        std::make_unique<PathPlanner>(cell(4, 5), goal, UnitSize, nullptr, 100, 100, false, 0.0f, false, false, false);
    EXPECT_TRUE(q->stuck) << "a floorless start has no move either";
}

TEST_F(PathSearchTest, SeveralSlicesFindTheRouteOneSliceFinds)
{
    draw({"S.....#.....", "..##..#..#..", "...#..#..#..", "...#.....#.G"});
    auto whole = plan(10000, 10000);
    ASSERT_TRUE(whole->finished);
    ASSERT_FALSE(whole->waypoints.empty());

    auto sliced = plan(6, 10000);
    int slices = 1;
    while (!sliced->finished && slices < 1000) {
        EXPECT_TRUE(sliced->waypoints.empty());
        sliced->continueSearch();
        ++slices;
    }
    EXPECT_GT(slices, 3);
    // A slice that ends inside an expansion leaves that node's remaining
    // neighbours to other nodes, so the turns may differ; the way is as long.
    EXPECT_EQ(sliced->lastWaypointCell(), goal);
    EXPECT_FLOAT_EQ(sliced->pathLength(start), whole->pathLength(start));
    EXPECT_EQ(sliced->openCount() + sliced->closedCount(), 0u) << "a finished search is released";

    // A budget per call above the whole budget: the first slice uses the whole.
    auto capped = plan(100000, 5);
    EXPECT_TRUE(capped->finished);
    EXPECT_EQ(capped->nodesPerSlice, 5);
}

TEST_F(PathSearchTest, SearchesReusingReleasedNodeRoomFindTheSameRoute)
{
    // Wide enough that a search takes several blocks of node room.
    std::vector<std::string> rows(64, std::string(64, '.'));
    rows[0][0] = 'S';
    rows[63][63] = 'G';
    for (size_t z = 2; z < 62; z += 4)
        rows[z].replace(z % 8 == 2 ? 0 : 4, 60, 60, '#');
    draw(rows);
    auto first = plan(100000, 100000);
    ASSERT_TRUE(first->finished);
    ASSERT_GT(first->nodesUsed, 2048);
    const PathPlanner::WaypointList route = first->waypoints;
    const int32_t nodes = first->nodesUsed;
    auto finishSlices = [](PathPlanner& p) {
        while (!p.finished)
            p.continueSearch();
    };
    auto alone = plan(1100, 100000);
    finishSlices(*alone);
    const PathPlanner::WaypointList slicedRoute = alone->waypoints;
    alone.reset();

    // One left unfinished and dropped with its nodes; two alive at once.
    {
        auto dropped = plan(1500, 100000);
        ASSERT_FALSE(dropped->finished);
    }
    auto held = plan(1100, 100000);
    ASSERT_FALSE(held->finished);
    auto again = plan(100000, 100000);
    EXPECT_EQ(again->waypoints, route);
    EXPECT_EQ(again->nodesUsed, nodes);
    finishSlices(*held);
    EXPECT_EQ(held->waypoints, slicedRoute);
}

TEST(PathNodeTest, ACheaperRouteSpreadsThroughTheNeighboursMet)
{
    // a - b - c in a row, d diagonal from b; b already reached more cheaply from elsewhere.
    std::deque<PathNode> n(5);
    n[0].assign({0, 1, 0}, 40, 0, nullptr);
    n[1].assign({1, 1, 0}, 48, 0, &n[0]);
    n[2].assign({2, 1, 0}, 56, 0, &n[1]);
    n[3].assign({2, 1, 1}, 20, 0, &n[4]);
    n[0].addNeighbour(&n[1]);
    n[1].addNeighbour(&n[2]);
    n[1].addNeighbour(&n[3]);
    n[1].addNeighbour(&n[0]);

    n[0].propagateCost(&n[4], 40); // not cheaper: nothing changes
    EXPECT_EQ(n[0].parent, nullptr);
    EXPECT_EQ(n[1].costSoFar, 48);

    n[0].propagateCost(&n[4], 2);
    EXPECT_EQ(n[0].costSoFar, 2);
    EXPECT_EQ(n[0].parent, &n[4]);
    EXPECT_EQ(n[1].costSoFar, 10);
    EXPECT_EQ(n[1].parent, &n[0]);
    EXPECT_EQ(n[2].costSoFar, 18);
    EXPECT_EQ(n[3].costSoFar, 20) << "a node already cheaper keeps its cost and parent";
    EXPECT_EQ(n[3].parent, &n[4]);
}

TEST(PathNodeTest, ACheaperRouteSpreadsDownAChainAsLongAsAWholeSearch)
{
    // One node per cell along x, each met beside the one before it.
    constexpr int Length = 400000;
    std::deque<PathNode> chain(Length);
    for (int i = 0; i < Length; ++i) {
        chain[i].assign({i, 1, 0}, 1000 + 8 * i, 0, i ? &chain[i - 1] : nullptr);
        if (i)
            chain[i - 1].addNeighbour(&chain[i]);
    }
    chain[0].propagateCost(nullptr, 0);
    EXPECT_EQ(chain[Length - 1].costSoFar, 8 * (Length - 1));
    EXPECT_EQ(chain[Length - 1].parent, &chain[Length - 2]);
}

TEST(PathNodeTest, KeysOrderLevelThenXThenZ)
{
    EXPECT_EQ(PathNode::cellKey({0, 0, 1}), 1);
    EXPECT_EQ(PathNode::cellKey({1, 0, 0}), 65536);
    EXPECT_EQ(PathNode::cellKey({0, 1, 0}), int64_t(1) << 32);
    EXPECT_EQ(PathNode::cellKey({0, 0, -1}), -1);
    EXPECT_LT(PathNode::cellKey({-1, 0, 5}), PathNode::cellKey({0, 0, -5}));
    EXPECT_EQ(PathNode::stepCost({0, 0, 0}, {0, 1, 0}), 1);
    EXPECT_EQ(PathNode::stepCost({0, 0, 0}, {1, -1, 0}), 8);
    EXPECT_EQ(PathNode::stepCost({0, 0, 0}, {-1, 0, 1}), 10);
}
