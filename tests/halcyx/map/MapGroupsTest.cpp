#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/halcyx/map/MapFileTestSupport.h"

using namespace halcyx;
using namespace maptest;

namespace mapgroupstest {

// A tile file's bytes: sizes, the image anchor and size.
std::string groupTileBytes(uint8_t x, uint8_t y, uint8_t z, Point anchor, Point image)
{
    RefPtr<Tile> tile = makeRef<Tile>(x, y, z, anchor, image, 0);
    return bytesOf([&](BOStream& out) { tile->write(out); });
}

// Tile numbers of the scratch tile set.
enum GroupTile : uint16_t { Floor = 1, Roof, Post, Strip, Slab };

// A map of 2 x 2 regions over the scratch tiles: a 6 x 6 floor with a
// 40 x 20 picture, a 6 x 6 roof with a 40 x 100 picture reaching far down,
// a 1 x 1 post, a 3 x 1 strip and a 2 x 2 slab.
class GroupMap {
public:
    GroupMap()
    {
        map.buildGrid(IntegerBox{{0, 0, 0}, {512, 0, 512}});
        for (const char* name :
             {"tiles/floor.til", "tiles/roof.til", "tiles/post.til", "tiles/strip.til", "tiles/slab.til"})
            map.addTileName(String(name));
    }

    // Places a tile with its minimum corner at a point; returns the placed record.
    MapObjectCore& place(uint16_t tile, const Integer3& at, uint16_t flags = 0)
    {
        MapObjectCore record;
        record.tileIndex = tile;
        record.box.minimum = at;
        map.placeTile(record, Integer3(), false);
        MapObjectCore& placed = find(at, tile);
        placed.flags = flags;
        return placed;
    }
    // The placed tile of a number at a point.
    MapObjectCore& find(const Integer3& at, uint16_t tile)
    {
        MapObjectCore* found = nullptr;
        map.forEachTile([&](MapObjectCore& t) {
            if (t.box.minimum == at && t.tileIndex == tile)
                found = &t;
        });
        EXPECT_NE(found, nullptr);
        return *found;
    }

    MapManager map;
};

class MapGroupBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        content.write("tiles/floor.til", groupTileBytes(6, 1, 6, Point{20, 10}, Point{40, 20}));
        content.write("tiles/roof.til", groupTileBytes(6, 1, 6, Point{20, 10}, Point{40, 100}));
        content.write("tiles/post.til", groupTileBytes(1, 4, 1, Point{2, 10}, Point{4, 14}));
        content.write("tiles/strip.til", groupTileBytes(3, 1, 1, Point{6, 2}, Point{12, 4}));
        content.write("tiles/slab.til", groupTileBytes(2, 1, 2, Point{4, 2}, Point{8, 4}));
    }

    ContentFolder content;
};

TEST_F(MapGroupBuildTest, FloorsUpToTwoUnitsApartFormOneGroup)
{
    struct Case {
        Integer3 second; // the first floor stands at (100, 0, 100)
        size_t groups;   // default group included
    };
    const Case cases[] = {
        {{108, 0, 100}, 2},                     // 2 apart along x
        {{109, 0, 100}, 3},                     // 3 apart
        {{100, 0, 108}, 2},                     // along z
        {{100, 0, 109}, 3}, {{108, 0, 108}, 2}, // corner to corner
        {{109, 0, 108}, 3}, {{100, 3, 100}, 3}, // on another level
    };
    for (const Case& c : cases) {
        GroupMap m;
        MapObjectCore& a = m.place(Floor, {100, 0, 100});
        MapObjectCore& b = m.place(Floor, c.second);
        m.map.buildGroups(nullptr);
        SCOPED_TRACE(testing::Message() << c.second.x << "," << c.second.y << "," << c.second.z);
        ASSERT_EQ(m.map.groups.size(), c.groups);
        EXPECT_EQ(m.map.getGroupName(0, true), WideString("Defualt Group"));
        EXPECT_EQ(m.map.getGroupName(1, true), WideString("g1"));
        EXPECT_EQ(a.group, 1);
        EXPECT_EQ(b.group, c.groups == 2 ? 1 : 2);
        EXPECT_EQ(m.map.groupFlags, std::vector<int32_t>(c.groups, 0));
    }
}

