#pragma once
// The minimap's terrain pass: a map search that fills the ground footprint of
// every tile in the box onto an image, coloured by the tile's kind. Floors
// stay clear unless they are exit grids while the map shows exit grids.
#include <cstdint>

#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Point.h"

namespace halcyx {
class Image;
class IsoProjection;
class MapManager;
} // namespace halcyx

namespace kyv {

class BuildMiniMapTiles : public halcyx::MapSearch {
public:
    // The colour of a tile of the kind (0 wall, 1 floor, 2 object, 3 stair, 4 roof); false when it is not drawn.
    static bool tileColour(uint8_t type, bool activeExitGrid, halcyx::Color32& colour);

    // A search over the box that draws onto the target at scale, offset by the centre, through the projection.
    BuildMiniMapTiles(const halcyx::Integer3& cornerA, const halcyx::Integer3& cornerB, halcyx::MapManager& map,
                      halcyx::Image& target, float scale, const halcyx::Point& centre,
                      const halcyx::IsoProjection& projection);

    // Draws the footprint of a tile that passes the box test (windows with their lower 5/12).
    void visit(halcyx::MapObjectCore& object) override;

    // The number of footprints drawn.
    int32_t drawn() const { return drawn_; }

private:
    halcyx::MapManager& map_;
    halcyx::Image& target_;
    float scale_ = 1.0f;
    halcyx::Point centre_;
    const halcyx::IsoProjection& projection_;
    int32_t drawn_ = 0;
};

} // namespace kyv
