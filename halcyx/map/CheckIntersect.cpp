/*
 * Tallies overlaps during a map walk and marks both sides of each.
 */
#include "halcyx/map/CheckIntersect.h"

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

void CheckIntersect::visit(MapObjectCore& object)
{
    constexpr uint8_t waiting = MapObjectCore::KindPlacedTile | MapObjectCore::KindSelected;
    // Leaving before commonTest keeps the old stamp, so the tile still reads as unplaced in later
    // checks.
    if (moveStart != 0 && (object.kind & waiting) == waiting && static_cast<uint32_t>(object.stamp) < moveStart)
        return;
    if (!commonTest(object, true))
        return;
    ++count;
    // The inherited constructors leave subject null; overlaps are still counted and marked.
    if (subject)
        subject->kind |= MapObjectCore::KindIntersects;
    object.kind |= MapObjectCore::KindIntersects;
}

} // namespace halcyx
