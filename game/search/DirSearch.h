#pragma once
// The neighbour search of the path planner with a record per neighbour: the
// displaced box, whether it is occupied and by what, whether it bears weight
// and whether the unit can move there. The moves themselves are those of
// NeighbourMoves, which the planner runs without the records. Construct, run
// over the map once, finish, then read the neighbours from firstReachable on.
#include <array>
#include <cstdint>

#include "game/search/NeighbourMoves.h"

namespace kyv {

class DirSearch : public NeighbourMoves {
public:
    // One displaced copy of the subject's box.
    struct Neighbour {
        halcyx::IntegerBox box;                  // the subject's box moved by the displacement
        uint8_t occupied = 0;                    // an object overlaps the box
        uint8_t reachable = 0;                   // the unit can move here (after finish)
        uint8_t solid = 0;                       // the occupying object bears weight (when occupied)
        halcyx::MapObjectCore* object = nullptr; // the first object found occupying the box
    };

    // As NeighbourMoves, with the neighbours' boxes made.
    DirSearch(const halcyx::IntegerBox& subjectBox, halcyx::MapObjectCore* subject, uint8_t ignoreEntities,
              uint8_t allowClimb, uint8_t doorsPassable);

    // As NeighbourMoves, recording the object on each neighbour it newly occupies.
    void visit(halcyx::MapObjectCore& object) override;
    void visitCopy(const halcyx::MapBoxCache::Entry& entry) override;
    // As NeighbourMoves, marking the reachable records.
    void finish();

    std::array<Neighbour, NeighbourCount> neighbours{};

private:
    // Marks the records of the neighbours an object newly occupied.
    void record(halcyx::MapObjectCore& object, uint64_t fresh, bool solid);
};

} // namespace kyv
