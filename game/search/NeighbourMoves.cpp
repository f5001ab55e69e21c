#include "game/search/NeighbourMoves.h"

#include <array>
#include <bit>

#include "game/entity/MapObjectEntity.h"
#include "halcyx/map/MapObjectCore.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::MapObjectCore;

namespace {

// Actors narrower than this (map units in x) never occupy neighbours.
constexpr int32_t SmallActorWidth = 12;

} // namespace

NeighbourMoves::NeighbourMoves(const IntegerBox& subjectBox_, MapObjectCore* subject, uint8_t ignoreEntities_,
                               uint8_t allowClimb_, uint8_t doorsPassable_)
    : MapSearch(Integer3(subjectBox_.minimum.x - 1, subjectBox_.minimum.y - 2, subjectBox_.minimum.z - 1),
                Integer3(subjectBox_.maximum.x + 1, subjectBox_.maximum.y + 2, subjectBox_.maximum.z + 1), subject),
      subjectBox(subjectBox_),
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

void NeighbourMoves::visit(MapObjectCore& object)
{
    // The box test before the stamp: an object that misses the box misses it
    // in every cell that lists it, so it needs no stamp (and its record is
    // only read, never written).
    if (!meets(object.box) || !admit(object))
        return;
    bool solid = false;
    (void)occupy(object, object.box, object.flags, object.isPlacedTile(), solid);
}

uint64_t NeighbourMoves::occupy(MapObjectCore& object, const IntegerBox& ob, uint16_t flags, bool isTile, bool& solid)
{
    // The neighbours' boxes differ only by their displacement, so a box
    // overlaps a neighbour exactly when it overlaps that neighbour's extent
    // on each axis: one bit per displacement and axis (tested without
    // branches), then the neighbours whose three bits are set. The layers
    // above the subject's own count only when the box meets the outer box.
    const IntegerBox& s = subjectBox;
    auto meetsX = [&](int32_t d) {
        return static_cast<unsigned>(ob.maximum.x > s.minimum.x + d && ob.minimum.x < s.maximum.x + d);
    };
    auto meetsY = [&](int32_t d) {
        return static_cast<unsigned>(ob.maximum.y > s.minimum.y + d && ob.minimum.y < s.maximum.y + d);
    };
    auto meetsZ = [&](int32_t d) {
        return static_cast<unsigned>(ob.maximum.z > s.minimum.z + d && ob.minimum.z < s.maximum.z + d);
    };
    const unsigned xs = meetsX(-1) | meetsX(0) << 1 | meetsX(1) << 2;
    const unsigned zs = meetsZ(-1) | meetsZ(0) << 1 | meetsZ(1) << 2;
    const unsigned layersMet = halcyx::boxesOverlap(ob, outerBox) ? 0xFu : 0x3u;
    const unsigned ys = (meetsY(-2) | meetsY(-1) << 1 | meetsY(0) << 2 | meetsY(1) << 3) & layersMet;
    if (xs == 0 || ys == 0 || zs == 0)
        return 0;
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
        return 0;
    bool actorOrVehicle = false;
    if (!isTile) {
        Entity& entity = entityOfMapObject(object);
        actorOrVehicle = entity.isActor() || entity.isVehicle();
        if (!ignoreEntities) {
            const int64_t width = static_cast<int64_t>(ob.maximum.x) - ob.minimum.x;
            if (entity.isActor() && width < SmallActorWidth)
                return 0;
            if (doorsPassable && entity.isDoor() && !entity.isLocked() && entity.isUsable())
                return 0;
        }
    }
    solid = (flags & (FlagEthereal | MapObjectCore::FlagOutsideCamera)) == 0 && !actorOrVehicle;
    occupiedMask_ |= fresh;
    if (solid)
        solidMask_ |= fresh;
    if ((fresh >> TwoDown & 1) != 0)
        twoDownObject_ = &object;
    // The layers one below and level (dy -1 and 0) on each x.
    constexpr uint64_t footingLayers = 0770ull | (0770ull << 12) | (0770ull << 24);
    if (fresh & footingLayers)
        hasFooting = 1;
    if (ladderFound || !allowClimb || !(flags & FlagClimbable))
        return fresh;
    // The neighbours newly occupied in index order until a ladder is found,
    // the lowest layer left out.
    for (uint64_t bits = fresh; bits != 0 && !ladderFound; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        const Integer3 d = displacement(i);
        if (d.y == -2)
            continue;
        // The neighbour's extent along x and z.
        const int32_t minX = s.minimum.x + d.x, maxX = s.maximum.x + d.x;
        const int32_t minZ = s.minimum.z + d.z, maxZ = s.maximum.z + d.z;
        // A ladder wider in x than deep in z is climbed from its -z
        // side (the +z neighbour), any other from its -x side.
        const bool wideInX =
            static_cast<int64_t>(ob.maximum.x) - ob.minimum.x > static_cast<int64_t>(ob.maximum.z) - ob.minimum.z;
        if (wideInX && d.x == 0 && d.z == 1)
            ladderFound = minX < ob.maximum.x && maxX > minX;
        else if (!wideInX && d.x == 1 && d.z == 0)
            ladderFound = minZ < ob.maximum.z && maxZ > minZ;
    }
    return fresh;
}

void NeighbourMoves::finish()
{
    // The rules on the masks of occupied neighbours and of those occupied by
    // something that bears weight, a bit per neighbour index.
    const uint64_t occupied = occupiedMask_;
    auto has = [](uint64_t mask, int n) { return ((mask >> n) & 1) != 0; };
    const bool ladderBelow =
        ladderFound && has(occupied, TwoDown) && twoDownObject_ && (twoDownObject_->flags & FlagClimbable);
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
    firstReachable = reach != 0 ? std::countr_zero(reach) : NeighbourCount;
}

} // namespace kyv
