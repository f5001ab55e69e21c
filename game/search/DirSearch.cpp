/*
 * Keeps one record per neighbour in step with the bit masks of NeighbourMoves. Both visits pass
 * the object through occupy and hand the bits it returns to record, which fills in the matching
 * records. finish then copies the reachable bits into them, so reachable stays 0 until it has run.
 */
#include "game/search/DirSearch.h"

#include <array>
#include <bit>
#include <utility>

#include "halcyx/map/MapObjectCore.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::MapObjectCore;

namespace {

// The neighbours around a box, each made once: the box moved by the
// displacement of the neighbour's index, nothing found yet.
template <size_t... I>
std::array<DirSearch::Neighbour, sizeof...(I)> neighboursAround(const IntegerBox& box, std::index_sequence<I...>)
{
    auto moved = [&box](const Integer3& d) {
        return IntegerBox{Integer3(box.minimum.x + d.x, box.minimum.y + d.y, box.minimum.z + d.z),
                          Integer3(box.maximum.x + d.x, box.maximum.y + d.y, box.maximum.z + d.z)};
    };
    return {DirSearch::Neighbour{moved(DirSearch::displacement(static_cast<int>(I)))}...};
}

} // namespace

DirSearch::DirSearch(const IntegerBox& subjectBox_, MapObjectCore* subject, uint8_t ignoreEntities_,
                     uint8_t allowClimb_, uint8_t doorsPassable_)
    : NeighbourMoves(subjectBox_, subject, ignoreEntities_, allowClimb_, doorsPassable_),
      neighbours(neighboursAround(subjectBox_, std::make_index_sequence<NeighbourCount>()))
{
}

void DirSearch::visit(MapObjectCore& object)
{
    if (!meets(object.box) || !admit(object))
        return;
    bool solid = false;
    const uint64_t fresh = occupy(object, object.box, object.flags, object.isPlacedTile(), solid);
    record(object, fresh, solid);
}

void DirSearch::visitCopy(const halcyx::MapBoxCache::Entry& entry)
{
    if (!admitCopy(entry))
        return;
    bool solid = false;
    const uint64_t fresh =
        occupy(*entry.object, entry.box, entry.flags, (entry.kind & MapObjectCore::KindPlacedTile) != 0, solid);
    record(*entry.object, fresh, solid);
}

void DirSearch::record(MapObjectCore& object, uint64_t fresh, bool solid)
{
    // Fresh bits were unoccupied before this object, so a later one never overwrites the record of
    // the first. Each pass clears the lowest set bit: 0b1010 visits 1, then 3.
    for (uint64_t bits = fresh; bits != 0; bits &= bits - 1) {
        Neighbour& n = neighbours[static_cast<size_t>(std::countr_zero(bits))];
        n.occupied = 1;
        n.object = &object;
        n.solid = solid ? 1 : 0;
    }
}

void DirSearch::finish()
{
    // The base call fills the reachable mask; read before it, the mask is still 0.
    NeighbourMoves::finish();
    for (uint64_t bits = reachableMask(); bits != 0; bits &= bits - 1)
        neighbours[static_cast<size_t>(std::countr_zero(bits))].reachable = 1;
}

} // namespace kyv
