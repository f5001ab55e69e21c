#pragma once
// The route of one moving unit over the map's cells (4 to a world unit, y
// the level): an A* search run in slices over the neighbour search, which
// leaves a short list of waypoint cells (where the route turns, the cell
// before the goal and the goal); then the walking of that list, the local
// replan ahead of a blocked unit, the route's length and its record in the
// unit's saved state. Owned by the unit that moves; searches the current
// world's map.
#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <vector>

#include "game/path/PathNode.h"
#include "game/path/PathNodeTable.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {
class BIStream;
class BOStream;
class MapManager;
class MapObjectCore;
} // namespace halcyx

namespace kyv {

class PathPlanner {
public:
    using WaypointList = std::list<halcyx::Integer3>;

    // Sets up a search from `start` to `goal` for a unit of `unitSize` cells
    // (its own map object `ignore` never blocks it) and runs the first slice.
    PathPlanner(const halcyx::Integer3& start, const halcyx::Integer3& goal, const halcyx::Integer3& unitSize,
                halcyx::MapObjectCore* ignore, int32_t nodesPerCall, int32_t maximumNodes, bool acceptPartial,
                float stopDistance, bool useLadders, bool solidActors, bool passDoors);
    // An empty, finished planner that a path record is read into.
    PathPlanner(const halcyx::Integer3& unitSize, halcyx::MapObjectCore* ignore, bool useLadders);
    PathPlanner(const PathPlanner&) = delete;
    PathPlanner& operator=(const PathPlanner&) = delete;
    // Releases an unfinished search, then everything.
    ~PathPlanner();

    // ---- The search
    // Runs one more slice; once a tick while `finished` is false.
    void continueSearch();
    // One slice of the A* loop; leaves `finished` set when the search is over.
    void search();
    // Releases the search data (sets, order, nodes); the route stays.
    void reset();
    // The next pool record, filled with the cell, costs and parent.
    PathNode* newNode(const halcyx::Integer3& cell, int32_t costSoFar, int32_t estimate, PathNode* parent);
    // The estimate H of a cell toward `goalCell`.
    int32_t estimateTo(const halcyx::Integer3& cell) const;
    // The number of nodes found and not yet expanded, and of nodes expanded.
    size_t openCount() const { return openCount_; }
    size_t closedCount() const { return closedCount_; }

    // ---- The route and its walking
    // True when no waypoint is left to walk.
    bool isAtEnd() const;
    // The cell of the waypoint being walked to; (0, 0, 0) at the end.
    halcyx::Integer3 currentWaypointCell() const;
    // The cell of the last waypoint (asked only while not at the end).
    halcyx::Integer3 lastWaypointCell() const;
    // Remembers the current waypoint as the mark a replan keeps from.
    void markWaypoint();
    // Unit direction from a world position toward the current waypoint; notes the offset and a ladder met.
    halcyx::Vector3 directionToWaypoint(const halcyx::Vector3& position);
    // The point reached by moving `distance` world units along the route, passing waypoints.
    halcyx::Vector3 advance(const halcyx::Vector3& position, float distance);
    // The route's length in world units from a cell through every waypoint; 0 without a finished route.
    float pathLength(const halcyx::Integer3& cell) const;

    // ---- Straightening and the local replan
    // The shortcut pass over the node chain ending at `end`.
    void smoothPath(PathNode* end);
    // One shortcut attempt at a node of the chain (a step of smoothPath).
    void tryShortcut(PathNode* node, const halcyx::Integer3& previousDirection);
    // Searches again from `newStart` to a waypoint `lookAhead` world units ahead and splices the result in.
    void replan(const halcyx::Integer3& newStart, int32_t nodesPerCall, int32_t maximumNodes, int32_t lookAhead,
                int32_t unused, float stop);
    // Cuts the route to start at `start` and end `lookAhead` world units on (a step of replan).
    void trimToLookAhead(int32_t lookAhead, const halcyx::Integer3& start);

    // ---- The path record (88 + 12 bytes a waypoint)
    // Writes the route and its parameters.
    void writePath(halcyx::BOStream& out) const;
    // Reads a record written by writePath; false (planner unchanged) when it is short or broken.
    bool readPath(halcyx::BIStream& in);
    // ---- A saved game's search under way (written after the path record)
    // Writes the search's budgets and flags, its nodes (by pool position) and its expansion order.
    void writeSearch(halcyx::BOStream& out) const;
    // Reads a record written by writeSearch into a planner just read by readPath, so that the search goes on as
    // it would have; false (the search left empty and finished) when it is short or broken.
    bool readSearch(halcyx::BIStream& in);

