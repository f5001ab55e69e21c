/*
 * Exercises a MapManager through its public calls: the grid of regions and cells, placing, moving
 * and selecting tiles, draw order, search stamps and the sprite table. The fixture gives each test
 * a fresh map of six regions, and most checks read the result back through regionAt, forEachTile
 * or the counters instead of trusting return values. Entities are locals that the cells list by
 * plain pointer, so tests take them off the map before they return. The search counter, the report
 * sink and the file manager are shared beyond one map; a test that installs a sink or a device
 * removes it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"

using namespace halcyx;

namespace {

// Lives at file scope because the sink is a plain function that receives only the text. It
// outlasts a single test, so a test that counts warnings clears it first.
std::vector<std::string> g_warnings;

void captureWarning(const char* text)
{
    // Builds a std::string from the text, so the caller's buffer need not outlive the call.
    g_warnings.emplace_back(text);
}

// A map of 3 x 2 regions: x 0..768, z 0..512.
class MapManagerTest : public ::testing::Test {
protected:
    // The maximum is exclusive: 768 / 256 = 3 regions along x and 512 / 256 = 2 along z. The flat
    // y range is accepted, unlike a flat x or z range.
    void SetUp() override { map.buildGrid(IntegerBox{{0, 0, 0}, {768, 0, 512}}); }

    // How many cells of a region list the object.
    static int32_t cellsListing(const MapRegion& region, const MapObjectCore* object)
    {
        // Adds up occurrences, not cells that contain the object, so an object listed twice in one
        // cell raises the number and fails the caller's check.
        int32_t n = 0;
        for (int32_t x = 0; x < MapRegion::CellsPerSide; ++x)
            for (int32_t z = 0; z < MapRegion::CellsPerSide; ++z) {
                const std::vector<MapObjectCore*>& cell = region.cell(x, z);
                n += static_cast<int32_t>(std::count(cell.begin(), cell.end(), object));
            }
        return n;
    }

    // The one placed tile of the map, or null.
    MapObjectCore* onlyTile()
    {
        // Walks all tiles and keeps the last one met together with a count. Null therefore means
        // either no tile or several; a test that must tell these apart counts for itself.
        MapObjectCore* found = nullptr;
        int32_t count = 0;
        map.forEachTile([&](MapObjectCore& t) {
            found = &t;
            ++count;
        });
        return count == 1 ? found : nullptr;
    }

    // Sets only the lower corner, a serial and a nonzero flag word whose survival can be checked.
    // The upper corner is left to placeTile. Calls that look tiles up by serial can pass an empty
    // position.
    static MapObjectCore record(const Integer3& minimum, int32_t serial)
    {
        MapObjectCore r;
        r.box.minimum = minimum;
        r.serial = serial;
        r.flags = 0x0404;
        return r;
    }

    MapManager map;
};

} // namespace

TEST_F(MapManagerTest, BuildGridMakesRegionsAndKeepsTheMapForAnEmptyBox)
{
    // The grid's maximum is one past the last region, so x indices run 0..2 and regionAt(3, 0) is
    // null.
    EXPECT_EQ(map.grid().maxX, 3);
    EXPECT_EQ(map.grid().maxZ, 2);
    ASSERT_EQ(map.regions().size(), 6u);
    EXPECT_EQ(map.regionAt(2, 1)->origin(), Integer3(512, 0, 256));
    EXPECT_EQ(map.regionAt(3, 0), nullptr);
    EXPECT_EQ(map.regionAt(0, -1), nullptr);
    // The box asked for y 0..0, yet the bounds reach 256 in height. PlaceTileInsideTheBoundsOnly
    // depends on this when it refuses a tile at y = 256.
    EXPECT_EQ(map.bounds().maximum.y, 256);

    MapRegion* before = map.regionAt(1, 1);
    // No width, no depth, and a minimum beyond the maximum. Comparing the region's address shows
    // that the grid was left alone and not rebuilt with equal values.
    for (const IntegerBox& empty : {IntegerBox{{0, 0, 0}, {0, 0, 512}}, IntegerBox{{0, 0, 10}, {768, 0, 10}},
                                    IntegerBox{{100, 0, 0}, {50, 0, 512}}}) {
        map.buildGrid(empty);
        EXPECT_EQ(map.regionAt(1, 1), before);
        EXPECT_EQ(map.bounds().maximum.x, 768);
    }

    // Negative bounds floor to the lower region.
    map.buildGrid(IntegerBox{{-1, 0, -300}, {1, 0, 1}});
    // -1 / 256 floors to -1 and -300 / 256 floors to -2. Truncation would give 0 and -1 and leave
    // the lowest strip of the box without a region.
    EXPECT_EQ(map.grid().minX, -1);
    EXPECT_EQ(map.grid().minZ, -2);
    EXPECT_EQ(map.regionAt(-1, -2)->origin(), Integer3(-256, 0, -512));
}

TEST_F(MapManagerTest, ResizeKeepsTheRegionsTheNewGridCovers)
{
    map.placeTile(record({10, 0, 10}, 31), Integer3(), false);
    MapEntity across;
    // In region 1 the box starts at 500 - 256 = 244, and 244 / 8 gives cell 30. Along z, 8..16 is
    // cell 1 alone because the maximum is excluded, hence cell(30, 1) below.
    map.moveObject(across, IntegerBox{{500, 0, 8}, {520, 4, 16}}); // regions (1, 0) and (2, 0)
    MapRegion* kept = map.regionAt(0, 0);
    MapRegion* middle = map.regionAt(1, 0);
    // The new grid spans x regions -1..1: region 2 goes, region -1 is added, and 0 and 1 must stay
    // the same objects with their tiles and listings.
    map.resizeGrid(IntegerBox{{-256, 0, 0}, {512, 0, 512}});
    EXPECT_EQ(map.grid().minX, -1);
    EXPECT_EQ(map.regionAt(0, 0), kept);
    EXPECT_EQ(map.regionAt(1, 0), middle);
    EXPECT_EQ(map.regionAt(2, 0), nullptr);
    EXPECT_EQ(map.regionAt(-1, 0)->origin(), Integer3(-256, 0, 0));
    ASSERT_EQ(kept->tiles().size(), 1u);
    EXPECT_EQ(kept->tiles()[0]->serial, 31);
    // The entity is still listed where the grid still reaches.
    EXPECT_EQ(middle->entities().size(), 1u);
    EXPECT_EQ(middle->cell(30, 1).size(), 1u);
    // The footprint survives the loss of region 2, and the removal that follows must cope with a
    // footprint that reaches past the grid.
    EXPECT_FALSE(across.footprint.isZero());
    map.removeObject(across);
    EXPECT_TRUE(middle->cell(30, 1).empty());
}

TEST_F(MapManagerTest, BoundsBeyondSixteenBitGridsAreRefused)
{
    g_warnings.clear();
    setReportSink(captureWarning);
    MapRegion* before = map.regionAt(0, 0);
    // The first box gives 256 x 256 = 65536 regions. The last gives 201 x 201 = 40401, where each
    // index fits 16 bits but the number of entries does not.
    const IntegerBox refused[] = {
        {{0, 0, 0}, {65536, 0, 65536}},                       // 65536 regions
        {{INT32_MIN, 0, 0}, {0, 0, 256}},                     // region index below -32768
        {{0, 0, 0}, {256, 0, INT32_MAX}},                     // and beyond 32767
        {{-256 * 200, 0, -256 * 200}, {256 * 1, 0, 256 * 1}}, // 201 x 201
    };
    for (const IntegerBox& b : refused) {
        map.buildGrid(b);
        EXPECT_EQ(map.regionAt(0, 0), before);
        EXPECT_EQ(map.bounds().maximum.x, 768);
        // setBounds tells of a refusal by returning false. For buildGrid the unchanged region
        // pointer and bounds are the evidence.
        EXPECT_FALSE(map.setBounds(b.minimum, b.maximum));
    }
    setReportSink(nullptr);
    // Four boxes, each refused once by buildGrid and once by setBounds, make eight reports.
    EXPECT_EQ(g_warnings.size(), 8u);
    // The largest square grid that numbers its entries in 16 bits is still taken.
    EXPECT_TRUE(map.setBounds(Integer3(0, 0, 0), Integer3(181 * 256, 0, 181 * 256)));
    EXPECT_EQ(map.grid().maxX, 181);
}

TEST_F(MapManagerTest, MoveListsAnObjectInEveryCellAndRegionItCovers)
{
    MapEntity e;
    // Cells 31 of region 0 and 0 of region 1 along x (-6 / 8 truncates to 0), cells 1..2 along z.
    map.setViewMoved(false);
    map.moveObject(e, IntegerBox{{250, 0, 10}, {260, 5, 20}});
    EXPECT_TRUE(map.viewMoved());
    // The footprint holds the ground rectangle only, as minimum x, minimum z, maximum x, maximum
    // z; the height 0..5 is not part of it.
    EXPECT_EQ(e.footprint, (MapObject::Footprint{250, 10, 260, 20}));
    MapRegion& west = *map.regionAt(0, 0);
    MapRegion& east = *map.regionAt(1, 0);
    EXPECT_EQ(cellsListing(west, &e), 2);
    EXPECT_EQ(west.cell(31, 1).size(), 1u);
    EXPECT_EQ(west.cell(31, 2).size(), 1u);
    EXPECT_EQ(cellsListing(east, &e), 2);
    EXPECT_EQ(east.cell(0, 1).size(), 1u);
    EXPECT_EQ(west.entities().size(), 1u);
    EXPECT_EQ(east.entities().size(), 1u);

    // A box spanning four cells of one region, a region boundary at 256 excluded.
    MapEntity f;
    // 240 / 8 = 30 and the last covered unit 255 / 8 = 31, so two cells on each axis make four.
    // Counting 256 as covered would also list f in the neighbouring regions.
    map.moveObject(f, IntegerBox{{240, 0, 240}, {256, 9, 256}});
    EXPECT_EQ(cellsListing(west, &f), 4);
    EXPECT_EQ(cellsListing(east, &f), 0);
    EXPECT_EQ(cellsListing(*map.regionAt(0, 1), &f), 0);

    map.removeObject(e);
    EXPECT_TRUE(e.footprint.isZero());
    EXPECT_EQ(cellsListing(west, &e), 0);
    EXPECT_EQ(cellsListing(east, &e), 0);
    EXPECT_TRUE(east.entities().empty());
    EXPECT_EQ(cellsListing(west, &f), 4);
    map.removeObject(f);
    map.removeObject(f); // off the map already: nothing
    EXPECT_TRUE(west.entities().empty());
}

TEST_F(MapManagerTest, MovingOntoTheSameFootprintChangesNothing)
{
    MapEntity a;
    MapEntity b;
    map.moveObject(a, IntegerBox{{8, 0, 8}, {16, 4, 16}});
    map.moveObject(b, IntegerBox{{8, 0, 8}, {16, 4, 16}});
    map.setViewMoved(false);
    // Another height, the same ground rectangle: no unlink and relink, so a stays first.
    map.moveObject(a, IntegerBox{{8, 50, 8}, {16, 60, 16}});
    // The reference is read again after the later move, which works because relinking changes the
    // cell's contents and not the region that holds it.
    const std::vector<MapObjectCore*>& cell = map.regionAt(0, 0)->cell(1, 1);
    ASSERT_EQ(cell.size(), 2u);
    EXPECT_EQ(cell[0], &a);
    EXPECT_FALSE(map.viewMoved());
    // A new rectangle relinks it behind b.
    map.moveObject(a, IntegerBox{{9, 0, 8}, {16, 4, 16}});
    ASSERT_EQ(cell.size(), 2u);
    EXPECT_EQ(cell[1], &a);
    map.removeObject(a);
    map.removeObject(b);
}

TEST_F(MapManagerTest, UnboundedObjectsStayOutOfTheCells)
{
    MapEntity u;
    u.placement = MapObject::PlacementUnbounded;
    map.moveObject(u, IntegerBox{{8, 0, 8}, {16, 4, 16}});
    // An unbounded object goes to the map's own list instead of the cells, yet it still gets a
    // footprint that removal has to reset.
    ASSERT_EQ(map.unbounded().size(), 1u);
    EXPECT_EQ(cellsListing(*map.regionAt(0, 0), &u), 0);
    // Its placement byte cleared while on the map: removal still leaves no entry.
    u.placement = 0;
    map.removeObject(u);
    EXPECT_TRUE(map.unbounded().empty());
    EXPECT_TRUE(u.footprint.isZero());
}

TEST_F(MapManagerTest, PlaceTileInsideTheBoundsOnly)
{
    MapObjectCore r = record({16, 4, 300}, 77);
    // Both group fields are set so that the checks can tell them apart: userGroup is carried onto
    // the placed tile, while group starts again at 0.
    r.group = 9;
    r.userGroup = 3;
    // The offset is added to the record's corner: 16 + 8 = 24 along x. With z = 300 the tile lands
    // in region (0, 1), since 300 / 256 = 1.
    map.placeTile(r, Integer3(8, 0, 0), true);
    MapObjectCore* placed = onlyTile();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->box.minimum, Integer3(24, 4, 300));
    // No tile of that index: the box is the point, and it overlaps nothing.
    EXPECT_EQ(placed->box.maximum, placed->box.minimum);
    EXPECT_EQ(placed->kind & MapObjectCore::KindIntersects, 0);
    EXPECT_EQ(placed->serial, 77);
    EXPECT_EQ(placed->flags, 0x0404);
    EXPECT_EQ(placed->userGroup, 3);
    EXPECT_EQ(placed->group, 0);
    EXPECT_TRUE(placed->isPlacedTile());
    EXPECT_TRUE(placed->isSelected());
    EXPECT_EQ(map.regionAt(0, 1)->tiles().size(), 1u);
    EXPECT_EQ(map.countSelected(), 1);

    // Outside the bounds on any axis: nothing.
    for (const Integer3& at :
         {Integer3(-1, 0, 0), Integer3(768, 0, 0), Integer3(0, 256, 0), Integer3(0, -1, 0), Integer3(0, 0, 512)})
        map.placeTile(record(at, 0), Integer3(), false);
    // Still exactly one tile: a single accepted position from the loop would make onlyTile return
    // null.
    EXPECT_NE(onlyTile(), nullptr);
}

TEST_F(MapManagerTest, PasteSnapsTheOffsetToTheStep)
{
    struct Case {
        uint16_t step;
        Integer3 position;
        Integer3 placedAt;
    };
    // The records' corner is (100, 7, 100): the smallest x and z, the highest y. placedAt is where the
    // record at (100, 2, 120) lands, less 20 in z.
    const Case cases[] = {
        {2, {103, 7, 103}, {104, 2, 104}},                                  // 3 -> 4
        {2, {97, 7, 97}, {96, 2, 96}},                                      // -3 -> -4
        {2, {101, 10, 100}, {102, 5, 100}},                                 // y is never snapped
        {99, {103, 7, 97}, {103, 2, 97}},                                   // snapping off
        {1, {103, 7, 97}, {103, 2, 97}},   {8, {111, 7, 95}, {108, 2, 92}}, // 11 -> 8, -5 -> -8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Rebuilding drops the tiles of the previous case, so the search below can only find what
        // this paste placed.
        map.rebuildGrid();
        map.setSnapStep(c.step);
        // The clip buffer holds other records: the corner comes from the pasted ones.
        map.setClipBuffer({record({400, 0, 400}, 1)});
        map.pasteAt({record({100, 2, 120}, 0), record({130, 7, 100}, 0)}, c.position, false);
        int32_t found = 0;
        map.forEachTile([&](MapObjectCore& t) {
            // Only the first record is looked for. It sits 20 beyond the corner in z, which is
            // added back here; finding it also shows that the spacing between records is kept.
            if (t.box.minimum == Integer3(c.placedAt.x, c.placedAt.y, c.placedAt.z + 20))
                ++found;
        });
        EXPECT_EQ(found, 1);
    }
    map.rebuildGrid();
    map.pasteAt({}, Integer3(10, 0, 10), true);
    EXPECT_EQ(onlyTile(), nullptr);
    // Counted separately because onlyTile gives null for several tiles as well as for none.
    int32_t tiles = 0;
    map.forEachTile([&](MapObjectCore&) { ++tiles; });
    EXPECT_EQ(tiles, 0);
}

TEST_F(MapManagerTest, MovingTilesKeepsTheirSerials)
{
    map.placeTile(record({10, 0, 10}, 5), Integer3(), false);
    map.placeTile(record({20, 0, 10}, 6), Integer3(), false);
    std::vector<MapObjectCore> records{record({10, 0, 10}, 5)};
    // The serial picks the tile: 10 + 300 = 310 puts it in region (1, 0), where the walk reaches
    // it after tile 6. Serial 5 must survive the change of region.
    map.moveTiles(records, Integer3(300, 1, 0));
    std::vector<std::pair<int32_t, Integer3>> seen;
    map.forEachTile([&](MapObjectCore& t) { seen.emplace_back(t.serial, t.box.minimum); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(6, Integer3(20, 0, 10)));
    EXPECT_EQ(seen[1], std::make_pair(5, Integer3(310, 1, 10))); // now in region (1, 0)

    // The selection moves as a whole and stays selected.
    EXPECT_EQ(map.selectOnly({record({}, 6)}), 0);
    EXPECT_EQ(map.countSelected(), 1);
    map.moveSelection(Integer3(0, 0, 300));
    std::vector<MapObjectCore> selected;
    map.copySelectedTiles(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].serial, 6);
    // Only the offset was added: z is 10 + 300 = 310, which carries the tile over the boundary at
    // 256 into region (0, 1).
    EXPECT_EQ(selected[0].box.minimum, Integer3(20, 0, 310));
    EXPECT_EQ(map.deselect({record({}, 6)}), 1);
    EXPECT_EQ(map.countSelected(), 0);
}

TEST_F(MapManagerTest, SerialsHeldTwiceOrOutsideTheCounterStillFindTheirTiles)
{
    const auto serialsOnMap = [&] {
        std::vector<int32_t> serials;
        map.forEachTile([&](MapObjectCore& t) { serials.push_back(t.serial); });
        return serials;
    };
    // One serial in two regions, one below 1 and one far beyond every counter value.
    map.placeTile(record({10, 0, 10}, 5), Integer3(), false);
    map.placeTile(record({300, 0, 10}, 5), Integer3(), false);
    map.placeTile(record({20, 0, 10}, -3), Integer3(), false);
    map.placeTile(record({30, 0, 10}, 1 << 30), Integer3(), false);
    EXPECT_FALSE(map.isSerialUnique(5));
    EXPECT_TRUE(map.isSerialUnique(-3));
    EXPECT_TRUE(map.isSerialUnique(1 << 30));
    EXPECT_FALSE(map.isSerialUnique(6)) << "a serial no tile has";
    map.toggleSelection({record({}, 5), record({}, -3), record({}, 1 << 30)});
    // Three records select four tiles, because serial 5 is held by two of them.
    EXPECT_EQ(map.countSelected(), 4);
    EXPECT_EQ(map.deselect({record({}, 5)}), 2) << "both tiles of the shared serial";

    // Taking one of the two away leaves the other the serial's only tile.
    MapRegion* second = map.regionAt(1, 0);
    ASSERT_NE(second, nullptr);
    // Acts on this region alone, so the tile with serial 5 in region (0, 0) stays.
    second->removeMatching({5});
    EXPECT_TRUE(map.isSerialUnique(5));
    EXPECT_EQ(serialsOnMap(), (std::vector<int32_t>{5, -3, 1 << 30}));
    // Despite its name, this call takes the tiles with the records' serials off the map, as the
    // next check shows.
    map.forEachRegion({record({}, -3), record({}, 1 << 30)});
    EXPECT_EQ(serialsOnMap(), (std::vector<int32_t>{5}));
    EXPECT_FALSE(map.isSerialUnique(-3));

    // A tile placed after others were taken away starts afresh, whatever object it reuses.
    map.placeTile(record({40, 0, 40}, 8), Integer3(), true);
    map.forEachRegion({record({}, 8)});
    map.placeTile(record({50, 0, 40}, 9), Integer3(), false);
    // The tiles -3, 1 << 30 and 8 were selected when they were taken away, so the count must drop
    // with them and must not pass to tile 9.
    EXPECT_EQ(map.countSelected(), 0);
    map.forEachTile([&](MapObjectCore& t) {
        EXPECT_FALSE(t.isSelected()) << t.serial;
        EXPECT_EQ(t.renderLink, nullptr) << t.serial;
    });
}

TEST_F(MapManagerTest, DeselectingATileDroppedOntoAnotherReplacesIt)
{
    map.placeTile(record({40, 0, 40}, 1), Integer3(), false);
    map.placeTile(record({40, 0, 48}, 3), Integer3(), false);
    // A selected tile may share its position with another. The clash is settled only at
    // deselection, when tile 1 gives way; tile 3, 8 further along z, is not touched.
    map.placeTile(record({40, 0, 40}, 2), Integer3(), true);
    EXPECT_EQ(map.deselect({record({}, 2)}), 1);
    std::vector<int32_t> serials;
    map.forEachTile([&](MapObjectCore& t) { serials.push_back(t.serial); });
    EXPECT_EQ(serials, (std::vector<int32_t>{3, 2}));
    std::vector<MapObjectCore> displaced;
    map.getDisplacedTiles(displaced);
    ASSERT_EQ(displaced.size(), 1u);
    EXPECT_EQ(displaced[0].serial, 1);
    map.clearDisplacedTiles();
    // The vector still holds one record from the earlier call, so an empty result shows that the
    // call replaces its contents and does not append.
    map.getDisplacedTiles(displaced);
    EXPECT_TRUE(displaced.empty());
    EXPECT_EQ(map.countSelected(), 0);
}

TEST_F(MapManagerTest, DrawOrderTies)
{
    // Interpenetrating boxes with equal tops and near depths: the last rules decide.
    const auto object = [](bool tile, uint16_t tileIndex) {
        MapObjectCore o;
        o.kind = tile ? MapObjectCore::KindPlacedTile : 0;
        o.tileIndex = tileIndex;
        o.box = IntegerBox{{0, 0, 0}, {8, 8, 8}};
        o.imageRect = Rect{-20, -40, 20, 10};
        // The screen bounds are stored, not worked out on demand, so this must follow the box and
        // the image rectangle.
        o.updateScreenBounds();
        return o;
    };
    struct Case {
        MapObjectCore first;
        MapObjectCore second;
        uint16_t drawnFirst;
    };
    const Case cases[] = {
        {object(false, 1), object(true, 2), 2}, // a tile before an entity
        {object(true, 1), object(false, 2), 1},
        {object(true, 5), object(true, 3), 3}, // the lower tile index first
        {object(true, 3), object(true, 5), 3},
    };
    for (const Case& c : cases) {
        // The sort writes drawOrder into the objects, so it works on copies and leaves the const
        // table alone.
        MapObjectCore a = c.first;
        MapObjectCore b = c.second;
        std::vector<MapObjectCore*> v{&a, &b};
        MapManager::sortDrawOrder(v, true);
        EXPECT_EQ(v[0]->tileIndex, c.drawnFirst);
        EXPECT_EQ(v[0]->drawOrder, 1u);
        EXPECT_EQ(v[1]->drawOrder, 2u);
    }
    // The late bit orders after objects without it.
    MapObjectCore late = object(true, 1);
    late.kind |= MapObjectCore::KindDrawLate;
    MapObjectCore plain = object(true, 9);
    // By tile index alone, late with 1 would come before plain with 9. The bit outranks that rule,
    // and both directions are checked so the comparison cannot be true both ways.
    EXPECT_FALSE(MapManager::drawsBefore(late, plain, false));
    EXPECT_TRUE(MapManager::drawsBefore(plain, late, false));
}

TEST_F(MapManagerTest, DrawOrderFarFirstAndACycleEnds)
{
    const auto tile = [](const Integer3& minimum, const Integer3& maximum, uint16_t index) {
        MapObjectCore o;
        o.kind = MapObjectCore::KindPlacedTile;
        o.tileIndex = index;
        o.box = IntegerBox{minimum, maximum};
        // An image far larger than the distances between the boxes makes them all overlap on
        // screen, so their positions decide the order.
        o.imageRect = Rect{-1000, -1000, 1000, 1000};
        o.updateScreenBounds();
        return o;
    };
    // b lies beyond a along z, c beyond b along x, and a below c: each must come before another.
    MapObjectCore a = tile({0, 0, 0}, {10, 2, 2}, 1);
    MapObjectCore b = tile({0, 0, 2}, {2, 10, 10}, 2);
    MapObjectCore c = tile({2, 2, 0}, {10, 8, 10}, 3);
    for (bool strict : {false, true}) {
        // Three false answers close the cycle: b has to precede a, c has to precede b, and a has
        // to precede c. It holds with either value of the last argument.
        ASSERT_FALSE(MapManager::drawsBefore(a, b, strict));
        ASSERT_FALSE(MapManager::drawsBefore(b, c, strict));
        ASSERT_FALSE(MapManager::drawsBefore(c, a, strict));
    }
    std::vector<MapObjectCore*> v{&a, &b, &c};
    MapManager::sortDrawOrder(v, false);
    ASSERT_EQ(v.size(), 3u);
    // No order can satisfy a cycle, so the test asks only that the sort ends and that no pointer
    // is lost or doubled.
    EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), std::vector<MapObjectCore*>{&a, &b, &c}.begin()));

    // Without a cycle a far object that the near one hides is drawn first.
    MapObjectCore nearTile = tile({0, 0, 0}, {6, 1, 6}, 1);
    MapObjectCore farTile = tile({6, 0, 0}, {12, 1, 6}, 2);
    MapObjectCore high = tile({0, 1, 0}, {6, 2, 6}, 3);
    std::vector<MapObjectCore*> w{&nearTile, &high, &farTile};
    MapManager::sortDrawOrder(w, true);
    EXPECT_EQ(w[0], &farTile);
    EXPECT_EQ(w[1], &nearTile);
    EXPECT_EQ(w[2], &high);
    // Numbered objects keep their numbered order.
    std::vector<MapObjectCore*> again{&high, &farTile, &nearTile};
    // Passing false respects the numbers 1, 2, 3 written by the previous sort, while true orders
    // afresh. The shuffled input therefore comes back as far, near, high.
    MapManager::sortDrawOrder(again, false);
    EXPECT_EQ(again, w);
}

TEST_F(MapManagerTest, SortTilesNumbersEveryRegionsTiles)
{
    struct Recording : Status {
        void setTitle(const WideString& t) override { title = t; }
        void setFraction(float f) override { fractions.push_back(f); }
        WideString title;
        std::vector<float> fractions;
    } status;
    map.placeTile(record({10, 0, 10}, 0), Integer3(), false);
    map.placeTile(record({600, 0, 300}, 0), Integer3(), false);
    map.placeTile(record({20, 0, 10}, 0), Integer3(), false);
    map.sortTiles(&status);
    std::vector<uint32_t> numbers;
    map.forEachTile([&](MapObjectCore& t) { numbers.push_back(t.drawOrder); });
    // Numbers follow draw order, not the order of the walk, so they are sorted first. The check is
    // that numbering runs across regions without gaps or repeats.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(status.title, WideString("Sorting..."));
    // One report for each of the six regions, including those without tiles. The one at index 3
    // reads 3 / 6 = 0.5.
    ASSERT_EQ(status.fractions.size(), 6u);
    EXPECT_EQ(status.fractions[3], 0.5f);
    map.sortTiles(nullptr);
}

TEST_F(MapManagerTest, SortStampsAreNeverAnIdOfALaterSearch)
{
    // Sized up front, because v keeps pointers into this vector and growth would leave them
    // dangling.
    std::vector<MapObjectCore> objects(20);
    std::vector<MapObjectCore*> v;
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].box = IntegerBox{{0, 0, 0}, {8, 8, 8}};
        objects[i].imageRect = Rect{-5, -5, 5, 5};
        // Indices run from 20 down to 1, the reverse of the order wanted among otherwise equal
        // tiles, so the sort has real work to do.
        objects[i].tileIndex = static_cast<uint16_t>(20 - i);
        objects[i].kind = MapObjectCore::KindPlacedTile;
        objects[i].updateScreenBounds();
        v.push_back(&objects[i]);
    }
    MapManager::sortDrawOrder(v, false);
    // The sort leaves stamps on the objects. If one equalled the next search id, that search could
    // take the object for one it had already met.
    const int32_t nextSearch = MapManager::nextSearchId();
    for (const MapObjectCore& o : objects)
        EXPECT_NE(o.stamp, nextSearch);
}

TEST_F(MapManagerTest, SearchIdWrapClearsEveryStamp)
{
    MapEntity inCells;
    MapEntity outside;
    outside.placement = MapObject::PlacementUnbounded;
    map.moveObject(inCells, IntegerBox{{8, 0, 8}, {16, 4, 16}});
    map.moveObject(outside, IntegerBox{{8, 0, 8}, {16, 4, 16}});
    map.placeTile(record({40, 0, 40}, 0), Integer3(), false);
    // The counter is shared by all managers, so a wrap has to clear stamps on this second map too,
    // whichever map's search caused it.
    MapManager other;
    other.buildGrid(IntegerBox{{0, 0, 0}, {256, 0, 256}});
    MapEntity elsewhere;
    other.moveObject(elsewhere, IntegerBox{{1, 0, 1}, {2, 1, 2}});
    // Stamps of searches long past carry the ids that come again after the wrap.
    inCells.stamp = 2;
    outside.stamp = 3;
    onlyTile()->stamp = 2;
    elsewhere.stamp = 2;

    MapManager::setSearchCounter(-2);
    // -1 is still an ordinary id and leaves old stamps alone. The step after it would reach 0, the
    // value of a cleared stamp, so the stamps are reset and numbering resumes at 2.
    EXPECT_EQ(MapManager::nextSearchId(), -1);
    EXPECT_EQ(inCells.stamp, 2);
    EXPECT_EQ(MapManager::nextSearchId(), 2);
    EXPECT_EQ(inCells.stamp, 0);
    EXPECT_EQ(outside.stamp, 0);
    EXPECT_EQ(onlyTile()->stamp, 0);
    EXPECT_EQ(elsewhere.stamp, 0);
    EXPECT_EQ(MapManager::nextSearchId(), 3);
    map.removeObject(inCells);
    map.removeObject(outside);
    other.removeObject(elsewhere);
}

TEST_F(MapManagerTest, RenderSideSeesTheSpriteTableAndAnEmptyTileSet)
{
    // Entry 0 counts even when nothing is loaded, in the tile set as in the sprite table, where it
    // is an unnamed sprite. Real indices therefore start at 1.
    EXPECT_EQ(map.tileCount(), 1);
    BIStream in = map.openTileStream(1);
    EXPECT_FALSE(in.good());
    EXPECT_EQ(map.readTileData(in), nullptr);
    EXPECT_EQ(map.spriteCount(), 1u);
    ASSERT_NE(map.sprite(0), nullptr);
    EXPECT_TRUE(map.sprite(0)->getName().isEmpty());
    EXPECT_EQ(map.sprite(1), nullptr);
}

namespace {

// Serves one sprite file from memory and counts every open.
class CountingDevice : public FileDevice {
public:
    explicit CountingDevice(const String& sprite) : sprite_(sprite) {}
    RefPtr<File> open(const String& path, OpenMode) override
    {
        // Counted before the path is compared, so failed lookups show up as well; the test for
        // repeated searches needs this.
        ++opens;
        if (path.compare(String("sprites/good.spr")) != 0)
            return nullptr;
        return RefPtr<File>::adopt(new StringFile(sprite_));
    }
    int32_t opens = 0;

private:
    String sprite_;
};

String spriteFile()
{
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("good.spr"));
    RefPtr<SpriteAnimation> idle = makeRef<SpriteAnimation>();
    idle->setName(String("idle"));
    idle->resize(1, 1);
    sprite->addAnimation(idle.get());
    sprite->setSequenceFrame(0, 0, 0, WideString("Idle"));
    RefPtr<StringFile> file = RefPtr<StringFile>::adopt(new StringFile(String()));
    BOStream out(file.get(), true);
    // An ASSERT macro cannot be used in a function that returns a value, so a failed write is
    // recorded here and the test goes on.
    EXPECT_TRUE(sprite->write(out));
    return file->text();
}

} // namespace

TEST_F(MapManagerTest, SpriteIndicesLoadOnceAndAMissingSpriteStaysZero)
{
    RefPtr<CountingDevice> device = RefPtr<CountingDevice>::adopt(new CountingDevice(spriteFile()));
    // The file manager outlives this test, so the device must come off again. The checks up to
    // removeDevice are all EXPECTs, which do not return early and skip it.
    fileManager.addDevice(device.get());
    EXPECT_EQ(map.getSpriteIndex(WideString("sprites/missing.spr")), 0);
    // The number is remembered rather than assumed to be 1, since one lookup may try to open more
    // than once. What matters is that the second lookup adds none.
    const int32_t opensAfterMiss = device->opens;
    EXPECT_GE(opensAfterMiss, 1);
    EXPECT_EQ(map.getSpriteIndex(WideString("sprites/missing.spr")), 0);
    EXPECT_EQ(device->opens, opensAfterMiss) << "a missing sprite was looked for again";

    EXPECT_EQ(map.getSpriteIndex(WideString("sprites/good.spr")), 1);
    EXPECT_EQ(map.getSpriteIndex(WideString("sprites/good.spr")), 1);
    // Entry 0 and the good sprite only: the missing name is remembered without taking a place in
    // the table.
    EXPECT_EQ(map.spriteCount(), 2u);
    // The table names the sprite by the path it was asked for, not by the "good.spr" it was built
    // with.
    EXPECT_EQ(map.sprite(1)->getName(), WideString("sprites/good.spr"));
    EXPECT_EQ(map.getSpriteIndex(WideString()), 0);
    fileManager.removeDevice(device.get());

    // A reset forgets the table.
    map.reset();
    EXPECT_EQ(map.spriteCount(), 1u);
}
