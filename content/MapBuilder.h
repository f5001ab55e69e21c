#pragma once
// Builds small maps in code on the generated tiles (core/tiles): a stone
// ground and a two-storey building with walls, a door, windows, a stair, an
// upper floor and a roof, each storey and the roof a building group of its
// own so that the view pops them. The content generator writes such maps
// with the map writer; a demo mission builds on the same calls.
#include <cstdint>

#include "halcyx/math/Integer3.h"

namespace halcyx {
class MapManager;
}

namespace kyvcontent {

class MapBuilder {
public:
    // Storey height of the generated walls (map units) and the edge of a floor tile.
    static constexpr int32_t WallHeight = 12;
    static constexpr int32_t FloorTile = 6;

    // Builds into the map; the tile files are read through the file manager.
    explicit MapBuilder(halcyx::MapManager& map) : map_(map) {}

    // A new empty map over the ground rectangle (map units, full height; the
    // map reader moves a map's corner to the origin), its
    // camera bounds on the same rectangle, the default group alone; false when refused.
    bool startMap(int32_t minX, int32_t minZ, int32_t maxX, int32_t maxZ);
    // Covers the ground rectangle with stone floor tiles at height 0 (group 0); false when a tile is missing.
    bool ground(int32_t minX, int32_t minZ, int32_t maxX, int32_t maxZ);
    // Builds a house of tilesX x tilesZ floor tiles with its lower corner on
    // the ground at (x, z): ground storey, upper storey and roof in three
    // groups, each the child of the one below; false when a tile is missing.
    bool building(int32_t x, int32_t z, int32_t tilesX, int32_t tilesZ);
    // Builds a hall of tilesX x tilesZ floor tiles with its lower corner on the ground at (x, z): one storey two
    // walls high, so that a unit of any height walks in under its roof, the door gap through both rows of the
    // front wall; the storey (floor and lower row of wall), the upper row of wall and the roof in three groups, each
    // the child of the one below; false when a tile is missing.
    bool hall(int32_t x, int32_t z, int32_t tilesX, int32_t tilesZ);
    // Places one tile of a file ("tiles/...") with its box minimum at a
    // position, in a building group; false when the tile cannot be read or lies off the map.
    bool place(const char* tileFile, const halcyx::Integer3& position, int16_t group);
    // Appends a building group named "g<index>", the child of a parent (0: none); its index.
    int16_t addGroup(int16_t parent);

    // Where the scene of the house starts along x on the map of two regions (map units); 0 on the map of one.
    static int32_t sceneX(bool twoRegions);
    // The map of one region: a 96 x 96 ground with a 4 x 3 house, posts and cover.
    static bool buildOneRegion(halcyx::MapManager& map);
    // The map of two regions side by side, 304 x 96: the same scene with the
    // house standing across the regions' border at x = 256.
    static bool buildTwoRegions(halcyx::MapManager& map);

private:
    // The ring of walls of one storey standing at height y; the front (minimum z) wall
    // has a door gap when asked, and one window front and back.
    bool walls(int32_t x, int32_t y, int32_t z, int32_t tilesX, int32_t tilesZ, bool door, int16_t group);
    // The common scene with the ground's lower corner at (x, z).
    static bool buildScene(halcyx::MapManager& map, int32_t x, int32_t z);

    halcyx::MapManager& map_;
};

} // namespace kyvcontent
