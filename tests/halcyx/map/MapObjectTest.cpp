#include <gtest/gtest.h>

#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/RenderInfo.h"

using namespace halcyx;

namespace {

RefPtr<Tile> makeTile(uint8_t sx, uint8_t sy, uint8_t sz, uint16_t flags)
{
    RefPtr<Tile> tile = makeRef<Tile>(sx, sy, sz, Point{10, 20}, Point{40, 60}, uint8_t{0});
    tile->flags = flags;
    return tile;
}

MapObjectCore recordWithBox(const Integer3& minimum, const Integer3& maximum, const Rect& image)
{
    MapObjectCore r;
    r.box = IntegerBox{minimum, maximum};
    r.imageRect = image;
    r.updateScreenBounds();
    return r;
}

} // namespace

// The render entry's pointer back to the record is cleared by the record
// that owns the link, never by a copy of it.
TEST(MapObjectRenderLink, OnlyTheLinkedRecordClearsTheEntry)
{
    MapObjectCore* entry = nullptr;
    auto original = std::make_unique<MapObjectCore>();
    entry = original.get();
    original->setRenderLink(&entry);
    {
        MapObjectCore copy(*original);
        EXPECT_EQ(copy.renderLink, nullptr);
        MapObjectCore assigned;
        assigned = *original;
        EXPECT_EQ(assigned.renderLink, nullptr);
    }
    EXPECT_EQ(entry, original.get()) << "a copy's destruction unlinked the original's entry";
    {
        // Records in a growing vector are copied and the old ones destroyed.
        std::vector<MapObjectCore> records(1, *original);
        records.resize(100);
    }
    EXPECT_EQ(entry, original.get());
    original.reset();
    EXPECT_EQ(entry, nullptr);
}

TEST(MapObjectRenderLink, AnEntryThatMovedOnIsLeftAlone)
{
    MapObjectCore a;
    MapObjectCore b;
    MapObjectCore* entry = &a;
    a.setRenderLink(&entry);
    entry = &b; // the entry now draws another record
    a.clearRenderLink();
    EXPECT_EQ(entry, &b);
    EXPECT_EQ(a.renderLink, nullptr);
}

