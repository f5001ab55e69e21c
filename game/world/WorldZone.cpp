#include "game/world/WorldZone.h"

#include "game/entity/Entity.h"

namespace kyv {

namespace {

constexpr float kWorldUnitsPerMapUnit = 0.25f;

} // namespace

bool WorldZone::isAnywhere() const
{
    return name.compare(halcyx::WideString("Anywhere")) == 0;
}

bool WorldZone::containsPosition(const halcyx::Vector3& p) const
{
    const bool within = minimum.x <= p.x && p.x < maximum.x && minimum.y <= p.y && p.y < maximum.y &&
        minimum.z <= p.z && p.z < maximum.z;
    return inside ? within : !within;
}

bool WorldZone::containsEntity(EntityHandle entity) const
{
    const halcyx::IntegerBox& box = entity.get()->box;
    const halcyx::Vector3 lo(static_cast<float>(box.minimum.x) * kWorldUnitsPerMapUnit,
                             static_cast<float>(box.minimum.y) * kWorldUnitsPerMapUnit,
                             static_cast<float>(box.minimum.z) * kWorldUnitsPerMapUnit);
    const halcyx::Vector3 hi(static_cast<float>(box.maximum.x) * kWorldUnitsPerMapUnit,
                             static_cast<float>(box.maximum.y) * kWorldUnitsPerMapUnit,
                             static_cast<float>(box.maximum.z) * kWorldUnitsPerMapUnit);
    const bool overlaps = hi.x > minimum.x && lo.x < maximum.x && hi.y > minimum.y && lo.y < maximum.y &&
        hi.z > minimum.z && lo.z < maximum.z;
    return inside ? overlaps : !overlaps;
}

} // namespace kyv
