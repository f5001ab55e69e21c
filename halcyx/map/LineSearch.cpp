#include "halcyx/map/LineSearch.h"

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

void LineSearch::visit(MapObjectCore& object)
{
    if (!commonTest(object, true))
        return;
    // An entity the line passes through is only stamped.
    if (anyKind || object.isPlacedTile()) {
        result = &object;
        done = 1;
    }
}

} // namespace halcyx
