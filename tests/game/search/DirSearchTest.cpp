// The path planner's neighbour search around a unit 4 x 12 x 4 standing at
// (24, 1, 24) on floors at height 0..1: which of its neighbours it can move to.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "game/search/DirSearch.h"
#include "tests/game/search/SearchEntities.h"

using namespace searchtest;
using halcyx::MapSearch;
using kyv::DirSearch;

namespace {

const IntegerBox standing{{24, 1, 24}, {28, 13, 28}};
// The eight neighbours on the unit's level.
const std::set<int> level{6, 7, 8, 18, 20, 30, 31, 32};

std::set<int> reachable(const DirSearch& search)
{
    std::set<int> out;
    for (int n = 0; n < DirSearch::NeighbourCount; ++n)
        if (search.neighbours[n].reachable)
            out.insert(n);
    return out;
}

std::set<int> without(std::set<int> s, std::initializer_list<int> gone)
{
    for (int n : gone)
        s.erase(n);
    return s;
}

} // namespace

class DirSearchTest : public EntityMap {
protected:
    // The floor under and around the unit.
    void floor() { tile({0, 0, 0}, {60, 1, 60}); }
    // Searches around the unit (on the map as a small actor), then finishes.
    // The same search over a box cache (as the route planner runs it) must
    // come to the same neighbours.
    DirSearch& expand(const IntegerBox& box = standing, uint8_t ignoreEntities = 0, uint8_t allowClimb = 0,
                      uint8_t doorsPassable = 0)
    {
        if (!unit)
            unit = &entity<TestActor>(box.minimum, box.maximum);
        search = std::make_unique<DirSearch>(box, unit, ignoreEntities, allowClimb, doorsPassable);
        map.runSearch(*search);
        search->finish();
        cache.clear(MapSearch::FlagEthereal); // as the route planner's slices leave them out
        DirSearch cached(box, unit, ignoreEntities, allowClimb, doorsPassable);
        map.runSearch(cached, cache);
        cached.finish();
        for (int n = 0; n < DirSearch::NeighbourCount; ++n) {
            const DirSearch::Neighbour& a = search->neighbours[n];
            const DirSearch::Neighbour& b = cached.neighbours[n];
            EXPECT_EQ(std::tuple(a.occupied, a.reachable, a.solid, a.object),
                      std::tuple(b.occupied, b.reachable, b.solid, b.object))
                << "neighbour " << n << " over the box cache";
        }
        EXPECT_EQ(std::tuple(search->hasFooting, search->ladderFound, search->firstReachable),
                  std::tuple(cached.hasFooting, cached.ladderFound, cached.firstReachable));
        return *search;
    }

    TestActor* unit = nullptr;
    std::unique_ptr<DirSearch> search;
    halcyx::MapBoxCache cache;
};

TEST_F(DirSearchTest, NeighboursAreNumberedXThenYThenZ)
{
    EXPECT_EQ(DirSearch::index(0, -2, 0), DirSearch::TwoDown);
    EXPECT_EQ(DirSearch::index(0, -1, 0), DirSearch::OneDown);
    EXPECT_EQ(DirSearch::index(0, 0, 0), DirSearch::Here);
    EXPECT_EQ(DirSearch::index(0, 1, 0), DirSearch::OneUp);
    EXPECT_EQ(DirSearch::index(1, 1, 1), 35);
    DirSearch s(standing, nullptr, 0, 0, 0);
    EXPECT_EQ(s.neighbours[DirSearch::index(-1, -2, 1)].box.minimum, Integer3(23, -1, 25));
    EXPECT_EQ(s.neighbours[DirSearch::index(-1, -2, 1)].box.maximum, Integer3(27, 11, 29));
    EXPECT_EQ(s.box.minimum, Integer3(23, -1, 23));
    EXPECT_EQ(s.box.maximum, Integer3(29, 15, 29));
    EXPECT_EQ(s.outerBox.minimum, Integer3(23, 1, 23));
    EXPECT_EQ(s.outerBox.maximum, Integer3(29, 15, 29));
}

