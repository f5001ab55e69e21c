/*
 * Collects objects passing the common test; earlier results stay, since nothing here clears them.
 */
#include "halcyx/map/ListCollision.h"

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

void ListCollision::visit(MapObjectCore& object)
{
    if (skipTiles && object.isPlacedTile())
        return;
    if (commonTest(object, true))
        results.push_back(&object);
}

} // namespace halcyx