    // ---- Helpers on cells
    // The integer square root (largest r with r x r <= n; 0 for n <= 0).
    static int64_t integerSqrt(int64_t n);
    // v when its integer length is 1, else (0, 0, 0).
    static halcyx::Integer3 unitStep(const halcyx::Integer3& v);
    // The squared distance of two cells (each axis difference capped at 2^30).
    static int64_t distanceSq(const halcyx::Integer3& a, const halcyx::Integer3& b);
    // A world position's cell (x 4, toward zero) and a cell's world position (x 0.25).
    static halcyx::Integer3 toCell(const halcyx::Vector3& position);
    static halcyx::Vector3 toWorld(const halcyx::Integer3& cell);

    // ---- State (the owner reads finished, stuck, nodesUsed, ladderObject, finalGoalCell)
    int32_t stopDistanceSq = 0;                    // squared stop distance in cells
    int32_t nodesUsed = 0;                         // nodes counted over the finished slices
    int32_t nodesPerSlice = 0;                     // node budget of the next slice
    halcyx::MapObjectCore* ignoreObject = nullptr; // the unit's own map object, never an obstacle
    halcyx::Vector3 waypointOffset;                // from the last position asked to the current waypoint
    WaypointList waypoints;                        // the route's cells in walking order
    WaypointList::iterator currentWaypoint;        // the waypoint walked to; end: none
    WaypointList::iterator markedWaypoint;         // where a replan keeps the route from
    bool acceptPartial = false;                    // a failed search routes to the closest cell explored
    halcyx::Integer3 startCell;
    halcyx::Integer3 unitSize;
    int32_t maxNodes = 0; // node budget of the whole search
    bool noSmoothing = false;
    bool useLadders = false;
    bool solidActors = false;
    halcyx::MapObjectCore* ladderObject = nullptr; // ladder met by the last direction query
    bool stuck = false;                            // the start had no move at all
    bool passDoors = false;
    float stopDistance = 0.0f; // world units
    bool finished = false;
    bool replanFailed = false;
    uint8_t reserved[12] = {};
    halcyx::Integer3 finalGoalCell;
    halcyx::Integer3 goalCell; // the running search's goal

private:
    // An entry of the expansion order: lowest total first, then the earliest
    // inserted, as one key (the total's bits above the insertion count's; a
    // search makes fewer than 2^31 nodes, so the count fits its 32 bits).
    struct OpenEntry {
        uint64_t rank;
        PathNode* node;
    };
    // The rank of an entry of a total and an insertion count.
    static uint64_t rankOf(int32_t total, uint64_t order)
    {
        return uint64_t(static_cast<uint32_t>(total) ^ 0x80000000u) << 32 | (order & 0xFFFFFFFFu);
    }
    // Heap order of the expansion order: true when a is expanded after b.
    static bool expandsLater(const OpenEntry& a, const OpenEntry& b) { return a.rank > b.rank; }
    // The map searched: the current world's; null without a world.
    static halcyx::MapManager* searchedMap();
    // Makes the start node of a search and puts it in the open set.
    void openStart(const halcyx::Integer3& start);
    // Puts a node into the open set and the expansion order.
    void open(PathNode* node, int32_t total);
    // Takes the first node of the expansion order.
    PathNode* popOpen();
    // Ends the search when its budget or its open set is used up.
    void finishWithoutGoal();
    // Writes the route that ends at `end` into the waypoint list.
    void buildRoute(PathNode* end);
    // Drops every waypoint before `position`.
    void dropBefore(WaypointList::iterator position);

    PathNodeTable cells_;          // the open and closed sets by key
    std::vector<OpenEntry> order_; // the expansion order, a binary heap
    uint64_t nextOrder_ = 0;       // insertion count, the tie rule of the order
    size_t openCount_ = 0;
    size_t closedCount_ = 0;
    // The node at a position of the pool (below nextFreeNode_).
    PathNode& pooled(size_t i) { return *std::launder(poolBlocks_[i / PoolBlock].get() + i % PoolBlock); }
    // Ends every record taken from the pool and gives its storage back.
    void releasePool();

    // Frees a block's raw storage; its records are ended by releasePool.
    struct PoolStorageRelease {
        void operator()(PathNode* block) const { ::operator delete(static_cast<void*>(block)); }
    };
    using PoolStorage = std::unique_ptr<PathNode, PoolStorageRelease>;
    static constexpr size_t PoolBlock = 1024; // records' room taken at once when the pool grows
    // Blocks of room a released pool keeps on its thread for the next
    // search, at most (fresh room costs the system a page at a time).
    static constexpr size_t SpareBlockLimit = 128;
    // The thread's blocks of room released by earlier searches.
    static std::vector<PoolStorage>& spareBlocks();
    // Room for the node records, each record made only when taken (the
    // room is never written before use); records never move once made.
    std::vector<PoolStorage> poolBlocks_;
    size_t nextFreeNode_ = 0; // the next free record
};

} // namespace kyv
