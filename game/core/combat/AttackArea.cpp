/*
 * Finds the entities an attack shape can reach by turning the shape into a sphere and searching
 * the map for what lies in it. collectAttackArea picks centre and radius and runs the search;
 * attackCandidates calls it and sorts the answer by distance from the attacker. The attack code
 * then deals out its rounds in that order.
 */
#include "game/core/combat/AttackArea.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/core/combat/CombatWorld.h"
#include "game/entity/Entity.h"
#include "game/entity/MapObjectEntity.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// A world point in map units (x 4, truncated toward zero).
Integer3 areaMapPoint(const Vector3& point)
{
    auto q = [](float v) { return halcyx::toIntChecked(static_cast<double>(v) * 4.0); };
    return Integer3(q(point.x), q(point.y), q(point.z));
}

double areaSquaredDistance(const Vector3& a, const Vector3& b)
{
    // Widened to double before subtracting. The root is not needed, as squared distances sort the
    // same way.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

std::vector<EntityHandle> collectAttackArea(Entity& attacker, Entity& weapon, const Vector3& point,
                                            const WideString& shape)
{
    std::vector<EntityHandle> found;
    World* world = CombatWorld::world();
    if (world == nullptr)
        return found;
    Vector3 centre;
    float radius = 0.0f;
    if (shape == WideString("Radius")) {
        centre = point;
        radius = weapon.getBlastRadius();
    } else if (shape == WideString("Radial")) {
        centre = attacker.position;
        radius = weapon.getRange(attacker.handle()) + 3.0f;
    } else {
        radius = weapon.getRange(attacker.handle()) + 3.0f;
        // The sphere's edge touches the attacker: with range 5 and an aim along z, radius and
        // offset are both 8, so it covers 0 to 16 ahead.
        centre = attacker.position + (point - attacker.position).normalized() * radius;
    }
    Integer3 high = areaMapPoint(Vector3(centre.x + radius, centre.y + radius, centre.z + radius));
    // Truncation drops the fraction of a positive corner, 10.4 becoming 10; the extra unit keeps
    // that last part inside the box.
    high = Integer3(high.x + 1, high.y + 1, high.z + 1);
    halcyx::SphereSearch search(areaMapPoint(Vector3(centre.x - radius, centre.y - radius, centre.z - radius)), high,
                                nullptr);
    search.centre = centre;
    search.radius = radius;
    world->map().runSearch(search);
    found.reserve(search.results.size());
    for (halcyx::MapObjectCore* object : search.results)
        found.push_back(entityOfMapObject(*object).handle());
    return found;
}

std::vector<EntityHandle> attackCandidates(Entity& attacker, Entity& weapon, const Vector3& point,
                                           const WideString& shape)
{
    // The sphere search never collects placed tiles, the map's blocking objects; what it returns are entities.
    std::vector<EntityHandle> area = collectAttackArea(attacker, weapon, point, shape);
    std::vector<std::pair<double, EntityHandle>> keyed;
    keyed.reserve(area.size());
    for (EntityHandle handle : area)
        keyed.emplace_back(areaSquaredDistance(handle.get()->position, attacker.position), handle);
    // std::sort does not keep equal elements in order, so the index settles ties and fixes the
    // result.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.index() < b.second.index();
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        area[i] = keyed[i].second;
    return area;
}

} // namespace kyv
