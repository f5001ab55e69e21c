/*
 * Filters on kind and flags before the common test; a zero mask finds nothing.
 */
#include "halcyx/map/FlagSearch.h"

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

void FlagSearch::visit(MapObjectCore& object)
{
    if (!object.isPlacedTile() || (object.flags & mask) == 0)
        return;
    if (commonTest(object, true))
        results.push_back(&object);
}

} // namespace halcyx