// Boxes of a few shapes at every offset around the unit: each occupies the
// neighbours whose boxes it overlaps (the layers above the unit's lowest
// two only when it meets the outer box), and no others.
TEST_F(DirSearchTest, ABoxOccupiesExactlyTheNeighboursItOverlaps)
{
    const Integer3 shapes[] = {{1, 1, 1}, {2, 3, 1}, {6, 14, 5}, {1, 20, 9}};
    int wrong = 0;
    for (const Integer3& shape : shapes)
        for (int32_t x = 18; x <= 32; ++x)
            for (int32_t y = -24; y <= 18; ++y)
                for (int32_t z = 18; z <= 32; ++z) {
                    MapObjectCore object;
                    object.kind = MapObjectCore::KindPlacedTile;
                    object.box = IntegerBox{{x, y, z}, {x + shape.x, y + shape.y, z + shape.z}};
                    DirSearch s(standing, nullptr, 0, 0, 0);
                    s.visit(object);
                    const bool meetsOuter = halcyx::boxesOverlap(object.box, s.outerBox);
                    for (int n = 0; n < DirSearch::NeighbourCount; ++n) {
                        const bool lowLayer = n % 12 / 3 < 2;
                        const bool expected =
                            halcyx::boxesOverlap(object.box, s.neighbours[n].box) && (lowLayer || meetsOuter);
                        if (s.neighbours[n].occupied != expected && ++wrong <= 5)
                            ADD_FAILURE() << "box at " << x << "," << y << "," << z << " shape " << shape.x << ","
                                          << shape.y << "," << shape.z << ": neighbour " << n;
                    }
                }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DirSearchTest, OnAFloorTheEightLevelNeighboursAreReachable)
{
    floor();
    for (uint8_t ignoreEntities : {0, 1}) {
        DirSearch& s = expand(standing, ignoreEntities);
        EXPECT_EQ(reachable(s), level) << "the unit itself never occupies its neighbours";
        EXPECT_EQ(s.firstReachable, 6);
        EXPECT_TRUE(s.hasFooting);
        EXPECT_TRUE(s.neighbours[DirSearch::OneDown].occupied);
        EXPECT_TRUE(s.neighbours[DirSearch::OneDown].solid);
        EXPECT_FALSE(s.neighbours[DirSearch::Here].occupied);
    }
}

TEST_F(DirSearchTest, InMidAirOnlyAFloorTwoUnitsBelowGivesAMoveDown)
{
    const IntegerBox high{{24, 10, 24}, {28, 22, 28}};
    DirSearch& nothing = expand(high);
    EXPECT_EQ(reachable(nothing), std::set<int>{});
    EXPECT_EQ(nothing.firstReachable, 36);

    tile({24, 7, 24}, {28, 9, 28}); // its top one unit under the unit's feet
    DirSearch& s = expand(high);
    EXPECT_TRUE(s.neighbours[DirSearch::TwoDown].occupied);
    EXPECT_FALSE(s.neighbours[DirSearch::OneDown].occupied);
    EXPECT_FALSE(s.hasFooting);
    EXPECT_EQ(reachable(s), std::set<int>{DirSearch::OneDown});
    EXPECT_EQ(s.firstReachable, DirSearch::OneDown);
}

TEST_F(DirSearchTest, AWallEastClosesTheEasternNeighbours)
{
    floor();
    tile({28, 1, 18}, {34, 20, 34});
    DirSearch& s = expand();
    EXPECT_TRUE(s.neighbours[31].occupied);
    EXPECT_TRUE(s.neighbours[31].solid);
    EXPECT_EQ(reachable(s), without(level, {30, 31, 32}));
}

TEST_F(DirSearchTest, AnEtherealWallClosesNothing)
{
    floor();
    tile({28, 1, 18}, {34, 20, 34}, MapSearch::FlagEthereal);
    DirSearch& s = expand();
    EXPECT_FALSE(s.neighbours[31].occupied);
    EXPECT_EQ(reachable(s), level);
}

