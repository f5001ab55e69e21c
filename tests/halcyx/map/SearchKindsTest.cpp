// The ready-made search kinds over small maps: the window rule, ethereal and
// trellis objects, boxes that only touch, which kinds report tiles and which
// entities, the inclusive sphere, the flag mask and the intersection mark.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "halcyx/map/CheckIntersect.h"
#include "halcyx/map/FlagSearch.h"
#include "halcyx/map/LineSearch.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/map/TouchSearch.h"
#include "tests/halcyx/map/MapSearchFixture.h"

using namespace searchtest;
using namespace halcyx;

using SearchKinds = SearchMap;

namespace {

// Makes the search ask about a level segment along x at a height, over x 0..40.
void levelSegment(MapSearch& s, int32_t height)
{
    s.box = IntegerBox{{0, height, 0}, {41, height + 1, 5}};
    s.boxMode = 0;
    s.segment = Segment3{{0, height, 2}, {40, height, 2}};
}

} // namespace

// A window 12 units high stops lines only with its lower 5/12 (5 units),
// unless ethereal objects are included; touch searches may ask for the full height.
TEST_F(SearchKinds, AWindowCountsWithItsLowerFiveTwelfths)
{
    MapObjectCore& window = tile({16, 0, 0}, {22, 12, 6}, MapSearch::FlagWindow);
    struct Case {
        int32_t height;
        uint8_t includeEthereal;
        bool blocked;
    };
    const Case cases[] = {{4, 0, true}, {5, 0, false}, {5, 1, true}, {11, 1, true}, {12, 1, false}};
    for (const Case& c : cases) {
        LineSearch line({0, 0, 0}, {0, 0, 0}, nullptr);
        levelSegment(line, c.height);
        line.includeEthereal = c.includeEthereal;
        map.runSearch(line);
        EXPECT_EQ(line.result, c.blocked ? &window : nullptr)
            << "height " << c.height << ", ethereal included " << int(c.includeEthereal);
    }
    for (uint8_t fullHeight : {0, 1}) {
        TouchSearch touch({16, 8, 0}, {22, 9, 6}, nullptr);
        touch.fullHeight = fullHeight;
        map.runSearch(touch);
        EXPECT_EQ(touch.result, fullHeight ? &window : nullptr) << "full height " << int(fullHeight);
    }
}

// Each kind by its own use: construct over the box, run, and say whether
// the object was found.
struct KindCase {
    const char* name;
    std::function<bool(MapManager&, MapObjectCore&, const IntegerBox&, uint8_t includeEthereal, uint8_t includeTrellis)>
        finds;
};

template <class Search>
bool findWith(MapManager& map, MapObjectCore& object, const IntegerBox& box, uint8_t includeEthereal,
              uint8_t includeTrellis)
{
    Search s(box.minimum, box.maximum, nullptr);
    if constexpr (std::is_same_v<Search, FlagSearch>)
        s.mask = 0xFFFF;
    s.includeEthereal = includeEthereal;
    s.includeTrellis = includeTrellis;
    map.runSearch(s);
    if constexpr (std::is_same_v<Search, CheckIntersect>)
        return s.count == 1 && (object.kind & MapObjectCore::KindIntersects);
    else if constexpr (requires { s.results; })
        return std::find(s.results.begin(), s.results.end(), &object) != s.results.end();
    else
        return s.result == &object;
}

const KindCase boxKinds[] = {
    {"TouchSearch", findWith<TouchSearch>},       {"ListCollision", findWith<ListCollision>},
    {"LineSearch", findWith<LineSearch>},         {"FlagSearch", findWith<FlagSearch>},
    {"CheckIntersect", findWith<CheckIntersect>},
};