TEST_F(MapGroupBuildTest, SmallFlaggedAndUnloadableTilesMakeNoGroup)
{
    struct Case {
        const char* name;
        uint16_t tile;
        uint16_t flags;
        size_t groups;
    };
    const Case cases[] = {
        {"1 x 1 post", Post, 0, 1},
        {"3 x 1 strip", Strip, 0, 1},
        {"floor kept out of groups", Floor, MapObjectCore::FlagNoGroup, 1},
        {"tile outside the set", 77, 0, 1},
        {"2 x 2 slab", Slab, 0, 2},
        {"floor", Floor, 0, 2},
    };
    for (const Case& c : cases) {
        GroupMap m;
        MapObjectCore& t = m.place(c.tile, {40, 0, 40}, c.flags);
        t.group = 9;
        m.map.buildGroups(nullptr);
        EXPECT_EQ(m.map.groups.size(), c.groups) << c.name;
        EXPECT_EQ(t.group, c.groups == 1 ? 0 : 1) << c.name;
    }
}

TEST_F(MapGroupBuildTest, FloorGroupNeedsTheCentreOverAFloorTwoLevelsDown)
{
    struct Case {
        Integer3 upper; // a floor over the floor at (100, 0, 100)
        int16_t floorGroup;
    };
    const Case cases[] = {
        {{100, 5, 100}, 1}, {{100, 1, 100}, 0}, // level + 1 is not below the tile
        {{100, 2, 100}, 1}, {{103, 5, 100}, 1}, // centre 106 inside the enlarged floor (99..107)
        {{104, 5, 100}, 0},                     // centre 107 outside
    };
    for (const Case& c : cases) {
        GroupMap m;
        MapObjectCore& floor = m.place(Floor, {100, 0, 100});
        MapObjectCore& upper = m.place(Floor, c.upper);
        m.map.buildGroups(nullptr);
        SCOPED_TRACE(testing::Message() << c.upper.x << "," << c.upper.y);
        ASSERT_EQ(m.map.groups.size(), 3u);
        EXPECT_EQ(floor.group, 1);
        EXPECT_EQ(floor.floorGroup, 0);
        EXPECT_EQ(upper.group, 2);
        EXPECT_EQ(upper.floorGroup, c.floorGroup);
        EXPECT_EQ(m.map.groups[1].children, std::vector<int32_t>{2});
        EXPECT_TRUE(m.map.groups[2].children.empty());
        EXPECT_TRUE(m.map.isAbove(2, 1));
        EXPECT_FALSE(m.map.isAbove(1, 2));
    }
}

TEST_F(MapGroupBuildTest, ASmallTileTakesTheHighestGroupUnderIt)
{
    GroupMap m;
    m.place(Floor, {100, 0, 100});
    m.place(Roof, {100, 10, 100});
    MapObjectCore& low = m.place(Post, {102, 1, 102});
    MapObjectCore& high = m.place(Post, {102, 11, 102});
    MapObjectCore& outside = m.place(Post, {200, 1, 200});
    m.map.buildGroups(nullptr);
    EXPECT_EQ(low.group, 1);
    EXPECT_EQ(high.group, 2);
    EXPECT_EQ(high.floorGroup, 1);
    EXPECT_EQ(outside.group, 0);
}