TEST(MapObjectScreenBounds, FollowTheDefaultProjection)
{
    struct Case {
        Integer3 minimum;
        Integer3 maximum;
        Rect image;
        MapObjectCore::ScreenBounds expected;
    };
    const Case cases[] = {
        // At the origin with no image: a point at depth 0 with the height's near depth.
        {{0, 0, 0}, {0, 4, 0}, {0, 0, 0, 0}, {0, 0, toIntChecked(-4 * 0.8164966f * 8.164966f), 0, 0, 0}},
        // x = 1: 6 right, 3 up; near from (1 + 0 - 1 x 0.816..) x 8.16..
        {{1, 0, 0}, {7, 1, 7}, {-10, -20, 30, 40}, {-4, -23, 1, 36, 37, 114}},
        // Negative x and a height: -(-2 x 3) = 6, -(3 x 3) = -9, -(4 x 7.5) = -30;
        // near (1 - 5 x 0.816..) x 8.16.. = -25.2, far (5 - 4 x 0.816..) x 8.16.. = 14.2.
        {{-2, 4, 3}, {0, 5, 5}, {0, 0, 1, 1}, {-30, -33, -25, -29, -32, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum.x);
        const MapObjectCore r = recordWithBox(c.minimum, c.maximum, c.image);
        EXPECT_EQ(r.screenBounds.left, c.expected.left);
        EXPECT_EQ(r.screenBounds.top, c.expected.top);
        EXPECT_EQ(r.screenBounds.nearDepth, c.expected.nearDepth);
        EXPECT_EQ(r.screenBounds.right, c.expected.right);
        EXPECT_EQ(r.screenBounds.bottom, c.expected.bottom);
        EXPECT_EQ(r.screenBounds.farDepth, c.expected.farDepth);
    }
    // A box far off any map stays defined.
    const MapObjectCore far = recordWithBox({INT32_MAX, INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX, INT32_MAX},
                                            {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    EXPECT_LE(far.screenBounds.left, far.screenBounds.right);
}

TEST(MapObjectTile, InitFromTileMakesAPlacedTile)
{
    const RefPtr<Tile> tile = makeTile(6, 1, 6, 0x0005);
    MapObjectCore r;
    r.kind = MapObjectCore::KindSelected;
    r.stamp = 9;
    r.group = 3;
    r.initFromTile(7, tile.get(), Integer3(8, 2, 16), 4, 5, 0);
    EXPECT_EQ(r.tileIndex, 7);
    EXPECT_EQ(r.kind, MapObjectCore::KindPlacedTile);
    EXPECT_EQ(r.flags, 0x0005);
    EXPECT_EQ(r.stamp, 0);
    EXPECT_EQ(r.group, 0);
    EXPECT_EQ(r.userGroup, 4);
    EXPECT_EQ(r.serial, MapObjectCore::serialCounter());
    EXPECT_EQ(r.box.maximum, Integer3(14, 3, 22));
    EXPECT_EQ(r.imageRect, (Rect{-10, -20, 30, 40}));
    EXPECT_EQ(r.screenBounds.left, recordWithBox(r.box.minimum, r.box.maximum, r.imageRect).screenBounds.left);

    // A given serial is kept; without a tile the box maximum, image and bounds stay.
    MapObjectCore s = r;
    s.initFromTile(9, nullptr, Integer3(100, 0, 100), 0, 0, 42);
    EXPECT_EQ(s.serial, 42);
    EXPECT_EQ(s.flags, 0);
    EXPECT_EQ(s.box.minimum, Integer3(100, 0, 100));
    EXPECT_EQ(s.box.maximum, r.box.maximum);
    EXPECT_EQ(s.imageRect, r.imageRect);
    EXPECT_EQ(s.screenBounds.left, r.screenBounds.left);
    EXPECT_EQ(s.screenBounds.farDepth, r.screenBounds.farDepth);
}

TEST(MapObjectTile, ChangeTileKeepsBits)
{
    struct Case {
        uint16_t before;
        uint16_t tileFlags;
        uint16_t after;
    };
    const Case cases[] = {
        {0x0020, 0x0000, 0x0020},                           // kept when the new tile lacks it
        {0x0000, 0x0020, 0x0020},                           // set by the new tile
        {0x0100, 0x0000, 0x0100},                           // always the old word's
        {0x0000, 0x0100, 0x0000}, {0x0121, 0x0004, 0x0124}, // other bits come from the tile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        MapObjectCore r;
        r.box = IntegerBox{{8, 0, 8}, {9, 9, 9}};
        r.flags = c.before;
        const RefPtr<Tile> tile = makeTile(2, 3, 4, c.tileFlags);
        r.changeTile(tile.get());
        EXPECT_EQ(r.flags, c.after);
        EXPECT_EQ(r.box.minimum, Integer3(8, 0, 8));
        EXPECT_EQ(r.box.maximum, Integer3(10, 3, 12));
    }
    MapObjectCore r;
    r.flags = 0x0123;
    r.changeTile(nullptr);
    EXPECT_EQ(r.flags, 0x0123);
}

TEST(MapObjectSerial, DuplicateTakesANewSerialAndAssignCopiesIt)
{
    const RefPtr<Tile> tile = makeTile(6, 1, 6, 0x0040);
    // The render link outlives the object: the object clears it when it goes.
    MapObjectCore* entry = nullptr;
    MapObjectCore source;
    source.initFromTile(3, tile.get(), Integer3(16, 0, 24), 2, 0, 0);
    source.kind |= MapObjectCore::KindSelected | MapObjectCore::KindIntersects;
    source.stamp = 77;
    source.pvsGroup = 5;
    source.group = 6;
    source.floorGroup = 7;
    source.drawOrder = 8;
    entry = &source;
    source.setRenderLink(&entry);

    MapObjectCore dup;
    dup.duplicate(source);
    EXPECT_NE(dup.serial, source.serial);
    EXPECT_EQ(dup.serial, MapObjectCore::serialCounter());
    EXPECT_EQ(dup.kind, MapObjectCore::KindPlacedTile);
    EXPECT_EQ(dup.renderLink, nullptr);
    EXPECT_EQ(dup.stamp, 0);
    EXPECT_EQ(dup.tileIndex, 3);
    EXPECT_EQ(dup.flags, 0x0040);
    EXPECT_EQ(dup.box.maximum, source.box.maximum);
    EXPECT_EQ(dup.pvsGroup, 5);
    EXPECT_EQ(dup.floorGroup, 7);
    EXPECT_EQ(dup.drawOrder, 8u);
    EXPECT_EQ(dup.screenBounds.top, source.screenBounds.top);
    MapObjectCore again;
    again.duplicate(source);
    EXPECT_NE(again.serial, dup.serial);

    MapObjectCore assigned;
    assigned.pvsGroup = -1;
    assigned.drawOrder = 99;
    assigned.assign(source);
    EXPECT_EQ(assigned.serial, source.serial);
    EXPECT_EQ(assigned.tileIndex, 3);
    EXPECT_EQ(assigned.group, 6);
    EXPECT_EQ(assigned.userGroup, 2);
    EXPECT_EQ(assigned.box.minimum, source.box.minimum);
    EXPECT_EQ(assigned.flags, 0x0040);
    // The rest stays, bounds are not recomputed.
    EXPECT_EQ(assigned.pvsGroup, -1);
    EXPECT_EQ(assigned.drawOrder, 99u);
    EXPECT_EQ(assigned.kind, 0);
    EXPECT_EQ(assigned.screenBounds.farDepth, 0);
    EXPECT_EQ(entry, &source);
}

TEST(MapEntityDefaults, WhiteTintAndOffTheMap)
{
    MapEntity e;
    EXPECT_EQ(e.tint(Vector3(1, 2, 3), 4.0f), ColorVector(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(e.footprint.isZero());
    EXPECT_EQ(e.placement, 0);
    EXPECT_FALSE(e.isPlacedTile());
}
