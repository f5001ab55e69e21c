/*
 * Aims an entity along the unit direction to a point, then calls updateFacing; a zero direction
 * leaves the entity unchanged.
 */
#include "game/entity/EntityFacing.h"

#include "game/entity/Entity.h"

namespace kyv {

void turnEntityToward(Entity& entity, const halcyx::Vector3& point)
{
    const halcyx::Vector3 direction = (point - entity.position).normalized();
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f)
        return;
    entity.orientation.setDirection(direction);
    entity.updateFacing();
}

} // namespace kyv
