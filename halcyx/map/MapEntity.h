#pragma once
// The map part of every entity: a map object with the two operations the
// map view asks of it, its light contribution and its drawing.
#include "halcyx/map/MapObject.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {

class Render;
struct EntityRenderInfo;

class MapEntity : public MapObject {
public:
    // An empty object off the map, placement 0.
    MapEntity() = default;
    // Entities are never copied as map objects: a copy would claim the original's place in the cells.
    MapEntity(const MapEntity&) = delete;
    MapEntity& operator=(const MapEntity&) = delete;
    // Clears the render link (through the record's own destruction).
    virtual ~MapEntity();

    // The colour the object contributes at a point (world units) at a squared
    // distance; white here.
    virtual ColorVector tint(const Vector3& point, float distanceSquared);
    // Draws the object through the render with the record's position,
    // colours and flags; nothing here.
    virtual void fillRenderInfo(Render& render, EntityRenderInfo& info);
};

} // namespace halcyx
