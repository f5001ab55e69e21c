#include "game/path/PathNode.h"

namespace kyv {

using halcyx::Integer3;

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
