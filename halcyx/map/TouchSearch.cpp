/*
 * Keeps the first object that passes the kind filter and then the inherited touch test.
 */
#include "halcyx/map/TouchSearch.h"

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

void TouchSearch::visit(MapObjectCore& object)
{
    if (!anyKind && !object.isPlacedTile())
        return;
    if (!commonTest(object, !fullHeight))
        return;
    result = &object;
    done = 1;
}

} // namespace halcyx
