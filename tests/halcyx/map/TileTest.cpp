/*
 * Checks how a tile is stored and how a map finds, loads and renumbers its tiles. The first tests
 * build blocks in memory, hand them to a reader through streamOver, and compare fields, return
 * value and stream state. The TileSetTest cases write files into a content folder instead,
 * register their names with the map and reach the tiles by the index that addTileName returns.
 * Placed objects and the render cache are given that same index, so the later tests follow it
 * through replacement, compaction and drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "halcyx/image/Image32.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "halcyx/renders/software/SoftwareTileCache.h"
#include "tests/halcyx/map/MapFileTestSupport.h"

using namespace halcyx;
using namespace maptest;

namespace {

TEST(TileShape, SizesGiveTheirShapeClass)
{
    struct Case {
        uint8_t a, b, c;
        int32_t shape;
    };
    // Shape 2 comes from both 6,1,6 and 6,2,6, so a floor need not be one unit high, while 4,3,4
    // gives 0 although it is nearly a cube.
    const Case cases[] = {
        {6, 1, 6, 2},  // floor
        {6, 6, 6, 5},  // cube
        {2, 12, 2, 4}, // post
        {4, 3, 4, 0},  // block
        {6, 4, 3, 3},  // wall face in the plane of minimum z
        {1, 6, 6, 1},  // wall face in the plane of minimum x
        {6, 2, 6, 2},  // low and wide
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tile::tileShape(c.a, c.b, c.c), c.shape) << int(c.a) << "," << int(c.b) << "," << int(c.c);
}

TEST(TileBlock, RoundTripKeepsEveryField)
{
    // The values all differ, so two swapped fields would show. The negative anchor checks the
    // sign, and 0x0A05 has bits set in both bytes of the flags.
    RefPtr<Tile> tile = makeRef<Tile>(6, 12, 1, Point{-7, 40}, Point{64, 80}, 3);
    tile->type = 4;
    tile->flags = 0x0A05;
    BIStream in = streamOver(bytesOf([&](BOStream& out) { EXPECT_TRUE(tile->write(out)); }));
    RefPtr<Tile> back = makeRef<Tile>();
    EXPECT_EQ(back->read(in), Tile::Version);
    EXPECT_EQ(back->flags, 0x0A05);
    EXPECT_EQ(back->size[0], 6);
    EXPECT_EQ(back->size[1], 12);
    EXPECT_EQ(back->size[2], 1);
    EXPECT_EQ(back->anchor.x, -7);
    EXPECT_EQ(back->anchor.y, 40);
    EXPECT_EQ(back->imageSize.x, 64);
    EXPECT_EQ(back->imageSize.y, 80);
    EXPECT_EQ(back->type, 4);
    EXPECT_EQ(back->material, 3);
    // The shape is derived from the sizes on reading: commonTileFields below writes none, and its
    // 6 x 1 x 6 still reads back as shape 2.
    EXPECT_EQ(back->shape, Tile::tileShape(6, 12, 1));
}

// The fields every version shares: sizes 6 x 1 x 6, anchor, image size, type, material.
std::string commonTileFields()
{
    return bytesOf([](BOStream& out) {
        out.writeByte(6);
        out.writeByte(1);
        out.writeByte(6);
        for (int32_t v : {1, 2, 30, 20})
            out.writeInt(v);
        out.writeByte(1);
        out.writeByte(0);
    });
}

TEST(TileBlock, OlderVersionsReadTheirFlagBytes)
{
    struct Case {
        int32_t version;
        std::string tail;
        uint16_t flags;
    };
    // Without the explicit length a tail such as 00 01 01 would become an empty string, because a
    // C string ends at its first zero byte. Version 10 is little-endian: 34 12 reads as 0x1234.
    const Case cases[] = {
        {6, std::string("\x00\x01\x00\x01", 4), 0x0003}, // skipped, bit 0, skipped, bit 1
        {7, std::string("\x00\x01\x01", 3), 0x0003},     // skipped, bit 0, bit 1
        {7, std::string("\x00\x00\x01", 3), 0x0002},
        {8, std::string("\x00\xFF", 2), 0x00FF}, // skipped, low byte
        {9, std::string("\x81", 1), 0x0081},     // only the low 8 bits
        {10, std::string("\x34\x12", 2), 0x1234},
    };
    for (const Case& c : cases) {
        BIStream in = streamOver(header("<tile>", c.version) + commonTileFields() + c.tail);
        RefPtr<Tile> tile = makeRef<Tile>();
        EXPECT_EQ(tile->read(in), c.version);
        EXPECT_EQ(tile->flags, c.flags) << "version " << c.version;
        EXPECT_EQ(tile->shape, 2);
        EXPECT_EQ(tile->type, 1);
    }
}

TEST(TileBlock, WrongTagVersionOrShortBlockFails)
{
    test::WarningCapture warnings;
    const std::string fields = commonTileFields() + std::string("\x00\x00", 2);
    // Versions 6 to 10 are readable in the test above, so 5 and 11 lie just outside at either end.
    // The last block stops after 9 of its field bytes: three sizes, the first integer and half of
    // the second.
    const std::string blocks[] = {header("<tile>", 5) + fields, header("<tile>", 11) + fields,
                                  header("<tilx>", 10) + fields, header("<tile>", 10) + fields.substr(0, 9)};
    for (const std::string& bytes : blocks) {
        BIStream in = streamOver(bytes);
        RefPtr<Tile> tile = makeRef<Tile>();
        EXPECT_EQ(tile->read(in), -1);
        EXPECT_TRUE(in.failed());
    }
    EXPECT_TRUE(warnings.saw("Unknown tile file type"));
}

TEST(TileDataBlock, NoImagesLeavesThePaletteUnreadAndAHugeCountFails)
{
    RefPtr<TileData> data = makeRef<TileData>();
    // With a count of 0 the reader stops right after the four count bytes, so the next byte is the
    // 'r' of "rest"; it must not look for a palette.
    BIStream empty = streamOver(header("<tiledata>", 1) + std::string(4, '\0') + "rest");
    EXPECT_TRUE(data->read(empty));
    EXPECT_TRUE(data->images().empty());
    EXPECT_EQ(data->palette(), nullptr);
    EXPECT_EQ(empty.readByte(), 'r');

    BIStream huge = streamOver(header("<tiledata>", 1) + std::string("\xFF\xFF\xFF\x7F", 4) + "short");
    EXPECT_FALSE(data->read(huge));
    EXPECT_TRUE(huge.failed());

    test::WarningCapture warnings;
    BIStream wrong = streamOver(header("<tiledata>", 2) + std::string(4, '\0'));
    EXPECT_FALSE(data->read(wrong));
    EXPECT_TRUE(warnings.saw("Unknown tiledata file type"));
}

// Each test gets a fresh folder and map. The folder is declared first, so it is built before the
// map and destroyed after it.
class TileSetTest : public ::testing::Test {
protected:
    ContentFolder content;
    MapManager map;
};

TEST_F(TileSetTest, MissingAndDamagedFilesTakeTheSpecialTiles)
{
    content.write("tiles/floor.til", tileBytes(6, 1, 6, 1));
    content.write("tiles/broken.til", header("<tile>", 3));
    // The two special tiles have sizes 2 and 3, so size[0] tells later which one was taken.
    content.write("tiles/SPECIAL_no_tile.til", tileBytes(2, 2, 2));
    content.write("tiles/SPECIAL_corrupt_tile.til", tileBytes(3, 3, 3));
    const uint16_t floor = map.addTileName(String("tiles/floor.til"));
    const uint16_t missing = map.addTileName(String("tiles/gone.til"));
    const uint16_t broken = map.addTileName(String("tiles/broken.til"));
    ASSERT_NE(map.tile(floor), nullptr);
    EXPECT_EQ(map.tile(floor)->type, 1);
    EXPECT_EQ(map.tile(missing), nullptr);
    EXPECT_EQ(map.findTileName(String("tiles/broken.til")), broken);
    EXPECT_EQ(map.findTileName(String("tiles/nothing.til")), 0);

    // loadTile counts a replacement as success: the index stays valid, but the entry now bears the
    // special file's name and tile. A file that cannot be opened takes SPECIAL_no_tile, one that
    // opens but cannot be read takes SPECIAL_corrupt_tile.
    EXPECT_TRUE(map.loadTile(missing));
    EXPECT_EQ(std::string(map.getTileName(missing).c_str()), "tiles/SPECIAL_no_tile.til");
    EXPECT_EQ(map.tile(missing)->size[0], 2);
    EXPECT_TRUE(map.loadTile(broken));
    EXPECT_EQ(std::string(map.getTileName(broken).c_str()), "tiles/SPECIAL_corrupt_tile.til");
    EXPECT_EQ(map.tile(broken)->size[0], 3);
}

TEST_F(TileSetTest, WithoutSpecialFilesATileIsEmptyAndWarns)
{
    test::WarningCapture warnings;
    const uint16_t missing = map.addTileName(String("tiles/gone.til"));
    EXPECT_FALSE(map.loadTile(missing));
    EXPECT_TRUE(warnings.saw("Tile file could not be opened"));
    EXPECT_TRUE(map.isTileEmpty(missing));
    EXPECT_TRUE(map.isTileEmpty(0));
    EXPECT_TRUE(map.isTileEmpty(500));
}

TEST_F(TileSetTest, NamesLeavingTheContentFoldersAreRefused)
{
    test::WarningCapture warnings;
    content.write("tiles/floor.til", tileBytes(6, 1, 6));
    // Real tile files outside the content folder, reachable only by climbing out or by an absolute name.
    test::writeBytes(content.path().parent_path() / "outside.til", tileBytes(6, 1, 6));
    const std::string absolute = (content.path() / "tiles" / "floor.til").string();
    // "tiles/.." is the content folder and the next ".." its parent, so this name leaves and comes
    // back to the very floor.til written above. It and the absolute name lead to an existing file,
    // so a null tile must come from the name itself.
    const std::string climbing = "tiles/../../" + content.path().filename().string() + "/tiles/floor.til";
    for (const std::string& name : {std::string("../outside.til"), std::string("tiles/../../outside.til"), absolute,
                                    climbing, std::string("C:\\tiles\\floor.til")}) {
        const uint16_t index = map.addTileName(String(name.c_str()));
        EXPECT_EQ(map.tile(index), nullptr) << name;
        EXPECT_FALSE(map.openTileStream(index).good()) << name;
    }
    EXPECT_NE(map.tile(map.addTileName(String("tiles/floor.til"))), nullptr);
}

TEST_F(TileSetTest, CompactionDropsUnusedEntriesAndRenumbers)
{
    map.buildGrid(IntegerBox{{0, 0, 0}, {256, 0, 256}});
    // Tile i is i + 1 units wide, so a box width identifies the file even after its index changes.
    for (int i = 1; i <= 5; ++i)
        content.write("tiles/t" + std::to_string(i) + ".til", tileBytes(uint8_t(i + 1), 1, 6));
    for (int i = 1; i <= 5; ++i)
        map.addTileName(String(("tiles/t" + std::to_string(i) + ".til").c_str()));
    for (uint16_t index : {1, 3, 5, 5}) {
        MapObjectCore record;
        record.initFromTile(index, map.tile(index), Integer3(10 * index, 0, 10), 0, 0, 0);
        map.placeTile(record, Integer3(), false);
    }
    map.compactTileSet();
    // Indices 1, 3 and 5 become 1, 2 and 3, in the old order; entry 0 stays, which makes the size
    // 4.
    EXPECT_EQ(map.tileSetSize(), 4u);
    EXPECT_EQ(std::string(map.getTileName(1).c_str()), "tiles/t1.til");
    EXPECT_EQ(std::string(map.getTileName(2).c_str()), "tiles/t3.til");
    EXPECT_EQ(std::string(map.getTileName(3).c_str()), "tiles/t5.til");
    std::vector<std::pair<uint16_t, int32_t>> placed;
    map.forEachTile([&](MapObjectCore& t) { placed.emplace_back(t.tileIndex, t.box.maximum.x - t.box.minimum.x); });
    // Visiting order is not part of the check, hence the sort. Both objects made from t5 remain,
    // though they were placed at the same position, (50, 0, 10).
    std::sort(placed.begin(), placed.end());
    const std::vector<std::pair<uint16_t, int32_t>> expected = {{1, 2}, {2, 4}, {3, 6}, {3, 6}};
    EXPECT_EQ(placed, expected);
}

TEST_F(TileSetTest, TheRenderCacheReadsTheMapsTileFiles)
{
    RefPtr<Image32> picture = makeRef<Image32>(Size{12, 10});
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x)
            picture->setPixel(Point{x, y}, Color32::rgb(200, 40, 40));
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(picture.get(), 0);
    // The constructor supplies frame 0 and addImage frame 1, whose y offset of 2 is looked up
    // again below.
    RefPtr<TileData> pictures = makeRef<TileData>(zar.get(), 0, 0);
    pictures->addImage(zar.get(), 0, 2);
    content.write("tiles/red.til", tileBytes(6, 1, 6) + bytesOf([&](BOStream& out) { pictures->write(out); }));
    content.write("tiles/bare.til", tileBytes(6, 1, 6)); // no pictures after the tile block
    const uint16_t red = map.addTileName(String("tiles/red.til"));
    const uint16_t bare = map.addTileName(String("tiles/bare.til"));

    RefPtr<SoftwareTileCache> cache = makeRef<SoftwareTileCache>(&map, 1 << 20, 4);
    const RenderTileData* data = cache->get(red);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->images().size(), 2u);
    EXPECT_EQ(data->imageForFrame(1)->width(), 12);
    EXPECT_EQ(data->offsetForFrame(1).y, 2);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(data->imageForFrame(0)->getPixel(Point{3, 3}).value() & 0xFFFFFF,
              Color32::rgb(200, 40, 40).value() & 0xFFFFFF);
    test::WarningCapture warnings;
    EXPECT_EQ(cache->get(bare), nullptr);
    EXPECT_EQ(cache->get(static_cast<uint16_t>(map.tileSetSize())), nullptr); // beyond the set: nothing drawn
}

} // namespace
