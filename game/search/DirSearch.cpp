#include "game/search/DirSearch.h"

#include <array>
#include <bit>
#include <utility>

#include "game/entity/MapObjectEntity.h"
#include "halcyx/map/MapObjectCore.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::MapObjectCore;

namespace {

// Actors narrower than this (map units in x) never occupy neighbours.
constexpr int32_t SmallActorWidth = 12;

IntegerBox moved(const IntegerBox& box, int dx, int dy, int dz)
{
    return IntegerBox{Integer3(box.minimum.x + dx, box.minimum.y + dy, box.minimum.z + dz),
                      Integer3(box.maximum.x + dx, box.maximum.y + dy, box.maximum.z + dz)};
}

// The neighbours around a box, each made once: the box moved by the
// displacement of the neighbour's index, nothing found yet.
template <size_t... I>
std::array<DirSearch::Neighbour, sizeof...(I)> neighboursAround(const IntegerBox& box, std::index_sequence<I...>)
{
    constexpr auto dx = [](size_t i) { return static_cast<int>(i / 12) - 1; };
    constexpr auto dy = [](size_t i) { return static_cast<int>(i % 12 / 3) - 2; };
    constexpr auto dz = [](size_t i) { return static_cast<int>(i % 3) - 1; };
    static_assert(((DirSearch::index(dx(I), dy(I), dz(I)) == static_cast<int>(I)) && ...));
    return {DirSearch::Neighbour{moved(box, dx(I), dy(I), dz(I))}...};
}

} // namespace

DirSearch::DirSearch(const IntegerBox& subjectBox, MapObjectCore* subject, uint8_t ignoreEntities_, uint8_t allowClimb_,
                     uint8_t doorsPassable_)
    : MapSearch(Integer3(subjectBox.minimum.x - 1, subjectBox.minimum.y - 2, subjectBox.minimum.z - 1),
                Integer3(subjectBox.maximum.x + 1, subjectBox.maximum.y + 2, subjectBox.maximum.z + 1), subject),
      neighbours(neighboursAround(subjectBox, std::make_index_sequence<NeighbourCount>())),
      ignoreEntities(ignoreEntities_),
      allowClimb(allowClimb_),
      doorsPassable(doorsPassable_)
{
    includeEthereal = 0;
    includeTrellis = 1;
    boxMode = 1;
    outerBox = IntegerBox{Integer3(subjectBox.minimum.x - 1, subjectBox.minimum.y, subjectBox.minimum.z - 1),
                          Integer3(subjectBox.maximum.x + 1, subjectBox.maximum.y + 2, subjectBox.maximum.z + 1)};
}

void DirSearch::visit(MapObjectCore& object)
{
    // The box test before the stamp: an object that misses the box misses it
    // in every cell that lists it, so it needs no stamp (and its record is
    // only read, never written).
    if (!meets(object.box) || !admit(object))
        return;
    occupy(object, object.box, object.flags, object.isPlacedTile());
}

void DirSearch::visitCopy(const halcyx::MapBoxCache::Entry& entry)
{
    if (!admitCopy(entry))
        return;
    occupy(*entry.object, entry.box, entry.flags, (entry.kind & MapObjectCore::KindPlacedTile) != 0);
}

