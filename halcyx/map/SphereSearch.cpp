#include "halcyx/map/SphereSearch.h"

#include <algorithm>
#include <utility>

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

namespace {

// An entity's box is its position (scaled to map units) moved by minus half
// its extent on the ground: the centre of the box's floor is where it stands.
Vector3 boxFloorCentre(const MapObjectCore& entity)
{
    const IntegerBox& b = entity.box;
    const double x = (static_cast<double>(b.minimum.x) + b.maximum.x) * 0.5;
    const double z = (static_cast<double>(b.minimum.z) + b.maximum.z) * 0.5;
    return Vector3(static_cast<float>(x * 0.25), static_cast<float>(b.minimum.y * 0.25), static_cast<float>(z * 0.25));
}

SphereSearch::PositionReader positionReader = &boxFloorCentre;

// The squared distance, in double precision. Compared with the squared
// radius (exact in double for a float radius), it needs no square root.
double squaredDistance(const Vector3& a, const Vector3& b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

void SphereSearch::setPositionReader(PositionReader reader)
{
    positionReader = reader ? reader : &boxFloorCentre;
}

Vector3 SphereSearch::positionOf(const MapObjectCore& entity)
{
    return positionReader(entity);
}

void SphereSearch::visit(MapObjectCore& object)
{
    // The stamp comes first: placed tiles are stamped too.
    if (object.stamp == searchId)
        return;
    object.stamp = searchId;
    if (object.isPlacedTile())
        return;
    const double r = radius;
    if (r >= 0.0 && squaredDistance(centre, positionOf(object)) <= r * r)
        results.push_back(&object);
}

void SphereSearch::sortByDistance(const Vector3& point)
{
    std::vector<std::pair<double, MapObjectCore*>> keyed;
    keyed.reserve(results.size());
    for (MapObjectCore* object : results)
        keyed.emplace_back(squaredDistance(point, positionOf(*object)), object);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        results[i] = keyed[i].second;
}

} // namespace halcyx
