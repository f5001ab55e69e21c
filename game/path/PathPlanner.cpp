// The search: construction, slices, the node pool, the sets and the
// building of the waypoint list from the node reached.
#include "game/path/PathPlanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "game/entity/EntityWorld.h"
#include "game/search/NeighbourMoves.h"
#include "halcyx/map/CachedSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/IntegerBox.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;

namespace {

// The squared stop distance in cells of a stop distance in world units.
int32_t stopSquare(float stop)
{
    // Limited so that the square stays within 32 bits.
    const int32_t s = halcyx::toIntChecked(static_cast<double>(stop * 4.0f), -46340, 46340, 0);
    return s * s;
}

// Each component of v limited to -1..1.
Integer3 clampedDirection(const Integer3& v)
{
    return Integer3(std::clamp(v.x, -1, 1), std::clamp(v.y, -1, 1), std::clamp(v.z, -1, 1));
}

int64_t absolute(int64_t v)
{
    return v < 0 ? -v : v;
}

Integer3 difference(const Integer3& a, const Integer3& b)
{
    return Integer3(static_cast<int32_t>(static_cast<int64_t>(a.x) - b.x),
                    static_cast<int32_t>(static_cast<int64_t>(a.y) - b.y),
                    static_cast<int32_t>(static_cast<int64_t>(a.z) - b.z));
}

// True when the neighbour search's boxes around a unit of the size standing
// on the cell (up to 2 cells out) stay within 32-bit coordinates; a cell
// beyond that (only from a broken record) has no neighbours.
bool searchable(const Integer3& cell, const Integer3& size)
{
    auto inside = [](int64_t v) { return v >= int64_t(INT32_MIN) + 2 && v <= int64_t(INT32_MAX) - 2; };
    return inside(cell.x) && inside(cell.y) && inside(cell.z) && inside(int64_t(cell.x) + size.x) &&
        inside(int64_t(cell.y) + size.y) && inside(int64_t(cell.z) + size.z);
}

// The copies of the cells' boxes the neighbour searches of one slice share:
// the map does not change while a slice runs, and cells near each other are
// walked again and again. One per thread, cleared by each slice; ethereal
// objects, which the neighbour search passes over, are not copied.
halcyx::MapBoxCache& sliceBoxes()
{
    thread_local halcyx::MapBoxCache cache;
    return cache;
}

} // namespace

PathPlanner::PathPlanner(const Integer3& start, const Integer3& goal, const Integer3& unitSize_,
                         halcyx::MapObjectCore* ignore, int32_t nodesPerCall, int32_t maximumNodes, bool acceptPartial_,
                         float stopDistance_, bool useLadders_, bool solidActors_, bool passDoors_)
    : ignoreObject(ignore),
      acceptPartial(acceptPartial_),
      startCell(start),
      unitSize(unitSize_),
      maxNodes(maximumNodes),
      useLadders(useLadders_),
      solidActors(solidActors_),
      passDoors(passDoors_),
      stopDistance(stopDistance_),
      finalGoalCell(goal),
      goalCell(goal)
{
    currentWaypoint = waypoints.end();
    markedWaypoint = waypoints.end();
    stopDistanceSq = stopSquare(stopDistance);
    nodesPerSlice = std::min(nodesPerCall, maxNodes);
    nodesUsed = 0;
    openStart(startCell);
    finished = false;
    nodesPerSlice = std::min(maxNodes - nodesUsed, nodesPerSlice);
    search();
    if (finished)
        reset();
}

PathPlanner::PathPlanner(const Integer3& unitSize_, halcyx::MapObjectCore* ignore, bool useLadders_)
    : ignoreObject(ignore), unitSize(unitSize_), useLadders(useLadders_), finished(true)
{
    currentWaypoint = waypoints.end();
    markedWaypoint = waypoints.end();
}

PathPlanner::~PathPlanner()
{
    if (!finished)
        reset();
    releasePool();
}

halcyx::MapManager* PathPlanner::searchedMap()
{
    EntityWorld* world = EntityWorld::current();
    return world ? &world->entityMap() : nullptr;
}

void PathPlanner::continueSearch()
{
    if (replanFailed) {
        finished = true;
        return;
    }
    nodesPerSlice = std::min(maxNodes - nodesUsed, nodesPerSlice);
    search();
    if (finished)
        reset();
}

