// The generated maps as the generator wrote them into core/maps: each read
// back through the map reader, with its regions, the house's three groups
// stacked one above the other and every tile a generated one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;

class MapContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fileManager.setCreated(true);
        fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override { fileManager.setSearchPath(WideString()); }

    bool read(const char* name)
    {
        BIStream in(fileManager.open(WideString(name), openRead).detach(), false);
        if (!in.good())
            return false;
        return map.read(in, nullptr, 0, 1, 1);
    }
    // The placed tiles of a column of ground (map units), lowest first by walk order of heights.
    std::map<int32_t, MapObjectCore*> column(int32_t x, int32_t z)
    {
        ListCollision probe(Integer3(x, 0, z), Integer3(x + 1, 255, z + 1), nullptr);
        map.runSearch(probe);
        std::map<int32_t, MapObjectCore*> byHeight;
        for (MapObjectCore* o : probe.results)
            byHeight[o->box.minimum.y] = o;
        return byHeight;
    }
    std::string tileName(const MapObjectCore* o) const { return map.getTileName(o->tileIndex).c_str(); }

    MapManager map;
};

TEST_F(MapContentTest, EachMapReadsWithItsRegionsAndAHouseOfThreeStackedGroups)
{
    struct Case {
        const char* file;
        size_t regions;
        int32_t houseX; // the house's lower corner; z is 36 in both
    };
    const Case cases[] = {{"maps/one_region.map", 1, 36}, {"maps/two_regions.map", 2, 244}};
    for (const Case& c : cases) {
        ASSERT_TRUE(read(c.file)) << c.file;
        EXPECT_EQ(map.regions().size(), c.regions) << c.file;
        int32_t tiles = 0;
        map.forEachTile([&](MapObjectCore& o) {
            ++tiles;
            EXPECT_NE(map.tile(o.tileIndex), nullptr) << c.file;
            EXPECT_EQ(tileName(&o).find("SPECIAL"), std::string::npos) << c.file << ": a stand-in was stored";
        });
        EXPECT_GT(tiles, 256) << c.file;
        ASSERT_EQ(map.groups.size(), 4u) << c.file;
        EXPECT_EQ(map.groups[1].children, std::vector<int32_t>{2}) << c.file;
        EXPECT_EQ(map.groups[2].children, std::vector<int32_t>{3}) << c.file;

        // Inside the house: wood floor, upper floor, roof, each in its storey's group.
        const auto inside = column(c.houseX + 9, 36 + 9);
        ASSERT_EQ(inside.size(), 3u) << c.file;
        const int32_t heights[] = {0, 13, 26};
        const char* names[] = {"tiles/floor_wood.til", "tiles/floor_wood.til", "tiles/roof.til"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(inside.count(heights[i]), 1u) << c.file << " " << heights[i];
            EXPECT_EQ(tileName(inside.at(heights[i])), names[i]) << c.file;
            EXPECT_EQ(inside.at(heights[i])->group, i + 1) << c.file;
        }
        // Outside: the stone ground alone, in no group.
        const auto outside = column(c.houseX - 20, 80);
        ASSERT_EQ(outside.size(), 1u) << c.file;
        EXPECT_EQ(tileName(outside.begin()->second), "tiles/floor_stone.til") << c.file;
        EXPECT_EQ(outside.begin()->second->group, 0) << c.file;
    }
}

// The house of the two-region map stands across the border: its tiles are owned by both regions.
TEST_F(MapContentTest, TheTwoRegionHouseStandsInBothRegions)
{
    ASSERT_TRUE(read("maps/two_regions.map"));
    ASSERT_EQ(map.regions().size(), 2u);
    for (const auto& region : map.regions()) {
        int32_t roofs = 0;
        for (const auto& t : region->tiles())
            roofs += t->group == 3;
        EXPECT_EQ(roofs, 6) << "region at x " << region->origin().x;
    }
}

} // namespace
