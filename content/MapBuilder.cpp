#include "content/MapBuilder.h"

#include <string>

#include "halcyx/map/MapGroup.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/map/Tile.h"
#include "halcyx/string/String.h"

using namespace halcyx;

namespace kyvcontent {

namespace {

// The ground of the generated maps: 16 x 16 floor tiles.
constexpr int32_t GroundSize = 96;
// The house: 4 x 3 floor tiles, 36 map units in from the ground's corner.
constexpr int32_t HouseTilesX = 4;
constexpr int32_t HouseTilesZ = 3;
constexpr int32_t HouseInset = 36;

} // namespace

bool MapBuilder::startMap(int32_t minX, int32_t minZ, int32_t maxX, int32_t maxZ)
{
    map_.buildGrid(IntegerBox{{minX, 0, minZ}, {maxX, 256, maxZ}});
    const IntegerBox& b = map_.bounds();
    if (b.minimum.x != minX || b.minimum.z != minZ || b.maximum.x != maxX || b.maximum.z != maxZ)
        return false;
    map_.setCameraBounds(IntegerBox{{minX, 0, minZ}, {maxX, 0, maxZ}});
    map_.groups.clear();
    map_.groups.emplace_back();
    map_.groups[0].name = WideString("Defualt Group");
    return true;
}

int16_t MapBuilder::addGroup(int16_t parent)
{
    const auto index = static_cast<int16_t>(map_.groups.size());
    MapGroup group;
    group.name = WideString::fromUtf8(("g" + std::to_string(index)).c_str());
    map_.groups.push_back(group);
    if (parent > 0)
        map_.groups[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

bool MapBuilder::place(const char* tileFile, const Integer3& position, int16_t group)
{
    uint16_t index = map_.findTileName(String(tileFile));
    if (index == 0)
        index = map_.addTileName(String(tileFile));
    const Tile* tile = map_.tile(index);
    if (tile == nullptr || !(map_.getTileName(index) == String(tileFile)))
        return false; // missing: the set took a stand-in
    MapObjectCore record;
    record.tileIndex = index;
    record.flags = tile->flags;
    record.box.minimum = position;
    // Placed selected, so that the group goes to this tile alone.
    map_.clearSelection();
    map_.placeTile(record, Integer3(), true);
    if (map_.countSelected() != 1)
        return false;
    map_.setSelectedGroup(group, true);
    map_.clearSelection();
    return true;
}

bool MapBuilder::ground(int32_t minX, int32_t minZ, int32_t maxX, int32_t maxZ)
{
    for (int32_t x = minX; x + FloorTile <= maxX; x += FloorTile)
        for (int32_t z = minZ; z + FloorTile <= maxZ; z += FloorTile)
            if (!place("tiles/floor_stone.til", Integer3(x, 0, z), 0))
                return false;
    return true;
}

bool MapBuilder::walls(int32_t x, int32_t y, int32_t z, int32_t tilesX, int32_t tilesZ, bool door, int16_t group)
{
    const int32_t width = tilesX * FloorTile;
    const int32_t depth = tilesZ * FloorTile;
    bool ok = true;
    for (int32_t i = 0; i < tilesX && ok; ++i) {
        const int32_t wx = x + i * FloorTile;
        if (!(door && i == 1))
            ok = place(i == tilesX - 2 ? "tiles/window_z.til" : "tiles/wall_z.til", Integer3(wx, y, z), group);
        ok = ok && place(i == 1 ? "tiles/window_z.til" : "tiles/wall_z.til", Integer3(wx, y, z + depth - 1), group);
    }
    for (int32_t j = 0; j < tilesZ && ok; ++j) {
        const int32_t wz = z + j * FloorTile;
        ok = place("tiles/wall_x.til", Integer3(x, y, wz), group) &&
            place("tiles/wall_x.til", Integer3(x + width - 1, y, wz), group);
    }
    return ok;
}

bool MapBuilder::building(int32_t x, int32_t z, int32_t tilesX, int32_t tilesZ)
{
    const int16_t groundStorey = addGroup(0);
    const int16_t upperStorey = addGroup(groundStorey);
    const int16_t roof = addGroup(upperStorey);
    const int32_t width = tilesX * FloorTile;
    const int32_t depth = tilesZ * FloorTile;
    // Floors are 1 high: the ground storey stands on height 1, the upper floor
    // lies on the walls at 1 + WallHeight, its walls on that floor, the roof on top.
    const int32_t upperFloor = 1 + WallHeight;
    const int32_t roofHeight = upperFloor + 1 + WallHeight;
    bool ok = true;
    for (int32_t i = 0; i < tilesX && ok; ++i) {
        for (int32_t j = 0; j < tilesZ && ok; ++j) {
            const int32_t fx = x + i * FloorTile;
            const int32_t fz = z + j * FloorTile;
            ok = place("tiles/floor_wood.til", Integer3(fx, 0, fz), groundStorey) &&
                place("tiles/floor_wood.til", Integer3(fx, upperFloor, fz), upperStorey) &&
                place("tiles/roof.til", Integer3(fx, roofHeight, fz), roof);
        }
    }
    ok = ok && walls(x, 1, z, tilesX, tilesZ, true, groundStorey) &&
        walls(x, upperFloor + 1, z, tilesX, tilesZ, false, upperStorey);
    // A stair in the far inner corner.
    return ok &&
        place("tiles/stair.til", Integer3(x + width - 1 - FloorTile, 1, z + depth - 1 - FloorTile), groundStorey);
}

bool MapBuilder::hall(int32_t x, int32_t z, int32_t tilesX, int32_t tilesZ)
{
    // The upper row of wall is a group of its own between the storey and the roof: the view takes it away with
    // the roof when it stands between the camera and a unit inside, and keeps the floor he stands on drawn.
    const int16_t storey = addGroup(0);
    const int16_t upperWalls = addGroup(storey);
    const int16_t roof = addGroup(upperWalls);
    const int32_t roofHeight = 1 + 2 * WallHeight;
    bool ok = true;
    for (int32_t i = 0; i < tilesX && ok; ++i) {
        for (int32_t j = 0; j < tilesZ && ok; ++j) {
            const int32_t fx = x + i * FloorTile;
            const int32_t fz = z + j * FloorTile;
            ok = place("tiles/floor_wood.til", Integer3(fx, 0, fz), storey) &&
                place("tiles/roof.til", Integer3(fx, roofHeight, fz), roof);
        }
    }
    return ok && walls(x, 1, z, tilesX, tilesZ, true, storey) &&
        walls(x, 1 + WallHeight, z, tilesX, tilesZ, true, upperWalls);
}

bool MapBuilder::buildScene(MapManager& map, int32_t x, int32_t z)
{
    MapBuilder b(map);
    const int32_t hx = x + HouseInset;
    const int32_t hz = z + HouseInset;
    const int32_t hw = HouseTilesX * FloorTile;
    const int32_t hd = HouseTilesZ * FloorTile;
    const int32_t end = GroundSize;
    // The ground around the house, in four strips.
    bool ok = b.ground(x, z, x + end, hz) && b.ground(x, hz + hd, x + end, z + end) && b.ground(x, hz, hx, hz + hd) &&
        b.ground(hx + hw, hz, x + end, hz + hd) && b.building(hx, hz, HouseTilesX, HouseTilesZ);
    // Posts and a low cover in front of the door, for their shadows.
    ok = ok && b.place("tiles/post.til", Integer3(hx - 6, 1, hz - 9), 0) &&
        b.place("tiles/post.til", Integer3(hx + hw + 4, 1, hz - 9), 0) &&
        b.place("tiles/cover.til", Integer3(hx + 6, 1, hz - 12), 0);
    return ok;
}

bool MapBuilder::buildOneRegion(MapManager& map)
{
    return MapBuilder(map).startMap(0, 0, GroundSize, GroundSize) && buildScene(map, 0, 0);
}

int32_t MapBuilder::sceneX(bool twoRegions)
{
    // The house's middle on the border: x from 244 to 268.
    return twoRegions ? MapRegion::Size - HouseInset - HouseTilesX * FloorTile / 2 : 0;
}

bool MapBuilder::buildTwoRegions(MapManager& map)
{
    // The map reader puts a map's corner at the origin, so the map starts at 0 with more ground.
    const int32_t x = sceneX(true);
    MapBuilder b(map);
    return b.startMap(0, 0, x + GroundSize, GroundSize) && b.ground(0, 0, x, GroundSize) && buildScene(map, x, 0);
}

} // namespace kyvcontent
