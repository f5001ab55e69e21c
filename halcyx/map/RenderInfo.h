#pragma once
// The map view's record of one object in view: where it lies in the world
// and on the screen, whether it must be redrawn, its fade, its four corners
// with their lit colours and its overlay. The object's render link points at
// the record's `object` field, which is the record's first member, so the
// record is found from the object.
#include <cstdint>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/render/RenderInfo.h"

namespace halcyx {

class MapObjectCore;
class Tile;

struct RenderInfo {
    // The record an object is linked to, or null when it has none.
    static RenderInfo* of(const MapObjectCore& object);
    // Points the object's render link at the record and the record at the object.
    void link(MapObjectCore& object);
    // Clears the object's link (when it still refers to this record) and forgets the object.
    void unlink();
    // The lit colour of corner i (0..3) as drawn.
    ColorVector& vertexColour(int32_t i);

    MapObjectCore* object = nullptr; // the object drawn; cleared when the object goes
    Vector3 worldMin;                // a tile's box in world units, or an entity's drawn position
    Vector3 worldMax;
    Rect screenRect;     // the object's screen rectangle in view coordinates
    int32_t baseY = 0;   // a tile's minimum y, an entity's height in map units
    int32_t frame = 0;   // the view frame that last listed the object
    bool dirty = false;  // the screen rectangle must be redrawn
    bool culled = false; // not drawn this frame
    float alpha = -1.0f; // the entity's fade, -1 until first set
    bool cornersDirty = false;
    bool horizontal = false; // the corners form a top face
    bool fullBright = false;
    bool ownedByViewer = false;
    bool glow = false; // a selected entity
    Vector3 corners[4];
    uint32_t previousColours[4] = {};
    uint32_t colours[4] = {};   // packed 0xAARRGGBB
    CornerLights vertexColours; // the four corner colours in corner order
    ColorVector overlayColour;
    float overlayStrength = 0.0f;
    Rect lastDirtyRect; // relative to the projection's screen offset
    bool revealed = false;
    Tile* tile = nullptr;    // the tile-table entry of a placed tile
    int32_t orientation = 0; // the tile's orientation value
    bool lit = false;        // lighting computed once
    bool shadowed[4] = {};   // per corner
};

} // namespace halcyx
