// The path record: its layout, round trips and what a broken record does.
#include <cstring>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "tests/game/path/PathGridFixture.h"

using namespace pathtest;
using kyv::PathPlanner;

namespace {

// Writes the path record into memory and returns its bytes. The copy goes by length(), since the
// record holds zero bytes that would end a C string early.
std::vector<uint8_t> recordOf(const PathPlanner& p)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    p.writePath(out);
    const halcyx::String& text = file->text();
    return std::vector<uint8_t>(text.c_str(), text.c_str() + text.length());
}

// Takes the bytes by value, so the caller's record stays as it is and the copy outlives the file
// and stream that read from it. The result is what readPath returns, false for a refused record.
bool readInto(PathPlanner& p, std::vector<uint8_t> bytes)
{
    auto file = halcyx::makeRef<halcyx::RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(file.get(), true);
    return p.readPath(in);
}

// Overwrites four bytes in place, in the machine's own byte order. There is no bounds check: at +
// 4 must not exceed the size. memcpy is used because the offset need not be aligned for an
// int32_t.
void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

} // namespace

class PathRecordTest : public PathGrid {};

TEST_F(PathRecordTest, ARouteReadsBackAsWrittenByteForByte)
{
    draw({"S.........", "......#...", "......#..G"});
    auto p = plan(10000, 10000, false, 0.5f);
    ASSERT_GE(p->waypoints.size(), 2u);
    // Walking a little first means the record is taken from a route in use, not from a freshly
    // planned one.
    p->advance(PathPlanner::toWorld(start), 0.3f);
    const std::vector<uint8_t> bytes = recordOf(*p);
    // Each waypoint takes 12 bytes and everything else 88, so a route of two waypoints makes 112
    // bytes.
    EXPECT_EQ(bytes.size(), 88 + 12 * p->waypoints.size());

    PathPlanner loaded(UnitSize, nullptr, false);
    ASSERT_TRUE(readInto(loaded, bytes));
    EXPECT_EQ(route(loaded), route(*p));
    EXPECT_EQ(loaded.currentWaypointCell(), p->currentWaypointCell());
    EXPECT_EQ(loaded.finalGoalCell, goal);
    EXPECT_EQ(loaded.stopDistance, 0.5f);
    EXPECT_TRUE(loaded.finished);
    // Writing the loaded planner again compares every field the record holds, including those not
    // checked by name above.
    EXPECT_EQ(recordOf(loaded), bytes);
}

TEST_F(PathRecordTest, AWalkedRouteIsWrittenAtItsEndAndReadsBackFinished)
{
    draw({"S....G"});
    auto p = plan();
    // The distance is far longer than the corridor, so every waypoint is consumed and
    // currentWaypoint stands at the end of the list.
    p->advance(PathPlanner::toWorld(start), 100.0f);
    ASSERT_TRUE(p->isAtEnd());
    const std::vector<uint8_t> bytes = recordOf(*p);
    const size_t n = p->waypoints.size();
    int32_t index = -1;
    // The index follows the 4-byte count, the n waypoints and 12 more bytes; for two waypoints
    // that is offset 40. A used-up route stores n itself, one past the last waypoint.
    std::memcpy(&index, bytes.data() + 4 + 12 * n + 12, sizeof index);
    EXPECT_EQ(index, static_cast<int32_t>(n));
    EXPECT_EQ(bytes.size(), 88 + 12 * n);

    PathPlanner loaded(UnitSize, nullptr, false);
    ASSERT_TRUE(readInto(loaded, bytes));
    EXPECT_TRUE(loaded.isAtEnd()) << "the unit does not walk the route again";
    EXPECT_EQ(loaded.waypoints.size(), n);
}

TEST_F(PathRecordTest, TheIndexIsLimitedToTheList)
{
    auto p = std::make_unique<PathPlanner>(UnitSize, nullptr, false);
    p->waypoints = {cell(1, 0), cell(2, 0)};
    // currentWaypoint is an iterator into the list, so it must be set again after the list is
    // filled and before the record is written.
    p->currentWaypoint = p->waypoints.begin();
    const std::vector<uint8_t> bytes = recordOf(*p);
    const size_t indexAt = 4 + 24 + 12;
    // Pairs of the index written and the position expected. With two waypoints 2 is still valid
    // and means the end; -5 is raised to 0, while 7 and INT32_MAX are lowered to 2.
    const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 2}, {INT32_MAX, 2}};
    for (const auto& [written, position] : cases) {
        std::vector<uint8_t> changed = bytes;
        putInt(changed, indexAt, written);
        PathPlanner loaded(UnitSize, nullptr, false);
        ASSERT_TRUE(readInto(loaded, changed));
        EXPECT_EQ(std::distance(loaded.waypoints.begin(), loaded.currentWaypoint), position) << written;
    }
}