void DirSearch::occupy(MapObjectCore& object, const IntegerBox& ob, uint16_t flags, bool isTile)
{
    // The neighbours' boxes differ only by their displacement, so a box
    // overlaps a neighbour exactly when it overlaps that neighbour's extent
    // on each axis: one bit per displacement and axis (tested without
    // branches), then the neighbours whose three bits are set. The layers
    // above the subject's own count only when the box meets the outer box.
    auto meetsX = [&ob](const IntegerBox& b) {
        return static_cast<unsigned>(ob.maximum.x > b.minimum.x && ob.minimum.x < b.maximum.x);
    };
    auto meetsY = [&ob](const IntegerBox& b) {
        return static_cast<unsigned>(ob.maximum.y > b.minimum.y && ob.minimum.y < b.maximum.y);
    };
    auto meetsZ = [&ob](const IntegerBox& b) {
        return static_cast<unsigned>(ob.maximum.z > b.minimum.z && ob.minimum.z < b.maximum.z);
    };
    const unsigned xs = meetsX(neighbours[index(-1, 0, 0)].box) | meetsX(neighbours[index(0, 0, 0)].box) << 1 |
        meetsX(neighbours[index(1, 0, 0)].box) << 2;
    const unsigned zs = meetsZ(neighbours[index(0, 0, -1)].box) | meetsZ(neighbours[index(0, 0, 0)].box) << 1 |
        meetsZ(neighbours[index(0, 0, 1)].box) << 2;
    const unsigned layersMet = halcyx::boxesOverlap(ob, outerBox) ? 0xFu : 0x3u;
    const unsigned ys = (meetsY(neighbours[index(0, -2, 0)].box) | meetsY(neighbours[index(0, -1, 0)].box) << 1 |
                         meetsY(neighbours[index(0, 0, 0)].box) << 2 | meetsY(neighbours[index(0, 1, 0)].box) << 3) &
        layersMet;
    if (xs == 0 || ys == 0 || zs == 0)
        return;
    // The neighbours met as bits of their indices (x outer, then the layer,
    // z inner): the z bits repeated on each layer met, those twelve bits on
    // each x met (products of bit masks whose fields never carry).
    static constexpr std::array<uint64_t, 16> layerSpread = [] {
        std::array<uint64_t, 16> spread{};
        for (unsigned m = 0; m < 16; ++m)
            for (unsigned k = 0; k < 4; ++k)
                if (m & (1u << k))
                    spread[m] |= uint64_t(1) << (3 * k);
        return spread;
    }();
    static constexpr std::array<uint64_t, 8> columnSpread = {0,
                                                             1,
                                                             uint64_t(1) << 12,
                                                             1 | uint64_t(1) << 12,
                                                             uint64_t(1) << 24,
                                                             1 | uint64_t(1) << 24,
                                                             uint64_t(1) << 12 | uint64_t(1) << 24,
                                                             1 | uint64_t(1) << 12 | uint64_t(1) << 24};
    const uint64_t met = uint64_t(zs) * layerSpread[ys] * columnSpread[xs];
    // An object that would occupy nothing new changes nothing: its entity
    // (a record elsewhere in memory) is read only when it would.
    const uint64_t fresh = met & ~occupiedMask_;
    if (fresh == 0)
        return;
    bool actorOrVehicle = false;
    if (!isTile) {
        Entity& entity = entityOfMapObject(object);
        actorOrVehicle = entity.isActor() || entity.isVehicle();
        if (!ignoreEntities) {
            const int64_t width = static_cast<int64_t>(ob.maximum.x) - ob.minimum.x;
            if (entity.isActor() && width < SmallActorWidth)
                return;
            if (doorsPassable && entity.isDoor() && !entity.isLocked() && entity.isUsable())
                return;
        }
    }
    const bool solid = (flags & (FlagEthereal | MapObjectCore::FlagOutsideCamera)) == 0 && !actorOrVehicle;
    occupiedMask_ |= fresh;
    if (solid)
        solidMask_ |= fresh;
    // The layers one below and level (dy -1 and 0) on each x.
    constexpr uint64_t footingLayers = 0770ull | (0770ull << 12) | (0770ull << 24);
    if (fresh & footingLayers)
        hasFooting = 1;
    for (uint64_t bits = fresh; bits != 0; bits &= bits - 1) {
        Neighbour& n = neighbours[static_cast<size_t>(std::countr_zero(bits))];
        n.occupied = 1;
        n.object = &object;
        n.solid = solid ? 1 : 0;
    }
    if (ladderFound || !allowClimb || !(flags & FlagClimbable))
        return;
    // The neighbours newly occupied in index order until a ladder is found,
    // the lowest layer left out.
    for (uint64_t bits = fresh; bits != 0 && !ladderFound; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        const Neighbour& n = neighbours[static_cast<size_t>(i)];
        const int dx = i / 12 - 1;
        const int dy = i % 12 / 3 - 2;
        const int dz = i % 3 - 1;
        if (dy == -2)
            continue;
        // A ladder wider in x than deep in z is climbed from its -z
        // side (the +z neighbour), any other from its -x side.
        const bool wideInX =
            static_cast<int64_t>(ob.maximum.x) - ob.minimum.x > static_cast<int64_t>(ob.maximum.z) - ob.minimum.z;
        if (wideInX && dx == 0 && dz == 1)
            ladderFound = n.box.minimum.x < ob.maximum.x && n.box.maximum.x > n.box.minimum.x;
        else if (!wideInX && dx == 1 && dz == 0)
            ladderFound = n.box.minimum.z < ob.maximum.z && n.box.maximum.z > n.box.minimum.z;
    }
}

void DirSearch::finish()
{
    // The rules on the masks of occupied neighbours and of those occupied by
    // something that bears weight, a bit per neighbour index.
    const uint64_t occupied = occupiedMask_;
    auto has = [](uint64_t mask, int n) { return ((mask >> n) & 1) != 0; };
    const Neighbour& twoDown = neighbours[TwoDown];
    const bool ladderBelow =
        ladderFound && has(occupied, TwoDown) && twoDown.object && (twoDown.object->flags & FlagClimbable);
    // The eight neighbours on the unit's level (layer dy 0 of each x, the
    // unit's own place left out).
    constexpr uint64_t level = ((0700ull) | (0700ull << 12) | (0700ull << 24)) & ~(uint64_t(1) << Here);
    uint64_t reach = 0;
    if (!has(occupied, OneDown) && (has(occupied, TwoDown) || ladderFound))
        reach |= uint64_t(1) << OneDown;
    // A level neighbour with something solid one or two units below it.
    const uint64_t bearing = occupied & solidMask_;
    const uint64_t footing = ladderBelow ? ~uint64_t(0) : (bearing << 3) | (bearing << 6);
    if (hasFooting)
        reach |= level & ~occupied & footing;
    // A step: the unit stands on something, beside it is an obstacle one unit
    // high with free space above it.
    const uint64_t steps = level & occupied & ~(occupied >> 3);
    if (!has(occupied, OneUp) && (ladderFound || (has(occupied, OneDown) && steps != 0)))
        reach |= uint64_t(1) << OneUp;
    // A diagonal move needs both orthogonal moves beside it.
    auto bit = [](int n) { return uint64_t(1) << n; };
    if (!has(reach, index(-1, 0, 0)))
        reach &= ~(bit(index(-1, 0, -1)) | bit(index(-1, 0, 1)));
    if (!has(reach, index(0, 0, 1)))
        reach &= ~(bit(index(-1, 0, 1)) | bit(index(1, 0, 1)));
    if (!has(reach, index(0, 0, -1)))
        reach &= ~(bit(index(-1, 0, -1)) | bit(index(1, 0, -1)));
    if (!has(reach, index(1, 0, 0)))
        reach &= ~(bit(index(1, 0, -1)) | bit(index(1, 0, 1)));
    reachableMask_ = reach;
    for (uint64_t bits = reach; bits != 0; bits &= bits - 1)
        neighbours[static_cast<size_t>(std::countr_zero(bits))].reachable = 1;
    firstReachable = reach != 0 ? std::countr_zero(reach) : NeighbourCount;
}

} // namespace kyv
