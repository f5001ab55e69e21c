// The map tiles as the generator wrote them into core/tiles: each read by a
// map's tile set and its pictures by the render side, and a missing tile
// file taking the generated stand-in; and the world editor's two clips,
// the older one included, read into the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;

// Checks tiles and editor clips through a map manager that GoogleTest makes anew with the fixture
// for every test, so tile indices and the clipboard do not carry over. A tile name is first added
// to get an index, and that index then leads to the tile record, its picture stream and its
// current name. Clips go into the map's clipboard and are read back as records whose tile indices
// resolve through the same map.
class TileContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fileManager.setCreated(true);
        fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override { fileManager.setSearchPath(WideString()); }
    MapManager map;
};

TEST_F(TileContentTest, EveryTileReadsWithItsPictures)
{
    struct Case {
        const char* name;
        uint8_t x, y, z, type;
        size_t frames;
    };
    const Case cases[] = {
        {"tiles/floor_stone.til", 6, 1, 6, 1, 1},     {"tiles/wall_x.til", 1, 12, 6, 0, 1},
        {"tiles/post.til", 1, 12, 1, 2, 1},           {"tiles/roof.til", 6, 1, 6, 4, 1},
        {"tiles/stair.til", 6, 6, 6, 3, 1},           {"tiles/water.til", 6, 1, 6, 1, 4},
        {"tiles/SPECIAL_no_tile.til", 6, 1, 6, 1, 1},
    };
    for (const Case& c : cases) {
        const uint16_t index = map.addTileName(String(c.name));
        const Tile* tile = map.tile(index);
        ASSERT_NE(tile, nullptr) << c.name;
        EXPECT_EQ(tile->size[0], c.x) << c.name;
        EXPECT_EQ(tile->size[1], c.y) << c.name;
        EXPECT_EQ(tile->size[2], c.z) << c.name;
        EXPECT_EQ(tile->type, c.type) << c.name;
        // The pictures are read separately from the tile record, through a second stream for the
        // same index, and the two must agree on the picture size.
        BIStream in = map.openTileStream(index);
        RefPtr<RenderTileData> data = map.readTileData(in);
        ASSERT_NE(data, nullptr) << c.name;
        // Fatal, since the lines below index the first picture. Water alone has four; only its
        // first is measured.
        ASSERT_EQ(data->images().size(), c.frames) << c.name;
        EXPECT_EQ(data->images()[0]->width(), tile->imageSize.x) << c.name;
        EXPECT_EQ(data->images()[0]->height(), tile->imageSize.y) << c.name;
        EXPECT_NE(data->images()[0]->palette(), nullptr) << c.name;
    }
}

TEST_F(TileContentTest, AMissingTileFileTakesTheGeneratedStandIn)
{
    const uint16_t index = map.addTileName(String("tiles/no_such_tile.til"));
    // The index remains usable although no tile comes back: the slot is not empty, and its name is
    // no longer the one added.
    EXPECT_EQ(map.tile(index), nullptr);
    EXPECT_FALSE(map.isTileEmpty(index));
    EXPECT_EQ(std::string(map.getTileName(index).c_str()), "tiles/SPECIAL_no_tile.til");
}


TEST_F(TileContentTest, TheEditorClipsReadInBothForms)
{
    const struct {
        const char* file;
        size_t records;
        const char* tile;
    } cases[] = {{"stone_corner.clp", 4, "tiles/floor_stone.til"}, {"wood_strip.clp", 3, "tiles/floor_wood.til"}};
    for (const auto& c : cases) {
        const std::string path = std::string(KYV_DATA_DIR + "/core/editor/clips/") + c.file;
        ASSERT_TRUE(map.readClip(WideString::fromUtf8(path.c_str()), nullptr)) << c.file;
        std::vector<MapObjectCore> records;
        map.getClipBuffer(records);
        // Both clips go through the same map, so finding 3 records after the earlier 4 also shows
        // that a read replaces the clipboard; appending would give 7.
        ASSERT_EQ(records.size(), c.records) << c.file;
        EXPECT_EQ(std::string(map.getTileName(records[0].tileIndex).c_str()), c.tile) << c.file;
    }
}

} // namespace