TEST_F(SearchKinds, EtherealAndTrellisObjectsAreSkippedUnlessIncluded)
{
    const IntegerBox box{{0, 0, 0}, {10, 10, 10}};
    for (const KindCase& kind : boxKinds) {
        for (uint16_t flag : {MapSearch::FlagEthereal, MapSearch::FlagTrellis}) {
            MapObjectCore& t = tile({2, 0, 2}, {8, 8, 8}, flag);
            const bool ethereal = flag == MapSearch::FlagEthereal;
            t.kind = MapObjectCore::KindPlacedTile;
            EXPECT_EQ(kind.finds(map, t, box, ethereal ? 0 : 1, ethereal ? 1 : 0), false)
                << kind.name << " flag " << flag;
            t.kind = MapObjectCore::KindPlacedTile;
            EXPECT_EQ(kind.finds(map, t, box, 1, 1), true) << kind.name << " flag " << flag;
            map.unlinkFromCells(t);
        }
    }
    // The sphere search knows no filters.
    MapEntity& ghost = entity({0, 0, 0}, {8, 8, 8}, MapSearch::FlagEthereal | MapSearch::FlagTrellis);
    SphereSearch sphere({-20, -20, -20}, {20, 20, 20}, nullptr);
    sphere.includeTrellis = 0;
    sphere.centre = Vector3(1, 0, 1);
    sphere.radius = 1;
    map.runSearch(sphere);
    EXPECT_EQ(sphere.results, (std::vector<MapObjectCore*>{&ghost}));
}

// Boxes that only share a face do not meet, on any axis; one unit of
// overlap does.
TEST_F(SearchKinds, BoxesThatOnlyTouchDoNotMeet)
{
    MapObjectCore& t = tile({8, 8, 8}, {16, 16, 16}, 0x0002); // a flag for the flag search
    struct Case {
        const char* what;
        IntegerBox box;
        bool found;
    };
    const Case cases[] = {
        {"west face", {{0, 8, 8}, {8, 16, 16}}, false},
        {"east face", {{16, 8, 8}, {24, 16, 16}}, false},
        {"floor", {{8, 0, 8}, {16, 8, 16}}, false},
        {"top", {{8, 16, 8}, {16, 24, 16}}, false},
        {"south face", {{8, 8, 0}, {16, 16, 8}}, false},
        {"north face", {{8, 8, 16}, {16, 16, 24}}, false},
        {"one unit into the west face", {{0, 8, 8}, {9, 16, 16}}, true},
        {"one unit into the top", {{8, 15, 8}, {16, 24, 16}}, true},
    };
    for (const KindCase& kind : boxKinds)
        for (const Case& c : cases) {
            t.kind = MapObjectCore::KindPlacedTile;
            EXPECT_EQ(kind.finds(map, t, c.box, 0, 1), c.found) << kind.name << ": " << c.what;
        }
}

// Touch searches report the first placed tile unless asked for any object;
// line searches pass through entities unless asked for any object.
TEST_F(SearchKinds, WhichKindsReportEntities)
{
    MapEntity& person = entity({2, 0, 2}, {6, 8, 6});   // cell (0, 0): met first
    MapObjectCore& wall = tile({10, 0, 2}, {14, 8, 6}); // cell (1, 0)
    for (uint8_t anyKind : {0, 1}) {
        TouchSearch touch({0, 0, 0}, {16, 8, 8}, nullptr);
        touch.anyKind = anyKind;
        map.runSearch(touch);
        EXPECT_EQ(touch.result, anyKind ? static_cast<MapObjectCore*>(&person) : &wall)
            << "touch, any kind " << int(anyKind);

        LineSearch line({0, 0, 0}, {17, 8, 5}, nullptr);
        line.anyKind = anyKind;
        line.boxMode = 0;
        line.segment = Segment3{{0, 4, 4}, {16, 4, 4}};
        map.runSearch(line);
        EXPECT_EQ(line.result, anyKind ? static_cast<MapObjectCore*>(&person) : &wall)
            << "line, any kind " << int(anyKind);
        EXPECT_EQ(person.stamp, line.searchId) << "an entity passed through is stamped";
    }
    ListCollision entitiesOnly({0, 0, 0}, {16, 8, 8}, nullptr);
    entitiesOnly.skipTiles = 1;
    map.runSearch(entitiesOnly);
    EXPECT_EQ(entitiesOnly.results, (std::vector<MapObjectCore*>{&person}));
}

