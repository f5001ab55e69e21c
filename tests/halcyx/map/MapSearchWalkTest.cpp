// The walk of a search over the map: regions chosen by the box, cells by the
// box or along the segment, each object tested once, the asker never, and
// `done` ending the walk after the current cell.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "halcyx/map/ListCollision.h"
#include "tests/halcyx/map/MapSearchFixture.h"

using namespace searchtest;
using halcyx::ListCollision;
using halcyx::MapSearch;

using MapSearchWalk = SearchMap;

TEST_F(MapSearchWalk, AnObjectOverFourCellsIsTestedOnce)
{
    MapObjectCore& t = tile({4, 0, 4}, {12, 8, 12});
    RecordingSearch walk({0, 0, 0}, {16, 16, 16}, nullptr);
    map.runSearch(walk);
    EXPECT_EQ(walk.seen.size(), 4u) << "each of the four cells lists the tile";

    ListCollision list({0, 0, 0}, {16, 16, 16}, nullptr);
    map.runSearch(list);
    ASSERT_EQ(list.results.size(), 1u);
    EXPECT_EQ(list.results[0], &t);
    EXPECT_EQ(t.stamp, list.searchId);
}

TEST_F(MapSearchWalk, TheAskerIsNeverReported)
{
    MapEntity& asker = entity({0, 0, 0}, {10, 10, 10});
    MapEntity& other = entity({4, 0, 4}, {14, 10, 14});
    ListCollision list(asker.box.minimum, asker.box.maximum, &asker);
    EXPECT_EQ(asker.stamp, list.searchId);
    map.runSearch(list);
    ASSERT_EQ(list.results.size(), 1u);
    EXPECT_EQ(list.results[0], &other);
}

TEST_F(MapSearchWalk, CornersInEitherOrderMakeTheSameBox)
{
    RecordingSearch walk({10, 20, -5}, {-3, 4, 7}, nullptr);
    EXPECT_EQ(walk.box.minimum, Integer3(-3, 4, -5));
    EXPECT_EQ(walk.box.maximum, Integer3(10, 20, 7));
    EXPECT_EQ(walk.boxMode, 1);
    EXPECT_EQ(walk.includeTrellis, 1);
    EXPECT_EQ(walk.includeEthereal, 0);
    RecordingSearch next({0, 0, 0}, {1, 1, 1}, nullptr);
    EXPECT_EQ(next.searchId, walk.searchId + 1);
}

// Regions are chosen by flooring the box to whole regions, and a region is
// searched only where the box overlaps it.
TEST_F(MapSearchWalk, RegionEdges)
{
    MapObjectCore& west = tile({-8, 0, 0}, {-1, 8, 8});   // region -1, cell 31
    MapObjectCore& first = tile({0, 0, 0}, {8, 8, 8});    // region 0, cell 0
    MapObjectCore& last = tile({248, 0, 0}, {256, 8, 8}); // region 0, cell 31
    MapObjectCore& east = tile({256, 0, 0}, {264, 8, 8}); // region 1, cell 0
    struct Case {
        const char* what;
        int32_t minX, maxX, minY, maxY;
        std::vector<MapObjectCore*> expected;
    };
    const Case cases[] = {
        {"maximum exactly at 256 stops before region 1", 200, 256, 0, 8, {&last}},
        {"maximum 257 reaches region 1", 200, 257, 0, 8, {&last, &east}},
        {"a flat box on the boundary visits no region", 256, 256, 0, 8, {}},
        {"minimum -1 selects region -1", -1, 8, 0, 8, {&west, &first}},
        {"a box west of the origin never reaches region 0", -5, -1, 0, 8, {&west}},
        {"a box above the regions' height visits nothing", -8, 264, 300, 400, {}},
        {"a box outside the grid visits nothing", 1000, 1100, 0, 8, {}},
    };
    for (const Case& c : cases) {
        RecordingSearch walk({c.minX, c.minY, 0}, {c.maxX, c.maxY, 8}, nullptr);
        map.runSearch(walk);
        EXPECT_EQ(walk.distinct(), c.expected) << c.what;
    }
}

