/*
 * Sorts each object that passes commonTest into one that raises count or one that sets done.
 */
#include "game/search/BlockSearch.h"

#include "game/entity/MapObjectEntity.h"
#include "halcyx/map/MapObjectCore.h"

namespace kyv {

void BlockSearch::visit(halcyx::MapObjectCore& object)
{
    if (!commonTest(object, true))
        return;
    // Comes before the tile check, so a cover tile counts instead of blocking.
    if (object.flags & FlagCover) {
        ++count;
        return;
    }
    if (object.isPlacedTile()) {
        done = 1;
        return;
    }
    Entity& entity = entityOfMapObject(object);
    if (entity.isActor() || entity.isVehicle())
        ++count;
    else
        done = 1;
}

} // namespace kyv
