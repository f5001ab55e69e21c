// Walking a route, the shortcut pass and the local replan.
#include <deque>

#include "tests/game/path/PathGridFixture.h"

using namespace pathtest;
using halcyx::Vector3;
using kyv::PathNode;
using kyv::PathPlanner;

class PathFollowingTest : public PathGrid {
protected:
    // A finished planner holding the route.
    std::unique_ptr<PathPlanner> walked(const std::vector<Integer3>& cells)
    {
        auto p = std::make_unique<PathPlanner>(UnitSize, nullptr, false);
        p->waypoints.assign(cells.begin(), cells.end());
        p->currentWaypoint = p->waypoints.begin();
        p->markedWaypoint = p->currentWaypoint;
        p->finalGoalCell = cells.back();
        return p;
    }
};

TEST_F(PathFollowingTest, AdvanceMovesAlongTheRouteAndConsumesWaypoints)
{
    draw({"........"});
    auto p = walked({cell(2, 0), cell(6, 0)});
    const Vector3 at = PathPlanner::toWorld(cell(0, 0));
    // Short of the first waypoint: moved toward it, nothing consumed.
    Vector3 reached = p->advance(at, 0.25f);
    EXPECT_FLOAT_EQ(reached.x, at.x + 0.25f);
    EXPECT_EQ(p->currentWaypointCell(), cell(2, 0));
    // Exactly the distance to it: the waypoint is passed.
    reached = p->advance(at, 0.5f);
    EXPECT_EQ(reached, PathPlanner::toWorld(cell(2, 0)));
    EXPECT_EQ(p->currentWaypointCell(), cell(6, 0));
    // Past the end: the last waypoint's point, and the route is used up.
    reached = p->advance(reached, 50.0f);
    EXPECT_EQ(reached, PathPlanner::toWorld(cell(6, 0)));
    EXPECT_TRUE(p->isAtEnd());
    EXPECT_EQ(p->currentWaypointCell(), Integer3());
    // At the end the queries answer fixed values.
    EXPECT_EQ(p->advance(at, 1.0f), at);
    EXPECT_EQ(p->directionToWaypoint(at), p->waypointOffset);
    EXPECT_FLOAT_EQ(p->pathLength(cell(0, 0)), 1.5f) << "the length counts every waypoint";
}

TEST_F(PathFollowingTest, TrimmingCutsTheRouteAtTheLookAhead)
{
    draw({"............"});
    // A look-ahead of 0 only puts the start in front.
    auto zero = walked({cell(4, 0), cell(10, 0)});
    zero->trimToLookAhead(0, cell(0, 0));
    EXPECT_EQ(route(*zero), (std::vector<Integer3>{cell(0, 0), cell(4, 0), cell(10, 0)}));
    EXPECT_EQ(zero->currentWaypointCell(), cell(0, 0));

    // 1 world unit (4 cells) into a 10-cell leg: the route starts at the cut.
    auto mid = walked({cell(10, 0)});
    mid->trimToLookAhead(1, cell(0, 0));
    EXPECT_EQ(route(*mid), (std::vector<Integer3>{cell(4, 0), cell(10, 0)}));
    // Less than a world unit beyond the cut: the route starts at the waypoint.
    auto near = walked({cell(6, 0)});
    near->trimToLookAhead(1, cell(0, 0));
    EXPECT_EQ(route(*near), (std::vector<Integer3>{cell(6, 0)}));

    auto far = walked({cell(11, 0), cell(11, 0, 2)});
    far->trimToLookAhead(1, cell(0, 0));
    EXPECT_EQ(route(*far).front(), cell(4, 0));
    EXPECT_EQ(route(*far).back(), cell(11, 0, 2));

    // A route shorter than the look-ahead is trimmed to nothing.
    auto shorter = walked({cell(2, 0)});
    shorter->trimToLookAhead(5, cell(0, 0));
    EXPECT_TRUE(shorter->waypoints.empty());
}

TEST_F(PathFollowingTest, AReplanSplicesALocalRouteOrRestoresTheOldOne)
{
    draw({"S.........", "..........", ".........G"});
    auto p = plan();
    ASSERT_TRUE(p->finished);
    const std::vector<Integer3> before = route(*p);
    ASSERT_GE(before.size(), 2u);

    // A wall closes the way: no route, the old one comes back, marked failed.
    tile({Origin + 3, 1, Origin}, {Origin + 4, 4, Origin + 3});
    p->markWaypoint();
    p->replan(start, 200, 200, 1, 0, 0.0f);
    EXPECT_TRUE(p->replanFailed);
    EXPECT_TRUE(p->finished);
    EXPECT_EQ(route(*p), before);
    EXPECT_EQ(p->currentWaypointCell(), before.front());
    // While failed, later replans only restore the route.
    p->replan(start, 200, 200, 1, 0, 0.0f);
    EXPECT_TRUE(p->replanFailed);
    EXPECT_EQ(route(*p), before);
}