TEST_F(MapSearchWalk, ASegmentAlongAnAxisVisitsEveryCellOfItsBox)
{
    MapObjectCore& under = tile({16, 0, 0}, {24, 8, 8});   // cell (2, 0), on the segment
    MapObjectCore& aside = tile({16, 0, 24}, {24, 8, 30}); // cell (2, 3), off it
    RecordingSearch walk({0, 0, 0}, {41, 5, 30}, nullptr);
    walk.boxMode = 0;
    walk.segment = halcyx::Segment3{{0, 4, 4}, {40, 4, 4}};
    map.runSearch(walk);
    EXPECT_EQ(walk.distinct(), (std::vector<MapObjectCore*>{&under, &aside}));
}

TEST_F(MapSearchWalk, ADiagonalSegmentVisitsOnlyTheCellsItCrosses)
{
    MapObjectCore& near = tile({2, 0, 2}, {6, 8, 6});       // cell (0, 0)
    MapObjectCore& off = tile({32, 0, 0}, {40, 8, 8});      // cell (4, 0): in the box, off the line
    MapObjectCore& far = tile({34, 0, 34}, {38, 8, 38});    // cell (4, 4)
    MapObjectCore& middle = tile({18, 0, 18}, {22, 8, 22}); // cell (2, 2)
    (void)off;
    // Given from its far end: the walk still runs from the smaller x.
    RecordingSearch walk({0, 0, 0}, {41, 5, 41}, nullptr);
    walk.boxMode = 0;
    walk.segment = halcyx::Segment3{{40, 4, 40}, {0, 4, 0}};
    map.runSearch(walk);
    EXPECT_EQ(walk.distinct(), (std::vector<MapObjectCore*>{&near, &middle, &far}));
}

TEST_F(MapSearchWalk, ASegmentThatMissesARegionLeavesItUnvisited)
{
    MapObjectCore& crossed = tile({40, 0, 16}, {48, 8, 24});
    tile({300, 0, 16}, {308, 8, 24}); // region 1, inside the box, away from the segment
    RecordingSearch walk({0, 0, 0}, {400, 8, 100}, nullptr);
    walk.boxMode = 0;
    walk.segment = halcyx::Segment3{{10, 4, 10}, {100, 4, 50}};
    map.runSearch(walk);
    EXPECT_EQ(walk.distinct(), (std::vector<MapObjectCore*>{&crossed}));
}

TEST_F(MapSearchWalk, DoneEndsTheWalkAfterTheCurrentCell)
{
    MapObjectCore& first = tile({0, 0, 0}, {4, 8, 4});
    MapObjectCore& second = tile({2, 0, 2}, {6, 8, 6}); // same cell, listed after
    tile({0, 0, 8}, {4, 8, 12});                        // the next cell
    tile({300, 0, 0}, {304, 8, 4});                     // the next region
    for (int mode = 1; mode >= 0; --mode) {
        RecordingSearch walk({0, 0, 0}, {400, 8, 20}, nullptr);
        walk.boxMode = static_cast<uint8_t>(mode);
        walk.segment = halcyx::Segment3{{1, 4, 1}, {399, 4, 19}};
        walk.stopAt = &first;
        map.runSearch(walk);
        EXPECT_EQ(walk.seen, (std::vector<MapObjectCore*>{&first, &second})) << "box mode " << mode;
    }
}

// Once every id has been handed out, the ids start again: a stamp written
// long ago must not hide an object from the new searches.
TEST_F(MapSearchWalk, AnIdThatWrapsClearsTheOldStamps)
{
    MapObjectCore& t = tile({0, 0, 0}, {8, 8, 8});
    const int32_t saved = MapManager::searchCounter();
    t.stamp = 2; // as left by the first search of the program
    MapManager::setSearchCounter(-1);
    ListCollision list({0, 0, 0}, {8, 8, 8}, nullptr);
    EXPECT_EQ(list.searchId, 2);
    map.runSearch(list);
    EXPECT_EQ(list.results, (std::vector<MapObjectCore*>{&t}));
    MapManager::setSearchCounter(saved);
}

