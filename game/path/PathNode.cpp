#include "game/path/PathNode.h"

namespace kyv {

using halcyx::Integer3;

int32_t PathNode::stepCost(const Integer3& a, const Integer3& b)
{
    const bool dx = a.x != b.x;
    const bool dz = a.z != b.z;
    if (dx && dz)
        return 10;
    if (dx || dz)
        return 8;
    return 1;
}

int64_t PathNode::cellKey(const Integer3& cell)
{
    // ((y x 65536) + x) x 65536 + z, wrapping as two's complement would.
    const uint64_t y = static_cast<uint64_t>(static_cast<int64_t>(cell.y));
    const uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(cell.x));
    const uint64_t z = static_cast<uint64_t>(static_cast<int64_t>(cell.z));
    return static_cast<int64_t>(((y * 65536u) + x) * 65536u + z);
}

void PathNode::assign(const Integer3& cell_, int32_t costSoFar_, int32_t estimate_, PathNode* parent_)
{
    cell = cell_;
    costSoFar = costSoFar_;
    estimate = estimate_;
    parent = parent_;
    set = Set::Open;
    count_ = 0;
    overflow_.clear();
}

void PathNode::addNeighbour(PathNode* node)
{
    if (count_ < inline_.size())
        inline_[count_] = node;
    else
        overflow_.push_back(node);
    ++count_;
}

void PathNode::propagateCost(PathNode* parent_, int32_t cost)
{
    if (cost >= costSoFar)
        return;
    costSoFar = cost;
    parent = parent_;
    // The depth-first walk a recursive call would make, each frame holding
    // its node and the next neighbour to visit: a chain of cheaper nodes may
    // be as long as the search's whole node budget.
    struct Frame {
        PathNode* node;
        size_t next;
    };
    std::vector<Frame> work{{this, 0}};
    while (!work.empty()) {
        Frame& top = work.back();
        if (top.next >= top.node->neighbourCount()) {
            work.pop_back();
            continue;
        }
        PathNode* from = top.node;
        PathNode* n = from->neighbour(top.next++);
        const int32_t through = from->costSoFar + stepCost(from->cell, n->cell);
        if (through < n->costSoFar) {
            n->costSoFar = through;
            n->parent = from;
            work.push_back({n, 0});
        }
    }
}

} // namespace kyv
