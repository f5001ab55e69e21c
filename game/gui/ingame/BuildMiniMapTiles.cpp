/*
 * Draws one filled polygon on the target image for each placed tile that the map search hands to
 * visit. An object must first pass the inherited common test, then its tile is looked up, and
 * loaded if needed, to learn its kind. tileColour turns the kind into a colour or drops the tile,
 * and the corners of the object's box go through the projection to image points. The map, image
 * and projection are held by reference, so they must outlive the search.
 */
#include "game/gui/ingame/BuildMiniMapTiles.h"

#include <array>

#include "halcyx/image/ImageDraw.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/IsoProjection.h"

namespace kyv {

namespace {

// Kinds 2 and 4 have no constant here; they share the last branch of tileColour.
constexpr uint8_t kTilekindFloor = 1;
constexpr uint8_t kTilekindWall = 0;
constexpr uint8_t kTilekindStair = 3;

} // namespace

bool BuildMiniMapTiles::tileColour(uint8_t type, bool activeExitGrid, halcyx::Color32& colour)
{
    // This test comes before the kind, because a floor would otherwise be dropped even when it is
    // an exit grid.
    if (activeExitGrid) {
        colour = halcyx::Color32::rgb(45, 45, 45, 255);
        return true;
    }
    // The colour is left unwritten here, so a caller must not use it after false.
    if (type == kTilekindFloor)
        return false;
    if (type == kTilekindWall)
        colour = halcyx::Color32::rgb(0, 255, 0, 255);
    else if (type == kTilekindStair)
        colour = halcyx::Color32::rgb(255, 255, 0, 255);
    else
        colour = halcyx::Color32::rgb(0, 100, 0, 255);
    return true;
}

BuildMiniMapTiles::BuildMiniMapTiles(const halcyx::Integer3& cornerA, const halcyx::Integer3& cornerB,
                                     halcyx::MapManager& map, halcyx::Image& target, float scale,
                                     const halcyx::Point& centre, const halcyx::IsoProjection& projection)
    : MapSearch(cornerA, cornerB, nullptr), map_(map), target_(target), scale_(scale), centre_(centre),
      projection_(projection)
{
}

void BuildMiniMapTiles::visit(halcyx::MapObjectCore& object)
{
    // Ethereal objects, objects met before, the window rule and the strict box test.
    if (!commonTest(object, true))
        return;
    if (!object.isPlacedTile())
        return;
    const bool exitGrid = (object.flags & halcyx::MapObjectCore::FlagExitGrid) != 0 && map_.showExitGrids;
    halcyx::Tile* tile = map_.tile(object.tileIndex);
    // A tile not yet in memory is loaded on demand; index 0 and indices past the tile set are
    // never asked for.
    if (tile == nullptr && object.tileIndex != 0 && object.tileIndex < map_.tileSetSize()) {
        map_.loadTile(object.tileIndex);
        tile = map_.tile(object.tileIndex);
    }
    // A tile that is still missing counts as a wall and is drawn bright green.
    const uint8_t type = tile != nullptr ? tile->type : kTilekindWall;
    halcyx::Color32 colour;
    if (!tileColour(type, exitGrid, colour))
        return;
    const halcyx::IntegerBox& b = object.box;
    // Height 0 flattens the box to the ground. The corners run round the edge in order, so the
    // outline does not cross itself.
    const std::array<halcyx::Integer3, 4> corners = {
        halcyx::Integer3(b.minimum.x, 0, b.minimum.z), halcyx::Integer3(b.minimum.x, 0, b.maximum.z),
        halcyx::Integer3(b.maximum.x, 0, b.maximum.z), halcyx::Integer3(b.maximum.x, 0, b.minimum.z)};
    std::array<halcyx::Point, 4> points;
    for (size_t i = 0; i < corners.size(); ++i) {
        const halcyx::Vector3 p = projection_.projectFloatUnscaled(halcyx::Vector3(
            static_cast<float>(corners[i].x), static_cast<float>(corners[i].y), static_cast<float>(corners[i].z)));
        // The centre is added after scaling, so it is an offset in image pixels and not in map
        // units.
        points[i] = halcyx::Point{halcyx::toIntChecked(p.x * scale_ + 0.5f) + centre_.x,
                                  halcyx::toIntChecked(p.y * scale_ + 0.5f) + centre_.y};
    }
    halcyx::fillPolygon(target_, points, colour, nullptr);
    ++drawn_;
}

} // namespace kyv
