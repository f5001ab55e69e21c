#pragma once
// One node of the route search: a cell, its best known cost from the start,
// its fixed estimate to the goal, the node it is best reached from and the
// nodes met beside it when it was expanded.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/math/Integer3.h"

namespace kyv {

class PathNode {
public:
    // Where the node stands in the search.
    enum class Set : uint8_t { Open, Closed };

    PathNode() = default;
    PathNode(const PathNode&) = delete;
    PathNode& operator=(const PathNode&) = delete;

    // The cost of one move between two cells: 1 for a change of level only,
    // 8 along x or z, 10 diagonally.
    static int32_t stepCost(const halcyx::Integer3& a, const halcyx::Integer3& b);
    // The 64-bit key the search orders cells by.
    static int64_t cellKey(const halcyx::Integer3& cell);

    // Fills the record afresh: cell, costs and parent; no neighbours.
    void assign(const halcyx::Integer3& cell, int32_t costSoFar, int32_t estimate, PathNode* parent);
    // Appends a node met beside this one (duplicates allowed).
    void addNeighbour(PathNode* node);
    // The number of neighbours recorded and the i-th of them, in the order met.
    size_t neighbourCount() const { return count_; }
    PathNode* neighbour(size_t i) const { return i < inline_.size() ? inline_[i] : overflow_[i - inline_.size()]; }
    // Lowers the node's cost to `cost` through `parent` when that is cheaper,
    // and carries the saving on through its neighbours, depth first in the
    // order they were met; runs on a work list, however long the chain.
    void propagateCost(PathNode* parent, int32_t cost);

    halcyx::Integer3 cell;      // the node's cell
    int32_t costSoFar = 0;      // cost of the best known route from the start (g)
    int32_t estimate = 0;       // estimate to the goal (h), fixed at creation
    PathNode* parent = nullptr; // previous node of the best known route; null for the start
    Set set = Set::Open;        // open (found) or closed (expanded)

private:
    uint32_t count_ = 0;                // neighbours recorded (fills the gap after `set`)
    std::array<PathNode*, 8> inline_{}; // the first neighbours
    std::vector<PathNode*> overflow_;   // the neighbours past those
};

} // namespace kyv
