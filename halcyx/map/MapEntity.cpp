/*
 * Supplies neutral answers for entities that override nothing: seen, white, no owner, no light
 * reach, no picture to hit. Only the position is computed, and lightPosition goes through it.
 */
#include "halcyx/map/MapEntity.h"

namespace halcyx {

MapEntity::~MapEntity() = default;

ColorVector MapEntity::tint(const Vector3& /*point*/, float /*distanceSquared*/)
{
    return ColorVector(1.0f, 1.0f, 1.0f);
}

void MapEntity::fillRenderInfo(Render& /*render*/, EntityRenderInfo& /*info*/)
{
}

Vector3 MapEntity::drawnPosition() const
{
    // Four map units make one world unit: a box minimum of 10 gives 2.5.
    return Vector3(static_cast<float>(box.minimum.x) * 0.25f, static_cast<float>(box.minimum.y) * 0.25f,
                   static_cast<float>(box.minimum.z) * 0.25f);
}

const void* MapEntity::owningPlayer() const
{
    return nullptr;
}

int32_t MapEntity::visibilityTo(const void* /*viewer*/, const std::vector<MapEntity*>& /*vision*/)
{
    return Seen;
}

float MapEntity::pickCoverage(Render& /*render*/, const Point& /*point*/)
{
    return 0.0f;
}

bool MapEntity::redrawnThisFrame() const
{
    return false;
}

Vector3 MapEntity::lightPosition() const
{
    // A virtual call, so a subclass that overrides drawnPosition moves its light too.
    return drawnPosition();
}

float MapEntity::lightRangeSquared() const
{
    return 0.0f;
}

bool MapEntity::overlayContribution(const Vector3& /*point*/, float /*distanceSquared*/, ColorVector& /*colour*/,
                                    float& /*weight*/)
{
    return false;
}

} // namespace halcyx
