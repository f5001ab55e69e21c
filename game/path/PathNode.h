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
    static int32_t stepCost(const halcyx::Integer3& a, const halcyx::Integer3& b)
    {
        const bool dx = a.x != b.x;
        const bool dz = a.z != b.z;
        if (dx && dz)
            return 10;
        if (dx || dz)
            return 8;
        return 1;
    }
    // The 64-bit key the search orders cells by.
    static int64_t cellKey(const halcyx::Integer3& cell)
    {
        // ((y x 65536) + x) x 65536 + z, wrapping as two's complement would.
        const uint64_t y = static_cast<uint64_t>(static_cast<int64_t>(cell.y));
        const uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(cell.x));
        const uint64_t z = static_cast<uint64_t>(static_cast<int64_t>(cell.z));
        return static_cast<int64_t>(((y * 65536u) + x) * 65536u + z);
    }

    // Fills the record afresh: cell, costs and parent; no neighbours.
    void assign(const halcyx::Integer3& cell, int32_t costSoFar, int32_t estimate, PathNode* parent);
    // Appends a node met beside this one (duplicates allowed).
    void addNeighbour(PathNode* node)
    {
        if (count_ < inline_.size())
            inline_[count_] = node;
        else
            overflow_.push_back(node);
        ++count_;
    }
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