void PathPlanner::reset()
{
    cells_.clear();
    order_.clear();
    nextOrder_ = 0;
    openCount_ = 0;
    closedCount_ = 0;
    releasePool();
}

void PathPlanner::releasePool()
{
    for (size_t i = 0; i < nextFreeNode_; ++i)
        pooled(i).~PathNode();
    nextFreeNode_ = 0;
    std::vector<PoolStorage>& spare = spareBlocks();
    for (PoolStorage& block : poolBlocks_)
        if (spare.size() < std::min(SpareBlockLimit, spare.capacity()))
            spare.push_back(std::move(block));
    poolBlocks_.clear();
}

std::vector<PathPlanner::PoolStorage>& PathPlanner::spareBlocks()
{
    thread_local std::vector<PoolStorage> spare;
    return spare;
}

PathNode* PathPlanner::newNode(const Integer3& cell, int32_t costSoFar, int32_t estimate, PathNode* parent)
{
    // The pool grows a block of records at a time as they are taken: a
    // large budget costs nothing until it is used.
    if (nextFreeNode_ >= poolBlocks_.size() * PoolBlock) {
        std::vector<PoolStorage>& spare = spareBlocks();
        // Room for every block kept, so that releasing never allocates.
        spare.reserve(SpareBlockLimit);
        if (poolBlocks_.size() == poolBlocks_.capacity())
            poolBlocks_.reserve(std::max<size_t>(16, poolBlocks_.size() * 2));
        if (spare.empty()) {
            PoolStorage block(static_cast<PathNode*>(::operator new(PoolBlock * sizeof(PathNode))));
            poolBlocks_.push_back(std::move(block));
        } else {
            poolBlocks_.push_back(std::move(spare.back()));
            spare.pop_back();
        }
    }
    PathNode* node =
        ::new (static_cast<void*>(poolBlocks_[nextFreeNode_ / PoolBlock].get() + nextFreeNode_ % PoolBlock)) PathNode();
    ++nextFreeNode_;
    node->assign(cell, costSoFar, estimate, parent);
    return node;
}

int32_t PathPlanner::estimateTo(const Integer3& c) const
{
    const int64_t d = c.y != goalCell.y ? 1 : 0;
    const int64_t sum = absolute(static_cast<int64_t>(c.x) - goalCell.x) +
        absolute(static_cast<int64_t>(c.y) - goalCell.y) + absolute(static_cast<int64_t>(c.z) - goalCell.z) - d;
    return static_cast<int32_t>(std::min<int64_t>(sum * 10, INT32_MAX / 2));
}

void PathPlanner::openStart(const Integer3& start)
{
    PathNode* node = newNode(start, 0, estimateTo(start), nullptr);
    open(node, node->estimate);
}

void PathPlanner::open(PathNode* node, int32_t total)
{
    node->set = PathNode::Set::Open;
    cells_.insert(PathNode::cellKey(node->cell), node);
    ++openCount_;
    order_.push_back(OpenEntry{rankOf(total, nextOrder_++), node});
    // Through a function object, so that the heap's calls inline the order.
    std::push_heap(order_.begin(), order_.end(),
                   [](const OpenEntry& a, const OpenEntry& b) { return expandsLater(a, b); });
}

PathNode* PathPlanner::popOpen()
{
    std::pop_heap(order_.begin(), order_.end(),
                  [](const OpenEntry& a, const OpenEntry& b) { return expandsLater(a, b); });
    PathNode* node = order_.back().node;
    order_.pop_back();
    node->set = PathNode::Set::Closed;
    --openCount_;
    ++closedCount_;
    return node;
}

