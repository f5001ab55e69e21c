#pragma once
// The neighbour generator of the path planner, without records: around the
// box a unit would occupy at one position it tests 36 displaced copies of
// that box at once, keeps which are occupied (and which by something that
// bears weight) as bits of their indices, and then decides which of the
// neighbouring positions (the eight around it on its level, one unit down,
// one unit up) the unit can move to. Construct, run over the map once,
// finish, then read the reachable bits. DirSearch adds a record per
// neighbour on top.
#include <cstdint>

#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"

namespace kyv {

class NeighbourMoves : public halcyx::MapSearch {
public:
    static constexpr int NeighbourCount = 36;
    // Neighbours named by the rules: two units down, one down, the subject's
    // own place, one up.
    static constexpr int TwoDown = 13;
    static constexpr int OneDown = 16;
    static constexpr int Here = 19;
    static constexpr int OneUp = 22;

    // The index of displacement (dx, dy, dz), dx and dz in -1..1, dy in -2..1.
    static constexpr int index(int dx, int dy, int dz) { return (dx + 1) * 12 + (dy + 2) * 3 + (dz + 1); }
    // The displacement of an index (0..35).
    static constexpr halcyx::Integer3 displacement(int i) { return halcyx::Integer3(i / 12 - 1, i % 12 / 3 - 2, i % 3 - 1); }

    // Searches around the subject's box (map units) at the position being
    // expanded; the subject (may be null) never occupies its own neighbours.
    NeighbourMoves(const halcyx::IntegerBox& subjectBox, halcyx::MapObjectCore* subject, uint8_t ignoreEntities,
                   uint8_t allowClimb, uint8_t doorsPassable);

    // Marks the neighbours the object occupies; notes footing and ladders.
    void visit(halcyx::MapObjectCore& object) override;
    // The same on a copy of the object's box, flags and kind (a walk over a
    // box cache): the object's own record is read only for an entity.
    // Unstamped, an object may be met once per cell that lists it; meeting it
    // again changes nothing, as every neighbour it occupies is occupied already.
    // (Inline: the planner's walk calls it for every copy met.)
    void visitCopy(const halcyx::MapBoxCache::Entry& entry) override
    {
        if (!admitCopy(entry))
            return;
        bool solid = false;
        (void)occupy(*entry.object, entry.box, entry.flags,
                     (entry.kind & halcyx::MapObjectCore::KindPlacedTile) != 0, solid);
    }
    // Decides which neighbours are reachable and the first of them; once,
    // after the walk.
    void finish();
    // The neighbours as bits of their indices: occupied, occupied by
    // something solid, reachable (after finish).
    uint64_t occupiedMask() const { return occupiedMask_; }
    uint64_t solidMask() const { return solidMask_; }
    uint64_t reachableMask() const { return reachableMask_; }

    halcyx::IntegerBox subjectBox;           // the box the neighbours are displaced copies of
    halcyx::IntegerBox outerBox;             // the subject's box grown by 1 on the ground and 2 upward
    int32_t firstReachable = NeighbourCount; // the first reachable neighbour; 36: none
    uint8_t hasFooting = 0;                  // something occupies a neighbour one unit below or on the level
    uint8_t ignoreEntities = 0;              // 1: the entity rules are off
    uint8_t ladderFound = 0;                 // a climbable object stands against the +x or +z side
    uint8_t allowClimb = 0;                  // ladders are looked for
    uint8_t doorsPassable = 0;               // unlocked usable doors do not block

protected:
    // Marks the neighbours an admitted object with this box, flag word and
    // kind occupies (the rest of visit); the neighbours it newly occupied as
    // bits (0: none), `solid` telling whether it bears weight.
    uint64_t occupy(halcyx::MapObjectCore& object, const halcyx::IntegerBox& box, uint16_t flags, bool isTile,
                    bool& solid);

private:
    uint64_t occupiedMask_ = 0;                     // bit i: neighbour i is occupied
    uint64_t solidMask_ = 0;                        // bit i: neighbour i is occupied by something solid
    uint64_t reachableMask_ = 0;                    // bit i: neighbour i is reachable (after finish)
    halcyx::MapObjectCore* twoDownObject_ = nullptr; // the first object found two units down
};

} // namespace kyv
