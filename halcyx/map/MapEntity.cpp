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

} // namespace halcyx
