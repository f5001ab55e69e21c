#pragma once
// Lists every entity whose position lies within a radius of a point. The
// box only chooses the cells walked: the caller sets it to hold the whole
// sphere (centre minus and plus the radius, times 4). Filters and the window
// rule do not apply; placed tiles are never found.
#include <vector>

#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {

class SphereSearch : public MapSearch {
public:
    // Where an entity stands, in world units, given its map part.
    using PositionReader = Vector3 (*)(const MapObjectCore& entity);

    using MapSearch::MapSearch;

    // Stamps the object, then appends it when it is an entity whose position
    // lies at most `radius` from `centre`.
    void visit(MapObjectCore& object) override;
    // Orders the results by their distance from the point, nearest first
    // (equal distances keep their walk order).
    void sortByDistance(const Vector3& point);

    // Installs the reader of entity positions (the entity layer owns them);
    // null restores the default: the centre of the box's floor, in world units.
    static void setPositionReader(PositionReader reader);
    // The position of an entity through the installed reader.
    static Vector3 positionOf(const MapObjectCore& entity);

    std::vector<MapObjectCore*> results; // the entities found, in walk order
    Vector3 centre;                      // the sphere's centre (world units)
    float radius = 0.0f;                 // the sphere's radius (world units), inclusive
};

} // namespace halcyx