TEST_F(PathRecordTest, AShortOrOverCountedRecordIsRefusedAndChangesNothing)
{
    auto p = std::make_unique<PathPlanner>(UnitSize, nullptr, false);
    p->waypoints = {cell(1, 0), cell(2, 0), cell(3, 0)};
    p->currentWaypoint = p->waypoints.begin();
    const std::vector<uint8_t> bytes = recordOf(*p);

    PathPlanner loaded(UnitSize, nullptr, false);
    // A route found in none of the records, so any value taken over from a refused one would show.
    // The same planner goes through all the refusals and is checked once after them.
    loaded.waypoints = {cell(9, 9)};
    loaded.currentWaypoint = loaded.waypoints.begin();
    // The record is 88 + 36 = 124 bytes. The cuts leave nothing, part of the count, part of the
    // third waypoint (bytes 28 to 39), and all but the last byte.
    for (size_t cut : {size_t(0), size_t(3), size_t(30), bytes.size() - 1}) {
        EXPECT_FALSE(readInto(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
    // The record holds three waypoints. A count of 4 would need 136 bytes where 124 are present,
    // so even one too many is refused.
    for (int32_t count : {4, 1000000, -1}) {
        std::vector<uint8_t> changed = bytes;
        putInt(changed, 0, count);
        EXPECT_FALSE(readInto(loaded, changed)) << count;
    }
    EXPECT_EQ(route(loaded), std::vector<Integer3>{cell(9, 9)});
    EXPECT_EQ(loaded.currentWaypointCell(), cell(9, 9));
}

TEST_F(PathRecordTest, ALoadedPlannerStartsFromDefinedValuesAndCanReplan)
{
    PathPlanner loaded(UnitSize, nullptr, true);
    EXPECT_TRUE(loaded.finished);
    EXPECT_FALSE(loaded.solidActors);
    EXPECT_EQ(loaded.nodesUsed, 0);
    EXPECT_EQ(loaded.stopDistanceSq, 0);
    EXPECT_EQ(loaded.nodesPerSlice, 0);
    EXPECT_EQ(loaded.maxNodes, 0);
    EXPECT_FALSE(loaded.acceptPartial);
    EXPECT_FALSE(loaded.noSmoothing);
    EXPECT_FALSE(loaded.stuck);
    EXPECT_EQ(loaded.ladderObject, nullptr);
    EXPECT_TRUE(loaded.isAtEnd());
    EXPECT_EQ(loaded.markedWaypoint, loaded.waypoints.end());

    draw({"S.....", "..#...", "..#..G"});
    auto p = plan();
    ASSERT_TRUE(readInto(loaded, recordOf(*p)));
    // The mark stands at the current waypoint, so a replan keeps the route ahead.
    EXPECT_EQ(loaded.markedWaypoint, loaded.currentWaypoint);
    loaded.replan(start, 500, 500, 1, 0, 0.0f);
    EXPECT_FALSE(loaded.replanFailed);
    EXPECT_EQ(loaded.lastWaypointCell(), goal);
}

TEST_F(PathRecordTest, CellsAtTheEdgeOfTheCoordinatesFindNoMoveAndNothingOverflows)
{
    draw({"S.G"});
    // A record from elsewhere may hold any cells: the search around them
    // would leave 32-bit coordinates, so they count as having no move.
    for (const Integer3& far :
         {Integer3(INT32_MIN, 1, 0), Integer3(0, INT32_MAX - 1, 0), Integer3(5, 1, INT32_MIN + 1)}) {
        auto p = std::make_unique<PathPlanner>(UnitSize, nullptr, false);
        p->waypoints = {far, goal};
        p->currentWaypoint = p->waypoints.begin();
        p->finalGoalCell = goal;
        PathPlanner loaded(UnitSize, nullptr, false);
        ASSERT_TRUE(readInto(loaded, recordOf(*p)));
        loaded.advance(PathPlanner::toWorld(far), 3.0f);
        loaded.markWaypoint();
        // No move exists from the far cell, so the replan fails and puts the old route back, which
        // is why the last waypoint is still the goal.
        loaded.replan(far, 50, 50, 2, 0, 0.0f);
        EXPECT_TRUE(loaded.finished);
        EXPECT_TRUE(loaded.replanFailed);
        EXPECT_EQ(loaded.lastWaypointCell(), goal);
    }
}

namespace {

// The search record follows the path record in the same stream, so readSearchInto has to read them
// in this order.
std::vector<uint8_t> searchRecordOf(const PathPlanner& p)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    p.writePath(out);
    p.writeSearch(out);
    const halcyx::String& text = file->text();
    return std::vector<uint8_t>(text.c_str(), text.c_str() + text.length());
}

bool readSearchInto(PathPlanner& p, std::vector<uint8_t> bytes)
{
    auto file = halcyx::makeRef<halcyx::RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(file.get(), true);
    // The search is read only if the path record was accepted; otherwise the stream would not
    // stand at its start.
    return p.readPath(in) && p.readSearch(in);
}

} // namespace

TEST_F(PathRecordTest, ASearchUnderWayReadBackGoesOnAsTheUnbrokenSearchSliceBySlice)
{
    draw({"S...#......", "...#...#...", "..#...#....", ".#...#...#.", "....#...#.G"});
    // The constructor already runs the first slice of 6 nodes, so the call below is the second.
    // The maze is large enough to leave the search unfinished after both.
    auto p = plan(6, 10000, true, 0.0f);
    p->continueSearch();
    ASSERT_FALSE(p->finished);
    const std::vector<uint8_t> bytes = searchRecordOf(*p);
    PathPlanner loaded(UnitSize, nullptr, false);
    ASSERT_TRUE(readSearchInto(loaded, bytes));
    EXPECT_FALSE(loaded.finished);
    EXPECT_EQ(loaded.openCount(), p->openCount());
    EXPECT_EQ(loaded.closedCount(), p->closedCount());
    EXPECT_EQ(searchRecordOf(loaded), bytes);
    // Each later slice leaves both searches where the other stands, up to the same route.
    int slices = 0;
    // The limit of 1000 ends the test if the search should stop making progress.
    while (!p->finished && slices < 1000) {
        p->continueSearch();
        loaded.continueSearch();
        ++slices;
        ASSERT_EQ(loaded.finished, p->finished) << slices;
        // A finished search has released its nodes, so after the last slice the routes are
        // compared instead.
        if (!p->finished) {
            ASSERT_EQ(searchRecordOf(loaded), searchRecordOf(*p)) << slices;
        }
    }
    ASSERT_TRUE(p->finished);
    // At least three slices means the records were compared after at least two of them.
    EXPECT_GT(slices, 2);
    EXPECT_EQ(route(loaded), route(*p));
    EXPECT_EQ(loaded.lastWaypointCell(), goal);
    EXPECT_EQ(loaded.nodesUsed, p->nodesUsed);
}

TEST_F(PathRecordTest, ABrokenSearchRecordIsRefusedAndLeavesAFinishedEmptySearch)
{
    draw({"S...#......", "...#...#...", "..#...#....", ".#...#...#.", "....#...#.G"});
    auto p = plan(6, 10000, true, 0.0f);
    p->continueSearch();
    ASSERT_FALSE(p->finished);
    // The cases below write into the first queue entry. With an empty queue firstEntry would be
    // the end of the record and putInt would write past it.
    ASSERT_GE(p->openCount(), 1u);
    const std::vector<uint8_t> bytes = searchRecordOf(*p);
    // The search record starts after the path record; its nodes after 36 bytes of budgets and flags.
    const size_t search = 88 + 12 * p->waypoints.size();
    const size_t firstNode = search + 36;
    // The queue entries are 12 bytes each and come last, so the first is found by counting back
    // from the end, whatever the nodes before them take up.
    const size_t firstEntry = bytes.size() - 12 * p->openCount();
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    // Offsets in a node: cost at 12, estimate at 16, parent at 20. An entry names its node at 8.
    // Node 0 is the start; giving it node 1 as parent closes the loop 0, 1, 0.
    const Case cases[] = {
        {"the start's parent is its own child: a loop", firstNode + 20, 1},
        {"a parent beyond the nodes", firstNode + 20, 100000},
        {"a cost that would overflow the next step", firstNode + 12, INT32_MAX},
        {"a negative estimate", firstNode + 16, -1},
        {"the closed start queued", firstEntry + 8, 0},
        {"a queued node beyond the nodes", firstEntry + 8, -1},
        {"a node count beyond the record", search + 32, 1000000},
        {"a budget below the nodes used", search + 12, -1},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one value is wrong and the path part
        // before it stays valid.
        std::vector<uint8_t> changed = bytes;
        putInt(changed, c.at, c.value);
        PathPlanner loaded(UnitSize, nullptr, false);
        EXPECT_FALSE(readSearchInto(loaded, changed)) << c.what;
        EXPECT_TRUE(loaded.finished) << c.what;
        EXPECT_EQ(loaded.openCount() + loaded.closedCount(), 0u) << c.what;
        loaded.continueSearch(); // nothing left to run
    }
    // The cuts fall in the budgets, the first node, the first queue entry and the last byte. All
    // lie beyond the path record, so it is readSearch that refuses.
    for (size_t cut : {search + 3, firstNode + 5, firstEntry + 4, bytes.size() - 1}) {
        PathPlanner loaded(UnitSize, nullptr, false);
        EXPECT_FALSE(readSearchInto(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
}