void PathPlanner::search()
{
    finished = true;
    int32_t count = 1;
    halcyx::MapManager* map = searchedMap();
    halcyx::MapBoxCache& boxes = sliceBoxes();
    boxes.clear(halcyx::MapSearch::FlagEthereal);
    while (openCount_ != 0) {
        PathNode* n = popOpen();
        if (n->cell == goalCell || distanceSq(n->cell, goalCell) < stopDistanceSq) {
            nodesUsed += count;
            buildRoute(n);
            return;
        }
        // The start alone, closed and without a move: the unit is stuck.
        auto noMove = [this]() {
            if (openCount_ == 0 && closedCount_ == 1) {
                stuck = true;
                return true;
            }
            return false;
        };
        if (!searchable(n->cell, unitSize)) {
            if (noMove())
                return;
            continue;
        }
        const Integer3 top(n->cell.x + unitSize.x, n->cell.y + unitSize.y, n->cell.z + unitSize.z);
        NeighbourMoves around(halcyx::IntegerBox{n->cell, top}, ignoreObject, solidActors ? 1 : 0,
                              useLadders ? 1 : 0, passDoors ? 1 : 0);
        // The neighbour search passes over every object whose box misses its own.
        if (map)
            halcyx::runCachedSearch(*map, around, boxes);
        around.finish();
        if (around.firstReachable >= NeighbourMoves::NeighbourCount) {
            if (noMove())
                return;
            continue;
        }
        // The reachable neighbours in index order.
        for (uint64_t reachable = around.reachableMask(); reachable != 0; reachable &= reachable - 1) {
            const Integer3 d = NeighbourMoves::displacement(std::countr_zero(reachable));
            const Integer3 m(n->cell.x + d.x, n->cell.y + d.y, n->cell.z + d.z);
            const int32_t g = n->costSoFar + PathNode::stepCost(n->cell, m);
            if (PathNode* known = cells_.find(PathNode::cellKey(m))) {
                // Open or closed alike: a closed node takes the cheaper
                // route but is not expanded again.
                n->addNeighbour(known);
                if (g < known->costSoFar)
                    known->propagateCost(n, g);
                continue;
            }
            const int32_t h = estimateTo(m);
            PathNode* node = newNode(m, g, h, n);
            open(node, g + h);
            n->addNeighbour(node);
            ++count;
            if (count >= nodesPerSlice) {
                nodesUsed += count;
                if (nodesUsed < maxNodes) {
                    finished = false;
                    return;
                }
                finishWithoutGoal();
                return;
            }
        }
    }
    finishWithoutGoal();
}

void PathPlanner::finishWithoutGoal()
{
    if (!acceptPartial || closedCount_ == 0)
        return;
    PathNode* closest = nullptr;
    int64_t closestKey = 0;
    for (size_t i = 0; i < nextFreeNode_; ++i) {
        PathNode& node = pooled(i);
        if (node.set != PathNode::Set::Closed)
            continue;
        const int64_t key = PathNode::cellKey(node.cell);
        if (!closest || node.estimate < closest->estimate || (node.estimate == closest->estimate && key < closestKey)) {
            closest = &node;
            closestKey = key;
        }
    }
    buildRoute(closest);
}

void PathPlanner::buildRoute(PathNode* end)
{
    if (!waypoints.empty() && waypoints.front() == end->cell)
        waypoints.pop_front();
    waypoints.push_front(end->cell);
    if (!noSmoothing && end->parent)
        smoothPath(end);
    Integer3 previous;
    Integer3 direction;
    for (PathNode* v = end->parent; v; v = v->parent) {
        if (v->parent)
            direction = clampedDirection(difference(v->parent->cell, v->cell));
        if (direction == previous && !(direction == Integer3()))
            continue;
        previous = direction;
        waypoints.push_front(v->cell);
    }
    if (waypoints.size() > 1) {
        currentWaypoint = waypoints.begin();
        markedWaypoint = currentWaypoint;
        directionToWaypoint(toWorld(startCell));
    } else {
        currentWaypoint = waypoints.end();
        markedWaypoint = currentWaypoint;
    }
}

int64_t PathPlanner::distanceSq(const Integer3& a, const Integer3& b)
{
    static constexpr int64_t cap = int64_t(1) << 30;
    auto axis = [](int64_t d) {
        d = std::min(absolute(d), cap);
        return d * d;
    };
    return axis(static_cast<int64_t>(a.x) - b.x) + axis(static_cast<int64_t>(a.y) - b.y) +
        axis(static_cast<int64_t>(a.z) - b.z);
}

Integer3 PathPlanner::toCell(const Vector3& p)
{
    return Integer3(halcyx::toIntChecked(static_cast<double>(p.x * 4.0f)),
                    halcyx::toIntChecked(static_cast<double>(p.y * 4.0f)),
                    halcyx::toIntChecked(static_cast<double>(p.z * 4.0f)));
}

Vector3 PathPlanner::toWorld(const Integer3& c)
{
    return Vector3(static_cast<float>(c.x) * 0.25f, static_cast<float>(c.y) * 0.25f, static_cast<float>(c.z) * 0.25f);
}

} // namespace kyv
