/*
 * Reads the axis from the entity passed in, not from this object.
 */
#include "game/entity/EntityBrainOperations.h"

#include "game/entity/Entity.h"

namespace kyv {

halcyx::Vector3 EntityBrainOperations::controllerReserved16(EntityHandle entity)
{
    return entity.get()->orientation.row(2);
}

} // namespace kyv