TEST_F(MapGroupBuildTest, ChildLinksSkipGroupsHiddenBehindNearerOnes)
{
    // Two floors over the first group: it links to both (the second is not
    // under the first's rectangle), the first of them to the roof over it.
    GroupMap m;
    m.place(Floor, {100, 0, 100});
    m.place(Floor, {100, 0, 106});
    m.place(Floor, {100, 5, 100});
    m.place(Floor, {100, 5, 110});
    m.place(Roof, {100, 10, 100});
    m.map.buildGroups(nullptr);
    ASSERT_EQ(m.map.groups.size(), 5u);
    EXPECT_EQ(m.map.groups[1].children, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(m.map.groups[2].children, std::vector<int32_t>{4});
    EXPECT_TRUE(m.map.isAbove(4, 1));
    EXPECT_FALSE(m.map.isAbove(3, 2));
}

TEST_F(MapGroupBuildTest, GroupsEndWhereTileFieldsCanNoLongerNameThem)
{
    // 1024 slabs a level (32 x 32, 4 map units apart) on 32 levels: one
    // component more than a tile's 16-bit group field can name. The last
    // opens no group; its slab takes the group below it.
    GroupMap m;
    for (int32_t level = 0; level < 32; ++level)
        for (int32_t i = 0; i < 1024; ++i) {
            MapObjectCore record;
            record.tileIndex = Slab;
            record.box.minimum = Integer3((i % 32) * 6, level, (i / 32) * 6);
            m.map.placeTile(record, Integer3(), false);
        }
    std::vector<MapObjectCore*> slabs(32 * 1024, nullptr);
    m.map.forEachTile([&](MapObjectCore& t) {
        slabs[static_cast<size_t>(t.box.minimum.y * 1024 + t.box.minimum.z / 6 * 32 + t.box.minimum.x / 6)] = &t;
    });
    test::WarningCapture warnings;
    m.map.buildGroups(nullptr);
    ASSERT_EQ(m.map.groups.size(), 32768u);
    EXPECT_EQ(m.map.getGroupName(32767, true), WideString("g32767"));
    EXPECT_TRUE(warnings.saw("more than 32767 building groups"));
    EXPECT_EQ(slabs[0]->group, 1);
    EXPECT_EQ(m.map.groups[1].children, std::vector<int32_t>{1025});
    EXPECT_EQ(slabs[32766]->group, 32767);
    EXPECT_EQ(slabs[32767]->group, slabs[32767 - 1024]->group);
    EXPECT_EQ(slabs[32767]->floorGroup, slabs[1023]->group);
}

// Groups 0 to 3 where 1 and 2 hold each other as children.
void linkTwoInALoop(MapManager& map)
{
    map.groups.assign(4, MapGroup{});
    map.groups[1].children = {2};
    map.groups[2].children = {1, 70000, -1};
}

TEST(MapGroupStateTest, RecursionStopsAtGroupsAlreadyCarryingTheStamp)
{
    MapManager map;
    linkTwoInALoop(map);
    map.setGroupState(1, 1, true, true, 1000, 7);
    EXPECT_EQ(map.getGroupState(1, true), 1);
    EXPECT_EQ(map.getGroupState(2, true), 1);
    EXPECT_EQ(map.getGroupState(3, true), 0);
    EXPECT_EQ(map.groups[2].expiry, 3000);
    // The same stamp again does nothing; without recursion the stamp is not looked at.
    map.setGroupState(1, 0, true, true, 1000, 7);
    EXPECT_EQ(map.getGroupState(1, true), 1);
    map.setGroupState(1, 0, true, false, 1000, 7);
    EXPECT_EQ(map.getGroupState(1, true), 0);
    EXPECT_EQ(map.getGroupState(2, true), 1);
    // State 6 hides the children only.
    map.resetGroupStates();
    map.setGroupState(1, 6, true, true, 1000, 8);
    EXPECT_EQ(map.getGroupState(1, true), 0);
    EXPECT_EQ(map.getGroupState(2, true), 1);
    // Other values are stored as they are.
    map.setGroupState(3, 4, true, false, 0, 0);
    EXPECT_EQ(map.getGroupState(3, true), 4);
    // Links in a loop or beyond the table end the search.
    EXPECT_TRUE(map.isAbove(1, 1));
    EXPECT_FALSE(map.isAbove(3, 1));
    EXPECT_FALSE(map.isAbove(1, 3));
    EXPECT_FALSE(map.isAbove(1, 9));
}

TEST(MapGroupStateTest, ALongChainOfLinksIsFollowedToItsEnd)
{
    // A table read from a file may link every group to the next one.
    MapManager map;
    map.groups.assign(65536, MapGroup{});
    for (int32_t i = 1; i < 65535; ++i)
        map.groups[static_cast<size_t>(i)].children = {i + 1};
    map.setGroupState(1, 6, true, true, 0, 1);
    EXPECT_EQ(map.getGroupState(1, true), 0);
    EXPECT_EQ(map.getGroupState(2, true), 1);
    EXPECT_EQ(map.getGroupState(65535, true), 1);
    EXPECT_TRUE(map.isAbove(65535, 1));
}

TEST(MapGroupStateTest, AHiddenGroupHoldsTwoSecondsAndStaysWhileStamped)
{
    MapManager map;
    map.groups.assign(2, MapGroup{});
    map.setGroupState(1, 1, true, false, 1000, 1);
    EXPECT_TRUE(map.updateGroups(1000, 1));
    EXPECT_FALSE(map.updateGroups(2500, 2));
    EXPECT_FALSE(map.updateGroups(3000, 2)); // the hold ends after 3000
    EXPECT_TRUE(map.updateGroups(3001, 2));
    EXPECT_EQ(map.getGroupState(1, true), 0);
    EXPECT_EQ(map.groups[1].expiry, 0);
    EXPECT_FALSE(map.updateGroups(3002, 2));

    // Stamped every frame, the group never shows; the first frame without a
    // stamp after the hold shows it and reports the change.
    int32_t frame = 10;
    for (int64_t t = 5000; t <= 20000; t += 100, ++frame) {
        map.setGroupState(1, 1, true, true, t, frame);
        EXPECT_EQ(map.updateGroups(t, frame), t == 5000) << t;
    }
    EXPECT_EQ(map.getGroupState(1, true), 1);
    EXPECT_TRUE(map.updateGroups(20100, frame));
    EXPECT_EQ(map.getGroupState(1, true), 0);
}

TEST(MapGroupStateTest, UserGroupsKeepOnlyTheirStateAndNamesFillFromOne)
{
    MapManager map;
    map.buildGrid(IntegerBox{{0, 0, 0}, {256, 0, 256}});
    ASSERT_EQ(map.userGroups.size(), 1024u);
    EXPECT_TRUE(map.groups.empty());
    EXPECT_EQ(map.findFreeUserGroup(false), 1);
    EXPECT_EQ(map.findFreeUserGroup(true), -1);

    map.setGroupState(5, 1, false, true, 1000, 3);
    EXPECT_EQ(map.getGroupState(5, false), 1);
    EXPECT_EQ(map.userGroups[5].stamp, 0);
    EXPECT_EQ(map.userGroups[5].expiry, 0);
    map.userGroups.resize(1100);
    map.userGroups[1050].state = 1;
    EXPECT_EQ(map.getGroupState(1050, false), 0); // user groups end at 1024
    EXPECT_EQ(map.getGroupState(-1, false), 0);
    EXPECT_EQ(map.getGroupState(0, true), 0);
    map.resetGroupStates();
    EXPECT_EQ(map.getGroupState(5, false), 0);

    for (int32_t i = 1; i < 1024; ++i)
        map.setGroupName(i, WideString("named"), false);
    EXPECT_EQ(map.findFreeUserGroup(false), -1);
    map.setGroupName(700, WideString(), false);
    EXPECT_EQ(map.findFreeUserGroup(false), 700);
    map.setGroupName(2000, WideString("far"), false);
    EXPECT_EQ(map.getGroupName(2000, false), WideString());
    EXPECT_EQ(map.getGroupName(3, false), WideString("named"));
    EXPECT_EQ(map.getGroupName(3, true), WideString());
}

TEST(MapGroupStateTest, FlagsFollowTheBuildingTable)
{
    MapManager map;
    map.groups.assign(3, MapGroup{});
    EXPECT_EQ(map.getGroupFlag(1), 0);
    map.setGroupFlag(2, 5);
    map.setGroupFlag(3, 5); // beyond the table
    EXPECT_EQ(map.groupFlags, (std::vector<int32_t>{0, 0, 5}));
    map.setAllGroupFlags();
    map.setGroupFlag(0, 0);
    EXPECT_EQ(map.groupFlags, (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(map.getGroupFlag(3), 0);
    map.clearGroups();
    EXPECT_TRUE(map.groups.empty());
    EXPECT_EQ(map.getGroupFlag(1), 0);
}

TEST(MapGroupStateTest, AGroupShownByTheVisibilityBuildHoldsInFullWhenHiddenLater)
{
    // The build hides and shows groups at time 0; a later roof hiding must
    // still hold for two seconds.
    MapManager map;
    map.groups.assign(2, MapGroup{});
    map.setGroupState(1, 1, true, false, 0, 0);
    map.resetGroupStates();
    map.setGroupState(1, 1, true, true, 10000, 5);
    map.updateGroups(10000, 5);
    EXPECT_FALSE(map.updateGroups(11000, 6));
    EXPECT_EQ(map.getGroupState(1, true), 1);
}

// A render whose tiles cover their whole picture with one value per tile number.
class CoverageRender : public Render {
public:
    CoverageRender(MapManager& map, std::map<uint16_t, float> coverage)
        : Render(nullptr), map_(map), coverage_(std::move(coverage))
    {
    }
    void drawTile(TileRenderInfo&) override {}
    void preloadTiles(Status*) override {}
    float tileHitTest(uint16_t tile, const Point& p) override
    {
        ++hitTests;
        const Tile* t = map_.tile(tile);
        if (t == nullptr || p.x < 0 || p.y < 0 || p.x >= t->imageSize.x || p.y >= t->imageSize.y)
            return 0.0f;
        const auto found = coverage_.find(tile);
        return found == coverage_.end() ? 0.0f : found->second;
    }
    void drawSprite(SpriteRenderInfo&) override {}
    float spriteHitTest(const SpriteRenderInfo&, const Point&) override { return 0.0f; }
    void drawBox3D(const IntegerBox&, const IsoProjection&, const ColorVector&, bool) override {}
    void drawString(DrawContext&, Style*, const WideString&, const Point&, const ColorVector&) override {}
    void drawSpriteTinted(DrawContext&, SpriteRenderInfo&) override {}
    void purge() override {}

    int64_t hitTests = 0;

private:
    MapManager& map_;
    std::map<uint16_t, float> coverage_;
};

// A status that records what it is told and cancels after a number of progress reports.
class RecordingStatus : public Status {
public:
    void setTitle(const WideString& title) override { log.push_back(title.toUtf8()); }
    void setProgress(int32_t done, int32_t total) override
    {
        log.push_back(std::to_string(done) + "/" + std::to_string(total));
        ++reports;
    }
    bool isCancelled() override { return reports >= cancelAfter; }

    std::vector<std::string> log;
    int32_t reports = 0;
    int32_t cancelAfter = INT32_MAX;
};

TEST_F(MapGroupBuildTest, VisibilityOfATinyBuilding)
{
    // Roofs stand over a floor at (100, 0, 100); the expectations name the
    // roof (by position in the list) whose group must be hidden, -1 for none.
    struct Case {
        const char* name;
        float roofCoverage;
        std::vector<int32_t> roofLevels;
        uint16_t floorFlags;
        int32_t floorHiddenBy;
        std::vector<int32_t> roofsHiddenBy;
    };
    const Case cases[] = {
        {"a roof hides the floor", 1.0f, {10}, 0, 0, {-1}},
        {"a trellis lets it show", 0.35f, {10}, 0, -1, {-1}},
        {"two storeys: hidden down to the lower one", 1.0f, {5, 10}, 0, 0, {-1, -1}},
        {"two trellises cover together, one alone does not", 0.35f, {5, 10}, 0, 1, {-1, -1}},
        {"a floor kept out of the build keeps its value", 1.0f, {10}, 0x0080, -2, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupMap m;
        MapObjectCore& floor = m.place(Floor, {100, 0, 100}, c.floorFlags);
        std::vector<MapObjectCore*> roofs;
        for (int32_t level : c.roofLevels)
            roofs.push_back(&m.place(Roof, {100, level, 100}));
        // Drawn last: neither looked at nor a candidate.
        MapObjectCore& nearest = m.place(Floor, {0, 200, 0});
        floor.pvsGroup = 9;
        nearest.pvsGroup = 7;
        RefPtr<CoverageRender> render =
            makeRef<CoverageRender>(m.map, std::map<uint16_t, float>{{Floor, 1.0f}, {Roof, c.roofCoverage}});
        RecordingStatus status;
        m.map.buildVisibility(&status, render.get());
        const auto hiddenBy = [&](int32_t roof) -> int16_t {
            return roof == -2 ? 9 : roof < 0 ? 0 : roofs[static_cast<size_t>(roof)]->group;
        };
        EXPECT_NE(floor.group, roofs[0]->group);
        EXPECT_EQ(floor.pvsGroup, hiddenBy(c.floorHiddenBy));
        for (size_t i = 0; i < roofs.size(); ++i)
            EXPECT_EQ(roofs[i]->pvsGroup, hiddenBy(c.roofsHiddenBy[i])) << i;
        EXPECT_EQ(nearest.pvsGroup, 7);
        EXPECT_EQ(status.log,
                  (std::vector<std::string>{"Building Groups", "0/0", "0/1", "Building PVS Phase 1", "0/1",
                                            "Building PVS Phase 2", "0/0", "0/0"}));
    }
}

TEST_F(MapGroupBuildTest, VisibilityLooksOnlyWithinTheDepthWindow)
{
    // A roof high up and far nearer on the ground covers the floor's picture;
    // 2 x 93 map units nearer (depth 131.6) it lies beyond the candidate
    // scan, 2 x 92 nearer (130.1) it hides the floor.
    for (const int32_t at : {7, 8}) {
        GroupMap m;
        MapObjectCore& floor = m.place(Floor, {100, 0, 100});
        MapObjectCore& roof = m.place(Roof, {at, 74, at});
        m.place(Floor, {0, 200, 0});
        RefPtr<CoverageRender> render =
            makeRef<CoverageRender>(m.map, std::map<uint16_t, float>{{Floor, 1.0f}, {Roof, 1.0f}});
        m.map.buildVisibility(nullptr, render.get());
        EXPECT_EQ(floor.pvsGroup, at == 7 ? 0 : roof.group) << at;
    }
}

TEST_F(MapGroupBuildTest, ADamagedPictureSizeTakesNoPartInTheVisibilityBuild)
{
    GroupMap m;
    MapObjectCore record;
    record.tileIndex = Floor;
    record.box = IntegerBox{{100, 0, 100}, {106, 1, 106}};
    record.imageRect = Rect{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
    auto damaged = std::make_unique<MapObjectCore>();
    damaged->duplicate(record);
    MapObjectCore& floor = *damaged;
    m.map.regionAt(0, 0)->addTile(std::move(damaged));
    floor.pvsGroup = 9;
    m.place(Roof, {100, 10, 100});
    m.place(Floor, {0, 200, 0});
    RefPtr<CoverageRender> render =
        makeRef<CoverageRender>(m.map, std::map<uint16_t, float>{{Floor, 1.0f}, {Roof, 1.0f}});
    m.map.buildVisibility(nullptr, render.get());
    EXPECT_EQ(floor.pvsGroup, 0);
    EXPECT_LT(render->hitTests, 100000);
}

// A render whose pictures cover unevenly: tenths that change from pixel to
// pixel, so that the sums over several layers meet the thresholds in many
// ways; slabs may take coverage away from the layers above them.
class PatternRender : public CoverageRender {
public:
    PatternRender(MapManager& map, bool negativeSlabs)
        : CoverageRender(map, {{Floor, 1.0f}, {Roof, 1.0f}, {Post, 1.0f}, {Strip, 1.0f}, {Slab, 1.0f}}),
          negativeSlabs_(negativeSlabs)
    {
    }
    float tileHitTest(uint16_t tile, const Point& p) override
    {
        if (CoverageRender::tileHitTest(tile, p) == 0.0f)
            return 0.0f; // outside the picture
        if (tile == Roof)
            return p.x % 7 == 0 && p.y % 23 == 0 ? 0.2f : 0.9f;
        if (tile == Floor)
            return (p.x * 3 + p.y * 5) % 9 == 0 ? 0.8f : (p.x + p.y) % 2 == 0 ? 0.3f : 0.1f;
        if (tile == Slab && negativeSlabs_)
            return -0.8f;
        return static_cast<float>((p.x + p.y) % 3) / 10.0f + 0.3f;
    }

private:
    bool negativeSlabs_ = false;
};

TEST_F(MapGroupBuildTest, VisibilityOfAVillageStaysAsBuiltBefore)
{
    // A 12 x 12 ground with houses of one and two storeys, posts, strips and
    // slabs, some kept out of the build; the hiding groups of every tile and
    // the group states the build leaves are compared with a recorded build.
    GroupMap m;
    for (int32_t x = 0; x < 12; ++x)
        for (int32_t z = 0; z < 12; ++z)
            m.place(Floor, {60 + x * 6, 0, 60 + z * 6}, (x * 5 + z * 3) % 17 == 0 ? 0x0080 : 0);
    for (int32_t h = 0; h < 6; ++h) {
        const int32_t hx = 66 + (h % 3) * 24 - (h == 4 ? 2 : 0);
        const int32_t hz = 66 + (h / 3) * 30;
        const int32_t level = 4 + (h % 2) * 10;
        for (int32_t x = 0; x < 2; ++x)
            for (int32_t z = 0; z < 2; ++z)
                m.place(Roof, {hx + x * 6, level, hz + z * 6});
        if (h % 2 == 0)
            m.place(Roof, {hx + 3, level + 5, hz + 3});
        m.place(Post, {hx - 2, 1, hz + 1 + h});
        m.place(Strip, {hx + 1, level + 1, hz + 13});
        m.place(Slab, {hx + 4 + h, level + 3, hz + 3});
    }
    const auto build = [&](bool negativeSlabs) {
        RefPtr<PatternRender> render = makeRef<PatternRender>(m.map, negativeSlabs);
        m.map.forEachTile([](MapObjectCore& t) { t.pvsGroup = 5; });
        m.map.buildVisibility(nullptr, render.get());
        std::string built;
        m.map.forEachTile([&](MapObjectCore& t) { built += std::to_string(t.pvsGroup) + " "; });
        built += "|";
        for (const MapGroup& g : m.map.groups)
            built += " " + std::to_string(g.state) + ":" + std::to_string(g.expiry);
        return built;
    };
    const std::string built = build(false);
    EXPECT_EQ(built,
              "5 0 0 0 0 0 0 0 0 0 0 0 0 2 2 0 5 0 0 0 0 0 0 0 0 2 2 0 0 0 0 0 5 0 0 0 0 0 0 8 0 0 0 0 "
              "12 12 0 0 0 0 0 0 0 0 0 0 12 12 0 0 0 0 0 5 0 0 4 4 0 0 0 0 0 0 0 0 0 0 0 5 0 0 0 0 0 0 0 "
              "11 11 0 0 0 0 0 0 5 0 0 0 11 11 0 0 0 0 0 0 0 0 3 5 0 0 0 0 0 0 0 0 0 0 3 3 0 0 0 5 0 0 0 "
              "0 0 0 0 0 9 0 0 0 0 13 13 5 0 0 0 0 0 0 5 0 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
              "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 |"
              " 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 1:2000 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0");
    // A layer below that takes coverage away lets the tile show where the layers above cover.
    EXPECT_EQ(build(true),
              "5 0 0 0 0 0 0 0 0 0 0 0 0 2 2 0 5 0 0 0 0 0 0 0 0 2 2 0 0 0 0 0 5 0 0 0 0 0 0 8 0 0 0 0 "
              "12 12 0 0 0 0 0 0 0 0 0 0 12 12 0 0 0 0 0 5 0 0 4 4 0 0 0 0 0 0 0 0 0 0 0 5 0 0 0 0 0 0 0 "
              "11 11 0 0 0 0 0 0 5 0 0 0 11 11 0 0 0 0 0 0 0 0 3 5 0 0 0 0 0 0 0 0 0 0 3 3 0 0 0 5 0 0 0 "
              "0 0 0 0 0 0 0 0 0 0 13 13 5 0 0 0 0 0 0 5 0 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 9 0 0 0 0 0 0 0 "
              "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 |"
              " 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 1:2000 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0");
}

TEST_F(MapGroupBuildTest, VisibilityWithoutARenderBuildsOnlyTheGroups)
{
    GroupMap m;
    MapObjectCore& floor = m.place(Floor, {100, 0, 100});
    m.place(Roof, {100, 10, 100});
    m.place(Floor, {0, 0, 0});
    floor.pvsGroup = 9;
    m.map.buildVisibility(nullptr, nullptr);
    EXPECT_EQ(m.map.groups.size(), 4u);
    EXPECT_EQ(floor.pvsGroup, 9);
}

std::string lastReports;
void captureGroupReport(const char* text)
{
    lastReports += text;
}

TEST_F(MapGroupBuildTest, ChecksCountOverlapsAndReportObjectsListedOnlyInCells)
{
    GroupMap m;
    m.place(Floor, {300, 0, 40});
    m.place(Floor, {303, 0, 40});
    m.place(Floor, {40, 0, 40});
    RecordingStatus all;
    EXPECT_EQ(m.map.checkRegions(&all), 2);
    EXPECT_EQ(all.log, (std::vector<std::string>{"Checking Regions", "0/4", "1/4", "2/4", "3/4"}));
    RecordingStatus cancelled;
    cancelled.cancelAfter = 1;
    EXPECT_EQ(m.map.checkRegions(&cancelled), 0);
    EXPECT_EQ(cancelled.log.size(), 2u);

    MapEntity listed;
    m.map.moveObject(listed, IntegerBox{{10, 0, 10}, {12, 0, 12}});
    MapEntity stray;
    stray.serial = 4321;
    stray.box = IntegerBox{{20, 0, 20}, {22, 1, 22}};
    MapEntity unplaced;
    lastReports.clear();
    setReportSink(captureGroupReport);
    EXPECT_EQ(m.map.checkEntityLists(), 0);
    m.map.linkToCells(stray);
    EXPECT_EQ(m.map.checkEntityLists(), 1);
    EXPECT_TRUE(m.map.checkUnbound(stray));
    EXPECT_FALSE(m.map.checkUnbound(unplaced));
    m.map.unlinkFromCells(stray);
    EXPECT_FALSE(m.map.checkUnbound(stray));
    setReportSink(nullptr);
    EXPECT_NE(lastReports.find("Found entity in subRegion, but not in Region..."), std::string::npos);
    EXPECT_NE(lastReports.find("...index is: 4321"), std::string::npos);
    EXPECT_NE(lastReports.find("Found unbound object in subRegion"), std::string::npos);
    m.map.removeObject(listed);
}

} // namespace mapgroupstest
