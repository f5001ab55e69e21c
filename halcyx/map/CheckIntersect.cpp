#include "halcyx/map/CheckIntersect.h"

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

void CheckIntersect::visit(MapObjectCore& object)
{
    if (!commonTest(object, true))
        return;
    ++count;
    if (subject)
        subject->kind |= MapObjectCore::KindIntersects;
    object.kind |= MapObjectCore::KindIntersects;
}

} // namespace halcyx