// The walk over a box cache hands over, in the plain walk's order, only the
// objects whose boxes meet the search's box (once per cell that lists them),
// ends after the cell where the search is done, and reads the map again
// only after the cache is cleared.
TEST_F(MapSearchWalk, TheCachedWalkSkipsBoxesThatMissAndSeesTheMapAgainAfterAClear)
{
    MapObjectCore& wide = tile({0, 0, 0}, {16, 8, 4}); // two cells along x
    tile({4, 10, 0}, {6, 12, 2});                      // above the box
    MapObjectCore& inside = tile({2, 0, 2}, {3, 4, 3});
    tile({12, 0, 12}, {14, 4, 14}); // beside the box, in a cell it covers
    MapObjectCore& far = tile({300, 0, 0}, {304, 8, 4});
    halcyx::MapBoxCache cache;
    cache.clear();
    auto cached = [&](const IntegerBox& box, MapObjectCore* stopAt) {
        RecordingSearch walk(box.minimum, box.maximum, nullptr);
        walk.stopAt = stopAt;
        map.runSearch(walk, cache);
        return walk.seen;
    };
    const IntegerBox box{{0, 0, 0}, {10, 8, 10}};
    EXPECT_EQ(cached(box, nullptr), (std::vector<MapObjectCore*>{&wide, &inside, &wide}));
    EXPECT_EQ(cached({{0, 0, 0}, {400, 8, 10}}, &wide), (std::vector<MapObjectCore*>{&wide, &inside}))
        << "done after the first cell";

    // Moved and linked again: the cache still holds the old lists until cleared.
    map.unlinkFromCells(far);
    far.box = IntegerBox{{5, 0, 5}, {6, 4, 6}};
    map.linkToCells(far);
    cache.clear();
    EXPECT_EQ(cached(box, nullptr), (std::vector<MapObjectCore*>{&wide, &inside, &far, &wide}));

    // A segment-mode search takes the plain walk.
    RecordingSearch segment({0, 0, 0}, {10, 8, 10}, nullptr);
    segment.boxMode = 0;
    segment.segment = halcyx::Segment3{{1, 4, 1}, {1, 4, 9}};
    map.runSearch(segment, cache);
    RecordingSearch plain({0, 0, 0}, {10, 8, 10}, nullptr);
    plain.boxMode = 0;
    plain.segment = segment.segment;
    map.runSearch(plain);
    EXPECT_EQ(segment.seen, plain.seen);
}

// A cache that leaves out ethereal objects serves the searches that filter
// them out; one that includes them walks the map and meets them.
TEST_F(MapSearchWalk, ACacheLeavesOutFlaggedObjectsOnlyForSearchesThatFilterThem)
{
    MapObjectCore& solid = tile({0, 0, 0}, {4, 4, 4});
    MapObjectCore& ghost = tile({1, 0, 1}, {3, 4, 3}, MapSearch::FlagEthereal);
    MapObjectCore& after = tile({2, 0, 2}, {4, 4, 4});
    halcyx::MapBoxCache cache;
    cache.clear(MapSearch::FlagEthereal);
    EXPECT_EQ(cache.leftOutFlags(), MapSearch::FlagEthereal);
    RecordingSearch filtering({0, 0, 0}, {8, 8, 8}, nullptr);
    map.runSearch(filtering, cache);
    EXPECT_EQ(filtering.seen, (std::vector<MapObjectCore*>{&solid, &after}));
    RecordingSearch including({0, 0, 0}, {8, 8, 8}, nullptr);
    including.includeEthereal = 1;
    map.runSearch(including, cache);
    EXPECT_EQ(including.seen, (std::vector<MapObjectCore*>{&solid, &ghost, &after}));
    cache.clear();
    RecordingSearch again({0, 0, 0}, {8, 8, 8}, nullptr);
    map.runSearch(again, cache);
    EXPECT_EQ(again.seen, (std::vector<MapObjectCore*>{&solid, &ghost, &after})) << "a plain clear copies every object";
}