// A hole east of the unit: the diagonals beside it have floor, but a
// diagonal move needs both orthogonal moves beside it.
TEST_F(DirSearchTest, ADiagonalNeedsBothOrthogonalMoves)
{
    tile({0, 0, 0}, {60, 1, 24});
    tile({0, 0, 28}, {60, 1, 60});
    tile({0, 0, 24}, {25, 1, 28});
    DirSearch& s = expand();
    EXPECT_FALSE(s.neighbours[31].occupied);
    EXPECT_TRUE(s.neighbours[DirSearch::index(1, -1, -1)].occupied);
    EXPECT_TRUE(s.neighbours[DirSearch::index(1, -1, 1)].occupied);
    EXPECT_EQ(reachable(s), without(level, {30, 31, 32}));
}

TEST_F(DirSearchTest, AnObstacleOneUnitHighIsAStepUp)
{
    floor();
    tile({28, 1, 24}, {34, 2, 28});
    DirSearch& s = expand();
    EXPECT_TRUE(s.neighbours[31].occupied);
    EXPECT_FALSE(s.neighbours[DirSearch::index(1, 1, 0)].occupied);
    EXPECT_TRUE(s.neighbours[DirSearch::OneUp].reachable);
    EXPECT_EQ(reachable(s), (std::set<int>{6, 7, 8, 18, 20, DirSearch::OneUp}));

    tile({28, 2, 24}, {34, 3, 28}); // now two units high
    DirSearch& higher = expand();
    EXPECT_FALSE(higher.neighbours[DirSearch::OneUp].reachable);
}

TEST_F(DirSearchTest, ALadderAgainstTheEastSideIsClimbedWhenAllowed)
{
    floor();
    tile({28, 1, 20}, {30, 40, 32}, MapSearch::FlagClimbable); // thin in x: climbed from the west
    for (uint8_t allowClimb : {0, 1}) {
        DirSearch& s = expand(standing, 0, allowClimb);
        EXPECT_EQ(s.ladderFound, allowClimb);
        EXPECT_EQ(s.neighbours[DirSearch::OneUp].reachable, allowClimb) << "climbing allowed " << int(allowClimb);
    }
}

// A door panel standing in the eastern neighbour.
TEST_F(DirSearchTest, DoorsBlockUnlessPassableUnlockedAndUsable)
{
    floor();
    TestDoor& door = entity<TestDoor>({28, 1, 25}, {29, 13, 27});
    struct Case {
        const char* what;
        bool locked;
        bool usable;
        uint8_t doorsPassable;
        uint8_t ignoreEntities;
        bool occupies;
    };
    const Case cases[] = {
        {"an unlocked door, doors passable", false, true, 1, 0, false},
        {"a locked door", true, true, 1, 0, true},
        {"a trap door", false, false, 1, 0, true},
        {"doors not passable", false, true, 0, 0, true},
        {"entity rules off", false, true, 1, 1, true},
    };
    for (const Case& c : cases) {
        door.locked = c.locked;
        door.usable = c.usable;
        DirSearch& s = expand(standing, c.ignoreEntities, 0, c.doorsPassable);
        EXPECT_EQ(s.neighbours[31].occupied, c.occupies) << c.what;
        EXPECT_EQ(s.neighbours[31].reachable, !c.occupies) << c.what;
        if (c.occupies) {
            EXPECT_EQ(s.neighbours[31].object, &door) << c.what;
            EXPECT_TRUE(s.neighbours[31].solid) << c.what;
        }
    }
}

// Actors narrower than 12 units never stand in the way unless the entity
// rules are off; wider ones do, but bear no weight.
TEST_F(DirSearchTest, OnlyWideActorsOccupyNeighbours)
{
    floor();
    TestActor& narrow = entity<TestActor>({28, 1, 24}, {32, 13, 28}); // 4 wide, east
    TestActor& wide = entity<TestActor>({10, 1, 24}, {24, 13, 28});   // 14 wide, west
    DirSearch& s = expand();
    EXPECT_FALSE(s.neighbours[31].occupied);
    EXPECT_TRUE(s.neighbours[7].occupied);
    EXPECT_EQ(s.neighbours[7].object, &wide);
    EXPECT_FALSE(s.neighbours[7].solid);

    DirSearch& ignoring = expand(standing, 1);
    EXPECT_TRUE(ignoring.neighbours[31].occupied);
    EXPECT_EQ(ignoring.neighbours[31].object, &narrow);
}
