// A search under way in a saved game: its budgets and flags, its nodes by
// their place in the pool and its expansion order, so that a loaded unit
// takes its route search up where it stood.
#include <algorithm>
#include <functional>
#include <vector>

#include "game/path/PathPlanner.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::Integer3;

namespace {

constexpr size_t SearchFixedBytes = 4 * 4 + 4 + 4 + 8 + 4; // budgets, flags, mark, order count, node count
constexpr size_t NodeFixedBytes = 12 + 4 + 4 + 4 + 1 + 4;  // cell, costs, parent, set, neighbour count
constexpr size_t EntryBytes = 8 + 4;                       // rank and node
// Costs and estimates of a running search stay far below this; a larger one
// (only from a broken record) could overflow the next step's sums.
constexpr int32_t MostCost = INT32_MAX / 4;

} // namespace

void PathPlanner::writeSearch(halcyx::BOStream& out) const
{
    out.writeInt(stopDistanceSq);
    out.writeInt(nodesUsed);
    out.writeInt(nodesPerSlice);
    out.writeInt(maxNodes);
    for (bool flag : {acceptPartial, noSmoothing, solidActors, stuck})
        out.writeByte(flag ? 1 : 0);
    out.writeInt(static_cast<int32_t>(std::distance(waypoints.begin(), WaypointList::const_iterator(markedWaypoint))));
    out.writeInt64(static_cast<int64_t>(nextOrder_));
    // A node is named by its place in the pool: its block and its place in the block.
    auto indexOf = [this](const PathNode* node) -> int32_t {
        if (node == nullptr)
            return -1;
        const std::less<const PathNode*> before;
        for (size_t b = 0; b < poolBlocks_.size(); ++b) {
            const PathNode* first = poolBlocks_[b].get();
            if (!before(node, first) && before(node, first + PoolBlock))
                return static_cast<int32_t>(b * PoolBlock + static_cast<size_t>(node - first));
        }
        return -1;
    };
    out.writeUInt(static_cast<uint32_t>(nextFreeNode_));
    for (size_t i = 0; i < nextFreeNode_; ++i) {
        const PathNode& node = const_cast<PathPlanner*>(this)->pooled(i);
        out.writeInt(node.cell.x);
        out.writeInt(node.cell.y);
        out.writeInt(node.cell.z);
        out.writeInt(node.costSoFar);
        out.writeInt(node.estimate);
        out.writeInt(indexOf(node.parent));
        out.writeByte(node.set == PathNode::Set::Closed ? 1 : 0);
        out.writeUInt(static_cast<uint32_t>(node.neighbourCount()));
        for (size_t n = 0; n < node.neighbourCount(); ++n)
            out.writeInt(indexOf(node.neighbour(n)));
    }
    // The heap as it lies, so that equal ranks come out in the same order.
    out.writeUInt(static_cast<uint32_t>(order_.size()));
    for (const OpenEntry& entry : order_) {
        out.writeInt64(static_cast<int64_t>(entry.rank));
        out.writeInt(indexOf(entry.node));
    }
}