// Entity positions here are the centres of their boxes' floors (world units).
TEST_F(SearchKinds, TheSphereIsInclusiveAndFindsEntitiesByPosition)
{
    MapEntity& atRadius = entity({10, 0, 14}, {14, 4, 18}); // at (3, 0, 4): 5 away
    MapEntity& reaching = entity({8, 0, -4}, {40, 4, 4});   // at (6, 0, 0): box reaches x = 2
    MapEntity& inside = entity({-2, 0, -2}, {2, 4, 2});     // at (0, 0, 0)
    MapObjectCore& floor = tile({-4, 0, -4}, {4, 1, 4});
    (void)reaching;
    (void)floor;
    SphereSearch sphere({-20, -20, -20}, {20, 20, 20}, nullptr);
    sphere.centre = Vector3(0, 0, 0);
    sphere.radius = 5;
    map.runSearch(sphere);
    EXPECT_EQ(sphere.results.size(), 2u);
    EXPECT_NE(std::find(sphere.results.begin(), sphere.results.end(), &atRadius), sphere.results.end());
    EXPECT_NE(std::find(sphere.results.begin(), sphere.results.end(), &inside), sphere.results.end());
    EXPECT_EQ(floor.stamp, sphere.searchId) << "tiles are stamped before they are skipped";

    sphere.sortByDistance(Vector3(0, 0, 0));
    EXPECT_EQ(sphere.results, (std::vector<MapObjectCore*>{&inside, &atRadius}));
    sphere.sortByDistance(Vector3(3, 0, 4));
    EXPECT_EQ(sphere.results, (std::vector<MapObjectCore*>{&atRadius, &inside}));

    SphereSearch shorter({-20, -20, -20}, {20, 20, 20}, nullptr);
    shorter.radius = 4.99f;
    map.runSearch(shorter);
    EXPECT_EQ(shorter.results, (std::vector<MapObjectCore*>{&inside}));
}

TEST_F(SearchKinds, TheSphereAsksTheInstalledPositionReader)
{
    MapEntity& e = entity({0, 0, 0}, {4, 4, 4});
    SphereSearch::setPositionReader([](const MapObjectCore&) { return Vector3(50, 0, 0); });
    SphereSearch far({-20, -20, -20}, {20, 20, 20}, nullptr);
    far.radius = 10;
    map.runSearch(far);
    SphereSearch::setPositionReader(nullptr);
    EXPECT_TRUE(far.results.empty());
    SphereSearch near({-20, -20, -20}, {20, 20, 20}, nullptr);
    near.radius = 10;
    map.runSearch(near);
    EXPECT_EQ(near.results, (std::vector<MapObjectCore*>{&e}));
}

TEST_F(SearchKinds, FlagSearchListsTilesSharingAFlag)
{
    MapObjectCore& cover = tile({0, 0, 0}, {4, 4, 4}, 0x0008);
    MapObjectCore& both = tile({4, 0, 0}, {8, 4, 4}, 0x0018);
    tile({8, 0, 0}, {12, 4, 4}, 0x0010);
    entity({0, 0, 4}, {4, 4, 8}, 0x0008); // an entity with the flag is no tile
    struct Case {
        uint16_t mask;
        std::vector<MapObjectCore*> expected;
    };
    const Case cases[] = {{0x0000, {}}, {0x0008, {&cover, &both}}, {0x0040, {}}};
    for (const Case& c : cases) {
        FlagSearch flags({0, 0, 0}, {16, 8, 16}, nullptr);
        flags.mask = c.mask;
        map.runSearch(flags);
        EXPECT_EQ(flags.results, c.expected) << "mask " << c.mask;
        EXPECT_EQ(flags.isEmpty(), c.expected.empty());
    }
}

// Used as the tile overlap check uses it: the subject as box and asker.
TEST_F(SearchKinds, CheckIntersectCountsEachOverlapOncePerRun)
{
    MapObjectCore& subject = tile({0, 0, 0}, {10, 10, 10});
    MapObjectCore& other = tile({5, 5, 5}, {15, 15, 15}); // over eight cells
    tile({10, 0, 0}, {20, 10, 10});                       // touches the subject's face
    for (int run = 0; run < 2; ++run) {
        CheckIntersect check(subject.box.minimum, subject.box.maximum, &subject);
        check.subject = &subject;
        check.includeEthereal = 1;
        check.includeTrellis = 1;
        subject.kind &= static_cast<uint8_t>(~MapObjectCore::KindIntersects);
        other.kind &= static_cast<uint8_t>(~MapObjectCore::KindIntersects);
        check.count = 0;
        map.runSearch(check);
        EXPECT_EQ(check.count, 1) << "run " << run;
        EXPECT_TRUE(subject.kind & MapObjectCore::KindIntersects);
        EXPECT_TRUE(other.kind & MapObjectCore::KindIntersects);
    }
}
