/*
 * Checks the binary form of map regions and of the whole map block, by writing and reading back
 * and by reading blocks built by hand in older or damaged layouts. The fixture sets up a small
 * tile set and grid; tests add placed records to the region at the origin, serialise them to a
 * string and read that string into another region or map. A region block is a tagged header, a
 * count and the records. A map block holds lighting, tile names and bounds, then its region blocks
 * and the group tables. Damaged input must be refused, in most cases with the stream marked as
 * failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/map/Tile.h"
#include "tests/halcyx/map/MapFileTestSupport.h"

using namespace halcyx;
using namespace maptest;

namespace {

// A placed-tile record with a box and the group fields set.
MapObjectCore placedRecord(uint16_t tile, const IntegerBox& box, int16_t seed)
{
    MapObjectCore r;
    r.tileIndex = tile;
    // Bit 0x0100 does not fit in one byte, so a round trip that stored the flags in a single byte,
    // as version 7 does, would lose it.
    r.flags = static_cast<uint16_t>(0x0100 | seed);
    r.box = box;
    // Each field gets a different value from the seed, so two fields swapped in the file would be
    // noticed.
    r.imageRect = Rect{-seed, -2 * seed, 30 + seed, 40 + seed};
    r.pvsGroup = seed;
    r.group = static_cast<int16_t>(seed + 1);
    r.floorGroup = static_cast<int16_t>(seed + 2);
    r.userGroup = static_cast<int16_t>(seed + 3);
    // The draw order differs from seed to seed, and the round trip test uses it to find the copy
    // of a record.
    r.drawOrder = static_cast<uint32_t>(seed * 10);
    return r;
}

// A map of one region (0..256) whose tile set holds a 6 x 1 x 6 tile (index 1) and a 20 x 10 x 20 one (index 2).
class RegionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        content.write("tiles/floor.til", tileBytes(6, 1, 6, 1));
        content.write("tiles/big.til", tileBytes(20, 10, 20));
        // Sides of 512 give a grid of 2 x 2 regions of 256 units. region() is the one at the
        // origin, and the map block tests also fill regionAt(1, 1).
        map.buildGrid(IntegerBox{{0, 0, 0}, {512, 0, 512}});
        // Index 0 is already taken when the names are added, so these two become 1 and 2, the
        // indices the records use.
        map.addTileName(String("tiles/floor.til"));
        map.addTileName(String("tiles/big.til"));
    }
    MapRegion& region() { return *map.regionAt(0, 0); }
    // The region takes ownership of its tiles, so it is given a heap copy and the caller's record
    // stays its own.
    void add(const MapObjectCore& r)
    {
        auto tile = std::make_unique<MapObjectCore>();
        tile->duplicate(r);
        region().addTile(std::move(tile));
    }

    ContentFolder content;
    MapManager map;
};

TEST_F(RegionTest, BlockRoundTripKeepsTheStoredFieldsFarthestFirst)
{
    add(placedRecord(1, IntegerBox{{10, 0, 10}, {16, 1, 16}}, 1));
    add(placedRecord(2, IntegerBox{{100, 0, 100}, {120, 10, 120}}, 2));
    add(placedRecord(1, IntegerBox{{40, 5, 200}, {46, 6, 206}}, 3));
    const std::string bytes = bytesOf([&](BOStream& out) { EXPECT_TRUE(region().write(out)); });
    // A 4-byte count follows the header. A record is 56 bytes: index and flags 2 each, box 24,
    // image rectangle 16, four group fields 8 and draw order 4.
    EXPECT_EQ(bytes.size(), header("<region>", 8).size() + 4 + 3 * 56);

    // The copy belongs to the same map, so its records find the same tile set.
    MapRegion copy(&map, Integer3(0, 0, 0));
    BIStream in = streamOver(bytes);
    ASSERT_TRUE(copy.read(in));
    ASSERT_EQ(copy.tiles().size(), 3u);
    // Tiles must be sorted by falling far depth after reading, with equal depths allowed.
    for (size_t i = 1; i < copy.tiles().size(); ++i)
        EXPECT_GE(copy.tiles()[i - 1]->screenBounds.farDepth, copy.tiles()[i]->screenBounds.farDepth);
    for (const auto& original : region().tiles()) {
        bool found = false;
        for (const auto& t : copy.tiles()) {
            // Reading sorts the tiles, so position says nothing about which copy belongs to which
            // original. The draw order, 10, 20 or 30, serves as the key.
            if (t->drawOrder != original->drawOrder)
                continue;
            found = true;
            EXPECT_EQ(t->tileIndex, original->tileIndex);
            EXPECT_EQ(t->flags, original->flags);
            EXPECT_EQ(t->box.minimum, original->box.minimum);
            EXPECT_EQ(t->box.maximum, original->box.maximum);
            EXPECT_EQ(t->imageRect.left, original->imageRect.left);
            EXPECT_EQ(t->imageRect.bottom, original->imageRect.bottom);
            EXPECT_EQ(t->pvsGroup, original->pvsGroup);
            EXPECT_EQ(t->group, original->group);
            EXPECT_EQ(t->floorGroup, original->floorGroup);
            EXPECT_EQ(t->userGroup, original->userGroup);
            EXPECT_TRUE(t->isPlacedTile());
            // The serial is not part of the record: a tile that was read is a new object with a
            // serial of its own.
            EXPECT_NE(t->serial, original->serial);
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(copy.selectedCount(), 0);
}

TEST_F(RegionTest, CountZeroIsEmptyAndBadBlocksFailTheStream)
{
    // The region starts with a tile in it, so reading a count of zero must also clear what was
    // there and not merely add nothing.
    add(placedRecord(1, IntegerBox{{10, 0, 10}, {16, 1, 16}}, 1));
    BIStream empty = streamOver(header("<region>", 8) + std::string(4, '\0'));
    EXPECT_TRUE(region().read(empty));
    EXPECT_TRUE(region().tiles().empty());
    EXPECT_FALSE(empty.failed());

    test::WarningCapture warnings;
    const std::string one = bytesOf([](BOStream& out) {
        out.writeUInt(1);
        placedRecord(1, IntegerBox{{10, 0, 10}, {16, 1, 16}}, 1).writeRecord(out);
    });
    // Version 8 is the one written now. One version above it, version 0 and a misspelt tag are
    // refused before the valid record behind them is used.
    const std::string refused[] = {header("<region>", 9) + one, header("<region>", 0) + one,
                                   header("<regio>", 8) + one};
    for (const std::string& bytes : refused) {
        BIStream in = streamOver(bytes);
        EXPECT_FALSE(region().read(in));
        EXPECT_TRUE(in.failed());
        EXPECT_TRUE(region().tiles().empty());
    }
    // One warning for each refused header. The count is taken here because the damaged blocks
    // below are read under the same capture.
    EXPECT_EQ(warnings.count(), 3u);
    EXPECT_TRUE(warnings.saw("Unknown tile file type"));

    // A count beyond what remains, and a record cut short.
    const std::string damaged[] = {header("<region>", 8) + std::string("\xFF\xFF\xFF\xFF", 4) + one.substr(4),
                                   header("<region>", 8) + one.substr(0, 40)};
    // The first block claims 0xFFFFFFFF records but holds one. The second keeps the 4-byte count
    // and just 36 of the 56 record bytes. Neither may leave a partly read tile in the region.
    for (const std::string& bytes : damaged) {
        BIStream in = streamOver(bytes);
        EXPECT_FALSE(region().read(in));
        EXPECT_TRUE(in.failed());
        EXPECT_TRUE(region().tiles().empty());
    }
}

TEST_F(RegionTest, OldLayoutsPlaceRelativeToTheOriginAndDropEmptyTiles)
{
    // Version 2: index, position bytes, group, a skipped byte, size bytes, image.
    const std::string v2 = header("<region>", 2) + bytesOf([](BOStream& out) {
                               out.writeUInt(2);
                               for (uint16_t index : {1, 7}) { // 7 lies beyond the set
                                   out.writeUShort(index);
                                   // Positions are bytes relative to the region's origin. At the
                                   // origin (256, 0, 256) used below, 10, 2, 20 becomes 266, 2,
                                   // 276, and adding the size 6, 1, 6 gives the maximum 272, 3,
                                   // 282.
                                   for (uint8_t v : {10, 2, 20})
                                       out.writeByte(v);
                                   out.writeShort(5);
                                   out.writeByte(0);
                                   for (uint8_t v : {6, 1, 6})
                                       out.writeByte(v);
                                   for (int32_t v : {1, 2, 3, 4})
                                       out.writeInt(v);
                               }
                           });
    MapRegion far(&map, Integer3(256, 0, 256));
    BIStream in = streamOver(v2);
    ASSERT_TRUE(far.read(in));
    // The record with index 7 is dropped, since the set ends at index 2.
    ASSERT_EQ(far.tiles().size(), 1u);
    const MapObjectCore& t = *far.tiles()[0];
    EXPECT_EQ(t.box.minimum, Integer3(266, 2, 276));
    EXPECT_EQ(t.box.maximum, Integer3(272, 3, 282));
    EXPECT_EQ(t.group, 5);
    EXPECT_EQ(t.imageRect.bottom, 4);

    // Version 7: flags as one byte, pvsGroup, group, floor and user group, draw order.
    const std::string v7 = header("<region>", 7) + bytesOf([](BOStream& out) {
                               out.writeUInt(1);
                               out.writeUShort(2);
                               // One byte of flags here, against two in version 8, so a version 7
                               // record is 55 bytes long.
                               out.writeByte(0x81);
                               // The first six values are the box, minimum before maximum, and the
                               // last four the image rectangle.
                               for (int32_t v : {0, 0, 0, 20, 10, 20, 1, 2, 3, 4})
                                   out.writeInt(v);
                               for (int16_t v : {11, 12, 13, 14})
                                   out.writeShort(v);
                               out.writeUInt(99);
                           });
    BIStream in7 = streamOver(v7);
    ASSERT_TRUE(region().read(in7));
    ASSERT_EQ(region().tiles().size(), 1u);
    const MapObjectCore& u = *region().tiles()[0];
    EXPECT_EQ(u.flags, 0x81);
    EXPECT_EQ(u.pvsGroup, 11);
    EXPECT_EQ(u.userGroup, 14);
    EXPECT_EQ(u.drawOrder, 99u);
    // Nothing may be left over: a field read with the wrong width would leave bytes behind or run
    // out of them.
    EXPECT_EQ(in7.peek(), -1);
}

TEST_F(RegionTest, CollectInBoxReachesOneRegionBeyond)
{
    // A large tile owned by region (0, 0) reaching 300 units beyond its origin.
    auto big = std::make_unique<MapObjectCore>();
    big->duplicate(placedRecord(2, IntegerBox{{200, 0, 200}, {300, 10, 300}}, 1));
    region().addTile(std::move(big));
    std::vector<MapObjectCore> found;
    // The search box starts at 280, past the region's own edge at 256, but the tile still covers
    // it. The second box starts at 520, beyond the neighbouring region, which ends at 512.
    EXPECT_EQ(region().collectInBox(IntegerBox{{280, 0, 280}, {290, 5, 290}}, found, false), 1);
    EXPECT_EQ(region().collectInBox(IntegerBox{{520, 0, 520}, {530, 5, 530}}, found, false), 0);
    // The list is shared by both calls, so the second one must have added nothing.
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(RegionTest, SharedFacesAreNotMarkedOverlapsAre)
{
    add(placedRecord(1, IntegerBox{{10, 0, 10}, {16, 1, 16}}, 1));
    add(placedRecord(1, IntegerBox{{16, 0, 10}, {22, 1, 16}}, 2)); // shares the face x = 16
    // Boxes that merely touch do not intersect: the first ends at x = 16, where the second begins.
    EXPECT_EQ(region().checkIntersections(), 0);
    for (const auto& t : region().tiles())
        EXPECT_EQ(t->kind & MapObjectCore::KindIntersects, 0);

    // The new tile starts at x = 21 while the second ends at 22, and their z ranges 12 to 18 and
    // 10 to 16 overlap too.
    add(placedRecord(1, IntegerBox{{21, 0, 12}, {27, 1, 18}}, 3)); // one unit into the second
    // The result counts marked tiles, not pairs: one overlap marks both the second and the third
    // tile, while the first stays unmarked.
    EXPECT_EQ(region().checkIntersections(), 2);
    int marked = 0;
    for (const auto& t : region().tiles())
        marked += (t->kind & MapObjectCore::KindIntersects) != 0;
    EXPECT_EQ(marked, 2);
}

TEST_F(RegionTest, PurgeRemovesTilesWithoutFilesOrSize)
{
    // The file exists but its tile has a height of 0, which counts as missing just like a file
    // that is not there.
    content.write("tiles/flat.til", tileBytes(6, 0, 6));
    const uint16_t flat = map.addTileName(String("tiles/flat.til"));
    const uint16_t gone = map.addTileName(String("tiles/gone.til"));
    add(placedRecord(1, IntegerBox{{10, 0, 10}, {16, 1, 16}}, 1));
    // Both records have boxes of a proper size, so they must be removed because of their tile and
    // not because of their box.
    add(placedRecord(flat, IntegerBox{{30, 0, 10}, {36, 1, 16}}, 2));
    add(placedRecord(gone, IntegerBox{{50, 0, 10}, {56, 1, 16}}, 3));
    EXPECT_EQ(map.purgeMissingTiles(), 2);
    ASSERT_EQ(region().tiles().size(), 1u);
    EXPECT_EQ(region().tiles()[0]->tileIndex, 1);
    // The lookup cells have to follow the purge as well, or they would still refer to tiles that
    // the region no longer holds.
    EXPECT_TRUE(region().cell(1, 1).size() == 1 && region().cell(6, 1).empty());
}

// The map block ---------------------------------------------------------------------

class MapBlockTest : public RegionTest {};

TEST_F(MapBlockTest, RoundTripKeepsTilesRegionsLightingAndGroups)
{
    add(placedRecord(1, IntegerBox{{10, 0, 10}, {16, 1, 16}}, 1));
    map.regionAt(1, 1)->addTile(
        std::make_unique<MapObjectCore>(placedRecord(2, IntegerBox{{300, 0, 300}, {320, 10, 320}}, 2)));
    map.lighting.ambientColour[1] = 0.5f;
    map.lighting.sunColour[2] = 0.25f;
    map.lighting.sunDirection[0] = 1.0f;
    // The camera box is stored in whole map units, four to a world unit, and fractions are cut
    // off: 10.3 becomes 41 and reads back as 10.25, and 30.9 becomes 123 and reads back as 30.75,
    // where rounding would give 31.
    map.lighting.cameraBounds[0] = 10.3f;
    map.lighting.cameraBounds[1] = 20.0f;
    map.lighting.cameraBounds[2] = 30.9f;
    map.lighting.cameraBounds[3] = 40.0f;
    map.groups.resize(3);
    map.groups[0].name = WideString("Defualt Group");
    // Child 7 lies beyond the three groups here, and it is expected back unchanged: the lists are
    // stored as they stand.
    map.groups[2].children = {1, 7};
    map.groups[2].secondList = {4};
    map.userGroups.resize(4);
    map.userGroups[3].name = WideString("doors");
    const std::string bytes = bytesOf([&](BOStream& out) { EXPECT_TRUE(map.write(out, nullptr, 0, 100, 100)); });

    MapManager back;
    // Differs both from the default and from the 1.0 in the map that was written, so the check
    // below shows which of the three values survives the read.
    back.lighting.sunDirection[0] = 0.75f;
    BIStream in = streamOver(bytes);
    ASSERT_TRUE(back.read(in, nullptr, 0, 100, 100));
    // The entry at index 0 counts too, which makes three with the two added names.
    EXPECT_EQ(back.tileSetSize(), 3u);
    EXPECT_EQ(std::string(back.getTileName(2).c_str()), "tiles/big.til");
    ASSERT_NE(back.tile(2), nullptr);
    EXPECT_EQ(back.tile(2)->size[0], 20);
    EXPECT_EQ(back.regions().size(), 4u);
    EXPECT_EQ(back.regionAt(0, 0)->tiles().size(), 1u);
    EXPECT_EQ(back.regionAt(1, 1)->tiles().size(), 1u);
    EXPECT_EQ(back.lighting.ambientColour[1], 0.5f);
    EXPECT_EQ(back.lighting.sunColour[2], 0.25f);
    EXPECT_EQ(back.lighting.sunDirection[0], 0.75f); // the map's own sun direction stays
    EXPECT_EQ(back.lighting.cameraBounds[0], 10.25f);
    EXPECT_EQ(back.lighting.cameraBounds[1], 20.0f);
    EXPECT_EQ(back.lighting.cameraBounds[2], 30.75f);
    EXPECT_EQ(back.lighting.cameraBounds[3], 40.0f);
    ASSERT_EQ(back.groups.size(), 3u);
    EXPECT_EQ(back.groups[2].children, (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(back.groups[2].secondList, (std::vector<int32_t>{4}));
    // The test never sets this field, so 1 is the value a group that was read starts with.
    EXPECT_EQ(back.groups[2].previousState, 1);
    ASSERT_EQ(back.userGroups.size(), 4u);
    EXPECT_EQ(back.userGroups[3].name, WideString("doors"));
    EXPECT_EQ(in.peek(), -1);
}

TEST_F(MapBlockTest, AStandInTakenWhileWritingIsStoredUnderItsName)
{
    content.write("tiles/SPECIAL_no_tile.til", tileBytes(4, 4, 4));
    const uint16_t gone = map.addTileName(String("tiles/gone.til"));
    ASSERT_EQ(map.tile(gone), nullptr);
    const std::string bytes = bytesOf([&](BOStream& out) { EXPECT_TRUE(map.write(out, nullptr, 0, 1, 1)); });
    MapManager back;
    BIStream in = streamOver(bytes);
    ASSERT_TRUE(back.read(in, nullptr, 0, 1, 1));
    EXPECT_EQ(std::string(back.getTileName(gone).c_str()), "tiles/SPECIAL_no_tile.til");
    ASSERT_NE(back.tile(gone), nullptr);
    EXPECT_EQ(back.tile(gone)->size[0], 4);
}

// A block of a version up to the region count, with the given bounds.
std::string blockHead(int32_t version, const std::vector<int32_t>& bounds)
{
    // Each condition adds a field that begins with that version: nine lighting floats from 12, the
    // camera box from 18 and one more 32-bit value from 16. The tile set is a single entry with an
    // empty name.
    return header("<mapManager>", version) + bytesOf([&](BOStream& out) {
               if (version >= 12)
                   for (int i = 0; i < 9; ++i)
                       out.writeFloat(0.0f);
               if (version >= 18)
                   for (int32_t v : {41, 128, 80, 123, 128, 160})
                       out.writeInt(v);
               out.writeUInt(1);
               out.writeString(String());
               if (version >= 16)
                   out.writeUInt(0);
               for (int32_t v : bounds)
                   out.writeInt(v);
           });
}

std::string emptyRegions(uint32_t n)
{
    // A region count followed by that many version 8 blocks, each with a tile count of zero. The
    // count always agrees with the blocks, so a mismatch with the bounds has to come from the
    // caller.
    std::string bytes = bytesOf([&](BOStream& out) { out.writeUInt(n); });
    for (uint32_t i = 0; i < n; ++i)
        bytes += header("<region>", 8) + std::string(4, '\0');
    return bytes;
}

TEST_F(MapBlockTest, BoundsMoveToTheOriginAndTheRegionCountMustMatch)
{
    // Both ground sides measure 512, from 100 to 612 and from 200 to 712, so the box moves to 0 to
    // 512 and needs 2 x 2 regions. The height from 5 to 10 reads back as 0 to 256.
    const std::vector<int32_t> bounds = {100, 5, 200, 612, 10, 712};
    MapManager back;
    // The eight zero bytes are the counts of the group table and the user-group table.
    BIStream in = streamOver(blockHead(50, bounds) + emptyRegions(4) + std::string(8, '\0'));
    ASSERT_TRUE(back.read(in, nullptr, 0, 1, 1));
    EXPECT_EQ(back.bounds().minimum, Integer3(0, 0, 0));
    EXPECT_EQ(back.bounds().maximum, Integer3(512, 256, 512));
    EXPECT_EQ(back.regions().size(), 4u);
    EXPECT_TRUE(back.groups.empty());
    EXPECT_TRUE(back.userGroups.empty()); // a user-group count of 0 is an empty table

    // Three regions where the bounds need four: the read is refused and the map left without
    // regions, but the stream itself was readable and is not marked as failed.
    BIStream three = streamOver(blockHead(50, bounds) + emptyRegions(3));
    EXPECT_FALSE(back.read(three, nullptr, 0, 1, 1));
    EXPECT_FALSE(three.failed());
    EXPECT_TRUE(back.regions().empty());

    test::WarningCapture warnings;
    // Sides of this length would need over eight million regions each way, against the one that is
    // stored.
    BIStream huge = streamOver(blockHead(50, {0, 0, 0, INT32_MAX, 0, INT32_MAX}) + emptyRegions(1));
    EXPECT_FALSE(back.read(huge, nullptr, 0, 1, 1));
    for (int32_t version : {0, 51}) {
        // The tag is 12 characters long and a separator follows, so the two digits of version 50
        // stand at offset 13. Versions 0 and 51 must both fail the stream.
        BIStream wrong = streamOver(blockHead(50, bounds).replace(13, 2, version == 0 ? "0\0" : "51"));
        EXPECT_FALSE(back.read(wrong, nullptr, 0, 1, 1));
        EXPECT_TRUE(wrong.failed());
    }
    EXPECT_TRUE(warnings.saw("Unknown tile file type"));
}

TEST_F(MapBlockTest, CountsBeyondWhatRemainsFailTheStream)
{
    const std::vector<int32_t> bounds = {0, 0, 0, 256, 0, 256};
    std::string names = blockHead(50, bounds);
    // The name count stands behind the header, nine floats and six camera integers, 60 bytes in.
    // Overwriting it in place keeps the rest of the block valid.
    names.replace(header("<mapManager>", 50).size() + 9 * 4 + 6 * 4, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    const std::string groupsHuge = bytesOf([](BOStream& out) { out.writeUInt(0x7FFFFFFF); });
    // The group count of zero has to come first, so that the huge number is read as the user-group
    // count.
    const std::string usersHuge = bytesOf([](BOStream& out) {
        out.writeUInt(0);
        out.writeUInt(0x7FFFFFFF);
    });
    // One group with a valid name whose first list claims 0x7FFFFFFF entries, with no data behind
    // it.
    const std::string listHuge = bytesOf([](BOStream& out) {
        out.writeUInt(1);
        out.writeWideString(WideString("g"));
        out.writeInt(0x7FFFFFFF);
    });
    // As a signed number this count is negative, so a check that only compared it with an upper
    // limit could let it through.
    const std::string groupsNegative = bytesOf([](BOStream& out) { out.writeUInt(0x80000000u); });
    // The last block has three zero bytes where a 4-byte group count is needed, so even a count
    // cut short must fail the stream.
    const std::string blocks[] = {names + emptyRegions(1),
                                  blockHead(50, bounds) + emptyRegions(1) + groupsHuge,
                                  blockHead(50, bounds) + emptyRegions(1) + groupsNegative,
                                  blockHead(50, bounds) + emptyRegions(1) + usersHuge,
                                  blockHead(50, bounds) + emptyRegions(1) + listHuge,
                                  blockHead(50, bounds) + emptyRegions(1) + std::string(3, '\0')};
    for (const std::string& bytes : blocks) {
        MapManager back;
        BIStream in = streamOver(bytes);
        EXPECT_FALSE(back.read(in, nullptr, 0, 1, 1));
        EXPECT_TRUE(in.failed());
    }
}

TEST_F(RegionTest, APlacedTileOutsideTheSetStaysEmpty)
{
    MapObjectCore outside = placedRecord(900, IntegerBox{{10, 0, 10}, {16, 1, 16}}, 1);
    BIStream in = streamOver(header("<region>", 8) + bytesOf([&](BOStream& out) {
                                 out.writeUInt(1);
                                 outside.writeRecord(out);
                             }));
    ASSERT_TRUE(region().read(in));
    // Unlike a version 2 record with an unknown index, a version 8 record is kept, and lookups for
    // its index must cope with a tile that is not in the set.
    ASSERT_EQ(region().tiles().size(), 1u);
    EXPECT_EQ(map.tile(900), nullptr);
    EXPECT_TRUE(map.isTileEmpty(900));
    EXPECT_FALSE(map.openTileStream(900).good());
    // Compacting may renumber the tiles. The stray index must not land on a real entry afterwards,
    // or the empty tile would suddenly show a picture.
    map.compactTileSet();
    const uint16_t index = region().tiles()[0]->tileIndex;
    EXPECT_GE(index, map.tileSetSize());
    EXPECT_TRUE(map.isTileEmpty(index));
}

TEST_F(MapBlockTest, OldGroupTablesAndTileFiles)
{
    const std::vector<int32_t> bounds = {0, 0, 0, 256, 0, 256};
    MapManager back;
    // Version 6 has no group tables, so nothing follows the regions and both tables stay empty.
    BIStream v6 = streamOver(blockHead(6, bounds) + emptyRegions(1));
    ASSERT_TRUE(back.read(v6, nullptr, 0, 1, 1));
    EXPECT_TRUE(back.groups.empty());
    EXPECT_TRUE(back.userGroups.empty());

    std::string names13;
    // Version 13 stores no table sizes: 512 groups and then 510 user groups follow directly, each
    // as a name and two lists, empty here.
    for (int i = 0; i < 512 + 510; ++i)
        names13 += bytesOf([&](BOStream& out) {
            out.writeWideString(WideString(i == 3 ? "g4" : ""));
            out.writeInt(0);
            out.writeInt(0);
        });
    BIStream v13 = streamOver(blockHead(13, bounds) + emptyRegions(1) + names13);
    ASSERT_TRUE(back.read(v13, nullptr, 0, 1, 1));
    // Both tables gain an unused entry at index 0, so 512 groups become 513 and 510 user groups
    // become 511. The name written at position 3 is therefore found at index 4.
    ASSERT_EQ(back.groups.size(), 513u);
    EXPECT_EQ(back.groups[4].name, WideString("g4"));
    EXPECT_EQ(back.userGroups.size(), 511u);
    EXPECT_EQ(v13.peek(), -1);

    // Before version 12 each tile comes from its own file; a missing one stays an empty tile.
    const std::string v11 = header("<mapManager>", 11) + bytesOf([](BOStream& out) {
                                // Three names and no lighting in front of them. Tile sizes must
                                // come from the content folder, where big.til exists and gone.til
                                // does not.
                                out.writeUInt(3);
                                out.writeString(String());
                                out.writeString(String("tiles/big.til"));
                                out.writeString(String("tiles/gone.til"));
                                for (int32_t v : {0, 0, 0, 256, 0, 256})
                                    out.writeInt(v);
                            }) +
        emptyRegions(1) + std::string(12 * (512 + 510), '\0');
    // The zero bytes at the end stand for the fixed group tables: an empty name and two empty
    // lists take 12 bytes for each of the 1022 entries.
    BIStream in11 = streamOver(v11);
    ASSERT_TRUE(back.read(in11, nullptr, 0, 1, 1));
    ASSERT_NE(back.tile(1), nullptr);
    EXPECT_EQ(back.tile(1)->size[0], 20);
    // The missing tile is present as an object of size 0 and not as a null pointer.
    ASSERT_NE(back.tile(2), nullptr);
    EXPECT_EQ(back.tile(2)->size[0], 0);
}

} // namespace