TEST_F(PathFollowingTest, AReplanFindsTheWayToTheLookAheadPoint)
{
    draw({"S..#......", "...#......", ".........G"});
    auto p = plan();
    ASSERT_TRUE(p->finished);
    ASSERT_FALSE(p->waypoints.empty());
    p->markWaypoint();
    p->replan(start, 500, 500, 2, 0, 0.0f);
    EXPECT_FALSE(p->replanFailed);
    EXPECT_EQ(p->lastWaypointCell(), goal);
    EXPECT_EQ(p->currentWaypoint, p->waypoints.begin());
    EXPECT_EQ(p->openCount() + p->closedCount(), 0u);
}

TEST_F(PathFollowingTest, AReplanNearTheGoalEndsTheRoute)
{
    draw({"S........G"});
    auto p = walked({cell(3, 0), cell(9, 0)});
    p->finalGoalCell = cell(1, 0);
    // The look-ahead point is cell 4 (squared distance 16), the final goal
    // 1.5 x 1 away: done.
    p->replan(cell(0, 0), 100, 100, 1, 0, 0.0f);
    EXPECT_TRUE(p->waypoints.empty());
    EXPECT_TRUE(p->isAtEnd());
    EXPECT_TRUE(p->finished);
    EXPECT_FALSE(p->replanFailed);
}

TEST_F(PathFollowingTest, AReplanOfAnUnfinishedSearchStartsFromNothing)
{
    draw({"S.............................", "..............................", ".............................G"});
    auto fresh = plan();
    // The first slice closes cells around the start, then stops.
    auto p = plan(20, 10000);
    ASSERT_FALSE(p->finished);
    ASSERT_GT(p->closedCount(), 0u);
    p->replan(start, 10000, 10000, 0, 0, 0.0f);
    EXPECT_TRUE(p->finished);
    EXPECT_FALSE(p->replanFailed);
    EXPECT_EQ(p->lastWaypointCell(), goal);
    EXPECT_FLOAT_EQ(p->pathLength(start), fresh->pathLength(start));
}

class ShortcutTest : public PathFollowingTest {
protected:
    // The chain end <- (1,1) <- (2,1) <- (3,1) <- far, with `far` at (4,0)
    // on level `farLevel`: `far` lines up with `end` on the row z = 0.
    void chain(int32_t farLevel = 1)
    {
        nodes[0].assign(cell(0, 0), 0, 0, &nodes[1]);
        nodes[1].assign(cell(1, 1), 0, 0, &nodes[2]);
        nodes[2].assign(cell(2, 1), 0, 0, &nodes[3]);
        nodes[3].assign(cell(3, 1), 0, 0, &nodes[4]);
        nodes[4].assign(cell(4, 0, farLevel), 0, 0, nullptr);
    }
    PathNode* shortcutOfEnd()
    {
        PathPlanner p(UnitSize, nullptr, false);
        p.tryShortcut(&nodes[0], Integer3());
        return nodes[0].parent;
    }
    std::deque<PathNode> nodes{5};
};

TEST_F(ShortcutTest, AShortcutNeedsAClearCorridorWithFloorOnOneLevel)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t farLevel;
        bool taken;
    };
    const Case cases[] = {
        {"clear", {".....", "....."}, 1, true},
        {"a wall in the corridor", {"..#..", "....."}, 1, false},
        {"a row without floor", {"..o..", "....."}, 1, false},
        {"a change of level", {".....", "....."}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& t : tiles)
            map.unlinkFromCells(t);
        tiles.clear();
        draw(c.rows);
        chain(c.farLevel);
        EXPECT_EQ(shortcutOfEnd(), c.taken ? &nodes[4] : &nodes[1]);
    }
}

TEST_F(PathFollowingTest, TheSearchStraightensARouteOnlyOverFloor)
{
    // The direct row runs over a dip: walkable, but no floor to shortcut over.
    for (const char* middle : {"........", "...o...."}) {
        SCOPED_TRACE(middle);
        for (auto& t : tiles)
            map.unlinkFromCells(t);
        tiles.clear();
        draw({"S.......", middle, ".......G"});
        auto smooth = plan();
        auto plain = std::make_unique<PathPlanner>(start, goal, UnitSize, nullptr, 10000, 10000, false, 0.0f, false,
                                                   false, false);
        EXPECT_EQ(smooth->lastWaypointCell(), goal);
        EXPECT_LE(smooth->pathLength(start), plain->pathLength(start) + 0.001f);
    }
}

TEST_F(PathFollowingTest, IntegerRootsAndUnitSteps)
{
    const std::pair<int64_t, int64_t> roots[] = {{0, 0}, {1, 1}, {2, 1},  {3, 1},   {4, 2},
                                                 {8, 2}, {9, 3}, {99, 9}, {100, 10}};
    for (const auto& [n, r] : roots)
        EXPECT_EQ(PathPlanner::integerSqrt(n), r) << n;
    EXPECT_EQ(PathPlanner::unitStep({1, 1, 1}), Integer3(1, 1, 1));
    EXPECT_EQ(PathPlanner::unitStep({-1, 0, 1}), Integer3(-1, 0, 1));
    EXPECT_EQ(PathPlanner::unitStep({2, 0, 0}), Integer3());
    EXPECT_EQ(PathPlanner::unitStep({0, 0, 0}), Integer3());
}