bool PathPlanner::readSearch(halcyx::BIStream& in)
{
    auto broken = [this]() {
        reset();
        finished = true;
        return false;
    };
    reset();
    if (!in.fits(SearchFixedBytes))
        return broken();
    const int32_t stopSq = in.readInt();
    const int32_t used = in.readInt();
    const int32_t perSlice = in.readInt();
    const int32_t most = in.readInt();
    bool flags[4] = {};
    for (bool& flag : flags)
        flag = in.readByte() != 0;
    const int32_t mark = in.readInt();
    const int64_t nextOrder = in.readInt64();
    const uint32_t count = in.readUInt();
    if (in.failed() || stopSq < 0 || used < 0 || perSlice < 0 || most < used || nextOrder < 0 ||
        !in.fits(uint64_t{count} * NodeFixedBytes))
        return broken();

    struct StoredNode {
        Integer3 cell;
        int32_t costSoFar = 0;
        int32_t estimate = 0;
        int32_t parent = -1;
        bool closed = false;
        std::vector<int32_t> neighbours;
    };
    std::vector<StoredNode> stored(count);
    auto valid = [count](int32_t index) { return index >= 0 && static_cast<uint32_t>(index) < count; };
    for (StoredNode& node : stored) {
        const int32_t x = in.readInt();
        const int32_t y = in.readInt();
        const int32_t z = in.readInt();
        node.cell = Integer3(x, y, z);
        node.costSoFar = in.readInt();
        node.estimate = in.readInt();
        node.parent = in.readInt();
        node.closed = in.readByte() != 0;
        const uint32_t neighbours = in.readUInt();
        if (in.failed() || node.costSoFar < 0 || node.costSoFar > MostCost || node.estimate < 0 ||
            node.estimate > MostCost || (node.parent != -1 && !valid(node.parent)) ||
            !in.fits(uint64_t{neighbours} * 4))
            return broken();
        node.neighbours.resize(neighbours);
        for (int32_t& n : node.neighbours)
            n = in.readInt();
        if (in.failed() || !std::all_of(node.neighbours.begin(), node.neighbours.end(), valid))
            return broken();
    }
    // The parents lead back to a node without one: a loop would keep the route's building from ending.
    std::vector<uint8_t> state(count, 0); // 0 not seen, 1 on the walk, 2 leads to a root
    for (uint32_t i = 0; i < count; ++i) {
        std::vector<uint32_t> walk;
        uint32_t at = i;
        while (state[at] == 0) {
            state[at] = 1;
            walk.push_back(at);
            if (stored[at].parent < 0)
                break;
            at = static_cast<uint32_t>(stored[at].parent);
        }
        if (state[at] == 1 && stored[at].parent >= 0)
            return broken();
        for (uint32_t w : walk)
            state[w] = 2;
    }
    const uint32_t entries = in.readUInt();
    if (in.failed() || !in.fits(uint64_t{entries} * EntryBytes))
        return broken();
    std::vector<std::pair<uint64_t, int32_t>> order(entries);
    std::vector<uint8_t> queued(count, 0);
    for (auto& [rank, index] : order) {
        rank = static_cast<uint64_t>(in.readInt64());
        index = in.readInt();
        // Each open node is queued once, and only open nodes are.
        if (in.failed() || !valid(index) || stored[static_cast<size_t>(index)].closed ||
            queued[static_cast<size_t>(index)] != 0)
            return broken();
        queued[static_cast<size_t>(index)] = 1;
    }
    const size_t openNodes = static_cast<size_t>(std::count_if(stored.begin(), stored.end(), [](const StoredNode& n) {
        return !n.closed;
    }));
    if (openNodes != entries)
        return broken();

    std::vector<PathNode*> nodes(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const StoredNode& s = stored[i];
        const int64_t key = PathNode::cellKey(s.cell);
        if (cells_.find(key) != nullptr)
            return broken();
        nodes[i] = newNode(s.cell, s.costSoFar, s.estimate, nullptr);
        nodes[i]->set = s.closed ? PathNode::Set::Closed : PathNode::Set::Open;
        cells_.insert(key, nodes[i]);
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (stored[i].parent >= 0)
            nodes[i]->parent = nodes[static_cast<size_t>(stored[i].parent)];
        for (int32_t n : stored[i].neighbours)
            nodes[i]->addNeighbour(nodes[static_cast<size_t>(n)]);
    }
    for (const auto& [rank, index] : order)
        order_.push_back(OpenEntry{rank, nodes[static_cast<size_t>(index)]});
    if (!std::is_heap(order_.begin(), order_.end(),
                      [](const OpenEntry& a, const OpenEntry& b) { return expandsLater(a, b); }))
        return broken();
    nextOrder_ = static_cast<uint64_t>(nextOrder);
    openCount_ = entries;
    closedCount_ = count - entries;

    stopDistanceSq = stopSq;
    nodesUsed = used;
    nodesPerSlice = perSlice;
    maxNodes = most;
    acceptPartial = flags[0];
    noSmoothing = flags[1];
    solidActors = flags[2];
    stuck = flags[3];
    const int64_t position = std::clamp<int64_t>(mark, 0, static_cast<int64_t>(waypoints.size()));
    markedWaypoint = std::next(waypoints.begin(), static_cast<std::ptrdiff_t>(position));
    finished = false;
    return true;
}

} // namespace kyv
