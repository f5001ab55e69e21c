#pragma once
// The map part of every entity: a map object with the drawing flags and
// stamp the map view keeps on it, and the operations the map view asks of
// it: its drawn position, owner, visibility to the viewer, light
// contribution, hit test and drawing.
#include <cstdint>
#include <vector>

#include "halcyx/map/MapObject.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {

class Render;
struct EntityRenderInfo;

class MapEntity : public MapObject {
public:
    // Bits of `drawingFlags`.
    static constexpr uint8_t DrawingFullBright = 0x01;      // drawn at full brightness
    static constexpr uint8_t DrawingHasSprite = 0x02;       // drawn again in the view's second pass
    static constexpr uint8_t DrawingHiddenUntilSeen = 0x04; // not shown before it is fully seen
    static constexpr uint8_t DrawingSeen = 0x08;
    static constexpr uint8_t DrawingShown = 0x10;      // drawn this frame
    static constexpr uint8_t DrawingSensedOnly = 0x20; // known only by sensing
    static constexpr uint8_t DrawingSelected = 0x40;   // lit brighter
    // Answers of visibilityTo.
    static constexpr int32_t NotSeen = 0;
    static constexpr int32_t Seen = 1;
    static constexpr int32_t Sensed = 2;

    // An empty object off the map, placement 0, drawing flags 0.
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
    // Where the object is drawn, world units (position plus drawing offset);
    // here the box minimum.
    virtual Vector3 drawnPosition() const;
    // The owning player's record (opaque to the map), or null (here).
    virtual const void* owningPlayer() const;
    // Whether the viewer sees the object, given the vision list: NotSeen,
    // Seen or Sensed; Seen here.
    virtual int32_t visibilityTo(const void* viewer, const std::vector<MapEntity*>& vision);
    // The coverage (0..1) of the drawn picture at a point relative to its
    // screen rectangle's top left; 0 here.
    virtual float pickCoverage(Render& render, const Point& point);
    // True when the picture or place changed in the world's current frame; false here.
    virtual bool redrawnThisFrame() const;

    // As a light of the view's light lists: where it shines from, world
    // units (here the drawn position).
    virtual Vector3 lightPosition() const;
    // The square of its reach in world units; it lights points at most this far (0 here).
    virtual float lightRangeSquared() const;
    // Its overlay at a point at a squared distance: true with a colour and a
    // weight when it adds one (false here).
    virtual bool overlayContribution(const Vector3& point, float distanceSquared, ColorVector& colour, float& weight);

    uint8_t drawingFlags = 0; // Drawing bits, read and written by the map view
    int32_t viewStamp = 0;    // the stamp of the view update that last listed the object
    // When the map last listed the object (MapManager::moveObject): its cells list the objects in the order of
    // this count, so a search that meets several at once meets the one listed earlier first.
    uint64_t listedOrder = 0;
};

} // namespace halcyx
