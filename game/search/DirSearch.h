#pragma once
// The neighbour generator of the path planner: around the box a unit would
// occupy at one position it tests 36 displaced copies of that box at once,
// records which are occupied and by what, and then decides which of the
// neighbouring positions (the eight around it on its level, one unit down,
// one unit up) the unit can move to. Construct, run over the map once,
// finish, then read the neighbours from firstReachable on.
#include <array>
#include <cstdint>

#include "halcyx/map/MapSearch.h"
#include "halcyx/math/IntegerBox.h"

namespace kyv {

class DirSearch : public halcyx::MapSearch {
public:
    // One displaced copy of the subject's box.
    struct Neighbour {
        halcyx::IntegerBox box;                  // the subject's box moved by the displacement
        uint8_t occupied = 0;                    // an object overlaps the box
        uint8_t reachable = 0;                   // the unit can move here (after finish)
        uint8_t solid = 0;                       // the occupying object bears weight (when occupied)
        halcyx::MapObjectCore* object = nullptr; // the first object found occupying the box
    };

    static constexpr int NeighbourCount = 36;
    // Neighbours named by the rules: two units down, one down, the subject's
    // own place, one up.
    static constexpr int TwoDown = 13;
    static constexpr int OneDown = 16;
    static constexpr int Here = 19;
    static constexpr int OneUp = 22;

    // The index of displacement (dx, dy, dz), dx and dz in -1..1, dy in -2..1.
    static constexpr int index(int dx, int dy, int dz) { return (dx + 1) * 12 + (dy + 2) * 3 + (dz + 1); }

    // Searches around the subject's box (map units) at the position being
    // expanded; the subject (may be null) never occupies its own neighbours.
    DirSearch(const halcyx::IntegerBox& subjectBox, halcyx::MapObjectCore* subject, uint8_t ignoreEntities,
              uint8_t allowClimb, uint8_t doorsPassable);

    // Marks the neighbours the object occupies; notes footing and ladders.
    void visit(halcyx::MapObjectCore& object) override;
    // The same on a copy of the object's box, flags and kind (a walk over a
    // box cache): the object's own record is read only for an entity.
    // Unstamped, an object may be met once per cell that lists it; meeting it
    // again changes nothing, as every neighbour it occupies is occupied already.
    void visitCopy(const halcyx::MapBoxCache::Entry& entry) override;
    // Decides which neighbours are reachable and the first of them; once,
    // after the walk.
    void finish();
    // The reachable neighbours as bits of their indices (after finish).
    uint64_t reachableMask() const { return reachableMask_; }

    std::array<Neighbour, NeighbourCount> neighbours{};
    halcyx::IntegerBox outerBox;             // the subject's box grown by 1 on the ground and 2 upward
    int32_t firstReachable = NeighbourCount; // the first reachable neighbour; 36: none
    uint8_t hasFooting = 0;                  // something occupies a neighbour one unit below or on the level
    uint8_t ignoreEntities = 0;              // 1: the entity rules are off
    uint8_t ladderFound = 0;                 // a climbable object stands against the +x or +z side
    uint8_t allowClimb = 0;                  // ladders are looked for
    uint8_t doorsPassable = 0;               // unlocked usable doors do not block

private:
    // Marks the neighbours an admitted object with this box, flag word and
    // kind occupies (the rest of visit).
    void occupy(halcyx::MapObjectCore& object, const halcyx::IntegerBox& box, uint16_t flags, bool isTile);

    uint64_t occupiedMask_ = 0;  // bit i: neighbours[i] is occupied
    uint64_t solidMask_ = 0;     // bit i: neighbours[i] is occupied by something solid
    uint64_t reachableMask_ = 0; // bit i: neighbours[i] is reachable (after finish)
};

} // namespace kyv
