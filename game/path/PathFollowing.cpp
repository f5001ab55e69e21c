// What the planner does with a route once it exists: the shortcut pass, the
// walking queries, the local replan, the route's length and its record.
#include <algorithm>

#include "game/entity/EntityWorld.h"
#include "game/path/PathPlanner.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;

namespace {

Integer3 cellDifference(const Integer3& a, const Integer3& b)
{
    // Subtracting in 64 bits keeps cells far apart from overflowing a signed 32-bit value before
    // the result is narrowed.
    return Integer3(static_cast<int32_t>(static_cast<int64_t>(a.x) - b.x),
                    static_cast<int32_t>(static_cast<int64_t>(a.y) - b.y),
                    static_cast<int32_t>(static_cast<int64_t>(a.z) - b.z));
}

// The sum is formed in 64 bits for the same reason as in cellDifference.
int32_t plus(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<int64_t>(a) + b);
}

// True when anything the search counts touches the box.
bool touches(halcyx::MapManager* map, const Integer3& minimum, const Integer3& maximum, halcyx::MapObjectCore* ignore,
             bool entitiesAndFullHeight)
{
    halcyx::TouchSearch search(minimum, maximum, ignore);
    // One flag sets both options: the test for a free body uses them, the test for floor below
    // does not.
    search.anyKind = entitiesAndFullHeight ? 1 : 0;
    search.fullHeight = entitiesAndFullHeight ? 1 : 0;
    if (map)
        map->runSearch(search);
    return search.result != nullptr;
}

// Covers every field after the waypoints, reserved bytes included. It must change together with
// writePath and readPath.
constexpr size_t RecordFixedBytes = 84; // the record less its count
constexpr size_t WaypointBytes = 12;

} // namespace

// The square root rounded down, by Newton's steps in whole numbers. For 10 the guesses are 5, then
// 3; the next is 3 again, no longer smaller, so 3 is returned. Negative input gives 0.
int64_t PathPlanner::integerSqrt(int64_t n)
{
    if (n <= 1)
        return n < 0 ? 0 : n;
    int64_t r = n >> 1;
    for (;;) {
        const int64_t next = (n / r + r) >> 1;
        if (next >= r)
            return r;
        r = next;
    }
}

// Keeps a step to a neighbouring cell and turns all else into zero. (1, 0, -1) has squared length
// 2 and stays; (2, 0, 0) has 4 and becomes zero, as does a step of no length.
Integer3 PathPlanner::unitStep(const Integer3& v)
{
    const int64_t lengthSq =
        static_cast<int64_t>(v.x) * v.x + static_cast<int64_t>(v.y) * v.y + static_cast<int64_t>(v.z) * v.z;
    return lengthSq >= 1 && lengthSq <= 3 ? v : Integer3();
}

// Walks the parent links from the end node back to the start. The parent is read again after
// tryShortcut, so the walk goes on from the far end of a new shortcut and not through the nodes it
// skipped.
void PathPlanner::smoothPath(PathNode* end)
{
    Integer3 previous;
    for (PathNode* p = end; p && p->parent;) {
        tryShortcut(p, previous);
        PathNode* next = p->parent;
        // Zero after a shortcut longer than one cell, as unitStep drops such steps.
        previous = unitStep(cellDifference(next->cell, p->cell));
        p = next;
    }
}

void PathPlanner::tryShortcut(PathNode* p, const Integer3& previous)
{
    PathNode* s = p->parent;
    if (!s)
        return;
    Integer3 direction = unitStep(cellDifference(s->cell, p->cell));
    // Looks past nodes that continue the last direction. s moves on after each comparison: with
    // previous (1, 0, 0), p at x 0 and ancestors at 1, 2 and 3, the cell at 2 already gives zero
    // and s ends at 3. Running out of ancestors gives up the shortcut.
    while (direction == previous) {
        direction = unitStep(cellDifference(s->cell, p->cell));
        s = s->parent;
        if (!s)
            return;
    }
    PathNode* t = s;
    // Goes on to the first ancestor that shares x or z with p, so a shortcut runs along one axis.
    // It must also lie at the same height.
    while (t && t->cell.z != p->cell.z && t->cell.x != p->cell.x)
        t = t->parent;
    if (!t || t->cell.y != p->cell.y)
        return;
    halcyx::MapManager* map = searchedMap();
    const Integer3& a = p->cell;
    const Integer3& b = t->cell;
    const int32_t lowX = std::min(a.x, b.x);
    const int32_t highX = std::max(a.x, b.x);
    const int32_t lowZ = std::min(a.z, b.z);
    const int32_t highZ = std::max(a.z, b.z);
    // The box covers the unit's whole size at both ends and between them. Anything in it except
    // ignoreObject refuses the shortcut.
    if (touches(map, Integer3(lowX, a.y, lowZ),
                Integer3(plus(highX, unitSize.x), plus(a.y, unitSize.y), plus(highZ, unitSize.z)), ignoreObject, true))
        return;
    // Every row between the two ends needs floor under it.
    if (a.x == b.x) {
        // Tests the layer one cell below the unit's footprint at each step; a single gap is enough
        // to refuse.
        for (int64_t z = lowZ; z < highZ; ++z) {
            const int32_t row = static_cast<int32_t>(z);
            if (!touches(map, Integer3(a.x, plus(a.y, -1), row),
                         Integer3(plus(a.x, unitSize.x), a.y, plus(row, unitSize.z)), ignoreObject, false))
                return;
        }
    } else {
        for (int64_t x = lowX; x < highX; ++x) {
            const int32_t row = static_cast<int32_t>(x);
            if (!touches(map, Integer3(row, plus(a.y, -1), a.z),
                         Integer3(plus(row, unitSize.x), a.y, plus(a.z, unitSize.z)), ignoreObject, false))
                return;
        }
    }
    // Relinking takes the nodes between out of the route; they are not freed here.
    p->parent = t;
}

bool PathPlanner::isAtEnd() const
{
    // An empty route counts as at its end too, so callers need no separate test before reading the
    // current waypoint.
    return currentWaypoint == waypoints.end();
}

Integer3 PathPlanner::currentWaypointCell() const
{
    return isAtEnd() ? Integer3() : *currentWaypoint;
}

Integer3 PathPlanner::lastWaypointCell() const
{
    return waypoints.empty() ? Integer3() : waypoints.back();
}

void PathPlanner::markWaypoint()
{
    // replan later drops the waypoints before this mark and keeps the marked one.
    markedWaypoint = currentWaypoint;
}

// Returns the unit direction to the current waypoint and keeps the full offset in waypointOffset.
// At the end of the route it returns that kept offset, which is not scaled to length 1. Otherwise
// each call decides ladderObject anew.
Vector3 PathPlanner::directionToWaypoint(const Vector3& position)
{
    if (isAtEnd())
        return waypointOffset;
    ladderObject = nullptr;
    const Vector3 d = toWorld(*currentWaypoint) - position;
    // Ladders matter only when the waypoint lies higher or lower. The search box reaches one cell
    // beyond the unit on each side, and the last climbable object found is kept.
    if (d.y != 0.0f) {
        const Integer3 c = toCell(position);
        halcyx::ListCollision search(
            Integer3(plus(c.x, -1), c.y, plus(c.z, -1)),
            Integer3(plus(plus(c.x, unitSize.x), 1), plus(c.y, unitSize.y), plus(plus(c.z, unitSize.z), 1)), nullptr);
        if (halcyx::MapManager* map = searchedMap())
            map->runSearch(search);
        for (halcyx::MapObjectCore* object : search.results)
            if (object->flags & halcyx::MapSearch::FlagClimbable)
                ladderObject = object;
    }
    waypointOffset = d;
    return d.normalized();
}

// Spends the distance waypoint by waypoint and moves currentWaypoint along. With 3 to go, a
// waypoint 2 away and the next 5 further, it lands on the first and walks the remaining 1 towards
// the second. When the route ends early, the rest is lost and the last waypoint is returned.
Vector3 PathPlanner::advance(const Vector3& start, float distance)
{
    Vector3 position = start;
    while (!isAtEnd()) {
        const Vector3 direction = directionToWaypoint(position);
        const Vector3 moved = position + direction * distance;
        const Vector3 w = toWorld(*currentWaypoint);
        const Vector3 toW = position - w;
        // Compared as squares; a distance that just reaches the waypoint counts as reached.
        if (distance * distance < toW.dot(toW))
            return moved;
        ++currentWaypoint;
        distance -= toW.length();
        position = w;
    }
    return position;
}

float PathPlanner::pathLength(const Integer3& cell) const
{
    // The length counts from the given cell through the whole list, not from the current waypoint,
    // and is 0 while the search is unfinished.
    if (!finished || waypoints.empty())
        return 0.0f;
    float length = 0.0f;
    Vector3 p = toWorld(cell);
    for (const Integer3& waypoint : waypoints) {
        const Vector3 w = toWorld(waypoint);
        length += (w - p).length();
        p = w;
    }
    return length;
}

void PathPlanner::dropBefore(WaypointList::iterator position)
{
    // The waypoint at the position stays; iterators to the erased ones must not be used again.
    waypoints.erase(waypoints.begin(), position);
}

// Searches a new way only to a point a little ahead on the old route and keeps the rest behind it.
// When the search adds nothing, the old route comes back and replanFailed is set.
void PathPlanner::replan(const Integer3& newStart, int32_t nodesPerCall, int32_t maximumNodes, int32_t lookAhead,
                         int32_t /*unused*/, float stop)
{
    // Whatever an earlier search left goes first, its closed set included:
    // its nodes are about to be reused.
    reset();
    startCell = newStart;
    maxNodes = maximumNodes;
    noSmoothing = true;
    solidActors = true;
    stuck = false;
    acceptPartial = false;
    ladderObject = nullptr;
    // 46340 is the largest whole number whose square fits a signed 32-bit value. A stop of 1.5
    // becomes 6 cells, 36 squared.
    const int32_t s = halcyx::toIntChecked(static_cast<double>(stop * 4.0f), -46340, 46340, 0);
    stopDistanceSq = s * s;
    nodesPerSlice = std::min(nodesPerCall, maximumNodes);
    nodesUsed = 0;

    dropBefore(markedWaypoint);
    currentWaypoint = waypoints.begin();
    markedWaypoint = currentWaypoint;
    // Copied after the walked part was dropped but before trimming, so a failed search restores
    // the route from the mark onwards.
    const WaypointList backup = waypoints;
    trimToLookAhead(lookAhead, newStart);
    currentWaypoint = waypoints.begin();
    if (!waypoints.empty()) {
        // The first waypoint left is where the new piece has to join. With none left the search
        // heads for the final goal and uses the route's own stop distance.
        goalCell = waypoints.front();
    } else {
        goalCell = finalGoalCell;
        const int32_t f = halcyx::toIntChecked(static_cast<double>(stopDistance * 4.0f), -46340, 46340, 0);
        stopDistanceSq = f * f;
    }

    const int64_t toGoal = distanceSq(newStart, goalCell);
    // Gives up the detour when the final goal is clearly nearer than the joining point. With
    // squared distances of 240 to the joining point and 100 to the final goal, 150 < 240 ends the
    // route as finished and empty, without counting as failed.
    if (toGoal < 250 && 1.5 * static_cast<double>(distanceSq(newStart, finalGoalCell)) < static_cast<double>(toGoal)) {
        waypoints.clear();
        currentWaypoint = waypoints.end();
        markedWaypoint = currentWaypoint;
        finished = true;
        replanFailed = false;
        return;
    }

    openStart(newStart);
    const size_t count0 = waypoints.size();
    finished = false;
    // A failure already set here skips the search; the count then stays the same and the backup is
    // restored below.
    if (replanFailed) {
        finished = true;
    } else {
        // Keeps the slice within what is left of the whole node budget.
        nodesPerSlice = std::min(maxNodes - nodesUsed, nodesPerSlice);
        search();
    }
    // A slice that did not finish (a budget per call below the whole) is a
    // failed replan: the search does not go on behind the restored route.
    finished = true;
    reset();
    // Success is judged by the number of waypoints alone: an unchanged count means that no new
    // piece was added.
    if (waypoints.size() == count0) {
        waypoints = backup;
        replanFailed = true;
    } else {
        replanFailed = false;
    }
    // Assigning or changing the list can leave both iterators pointing at old waypoints, so they
    // are set anew in either case.
    currentWaypoint = waypoints.begin();
    markedWaypoint = currentWaypoint;
}

void PathPlanner::trimToLookAhead(int32_t lookAhead, const Integer3& start)
{
    if (isAtEnd())
        return;
    // Look-ahead in quarter units, the scale of the cells, multiplied in 64 bits against overflow.
    const float limit = static_cast<float>(static_cast<int64_t>(lookAhead) * 4);
    dropBefore(markedWaypoint);
    // With the start in front, the first stretch counts towards the look-ahead as well.
    waypoints.push_front(start);
    currentWaypoint = waypoints.begin();
    float sum = 0.0f;
    if (limit > 0.0f) {
        do {
            if (isAtEnd())
                break;
            markedWaypoint = currentWaypoint;
            ++currentWaypoint;
            // Stretches that change height add nothing to the sum.
            if (!isAtEnd() && currentWaypoint->y == markedWaypoint->y)
                sum += static_cast<float>(integerSqrt(distanceSq(*currentWaypoint, *markedWaypoint)));
        } while (sum < limit);
    }
    // Without a look-ahead the loop never ran; the start stays in front and becomes replan's goal.
    if (currentWaypoint == waypoints.begin())
        return;
    dropBefore(markedWaypoint);
    const int32_t over = halcyx::toIntChecked(static_cast<double>(sum - limit));
    // With a look-ahead of 5 the limit is 20. Waypoints reached at 12 and 26 overshoot by 6, or
    // 1.5 units, so the joining point is moved back along the last stretch. Below 1 unit the
    // current waypoint itself serves. A route shorter than the limit gives a negative value and
    // leaves the list empty.
    if (static_cast<float>(over) * 0.25f < 1.0f) {
        dropBefore(currentWaypoint);
        return;
    }
    const Vector3 p = toWorld(*markedWaypoint);
    const Vector3 c = toWorld(*currentWaypoint);
    const Vector3 u = (c - p).normalized();
    *markedWaypoint = toCell(c - u * (static_cast<float>(over) * 0.25f));
}

// Field order and widths are the saved format: readPath must read them in just this order. The
// marked waypoint is not written.
void PathPlanner::writePath(halcyx::BOStream& out) const
{
    out.writeUInt(static_cast<uint32_t>(waypoints.size()));
    int32_t index = 0;
    int32_t current = static_cast<int32_t>(waypoints.size());
    for (auto it = waypoints.begin(); it != waypoints.end(); ++it, ++index) {
        if (it == currentWaypoint)
            current = index;
        out.writeInt(it->x);
        out.writeInt(it->y);
        out.writeInt(it->z);
    }
    out.writeFloat(waypointOffset.x);
    out.writeFloat(waypointOffset.y);
    out.writeFloat(waypointOffset.z);
    // A route walked to its end is written with index n, so that it reads
    // back finished rather than starting over.
    out.writeInt(current);
    for (const Integer3* cell : {&startCell, &unitSize}) {
        out.writeInt(cell->x);
        out.writeInt(cell->y);
        out.writeInt(cell->z);
    }
    out.writeByte(useLadders ? 1 : 0);
    out.writeByte(passDoors ? 1 : 0);
    out.writeFloat(stopDistance);
    out.writeByte(finished ? 1 : 0);
    out.writeByte(replanFailed ? 1 : 0);
    // Carried through unchanged, so that a record read and written again keeps these bytes.
    out.write(reserved, sizeof reserved);
    for (const Integer3* cell : {&finalGoalCell, &goalCell}) {
        out.writeInt(cell->x);
        out.writeInt(cell->y);
        out.writeInt(cell->z);
    }
}

bool PathPlanner::readPath(halcyx::BIStream& in)
{
    auto readCell = [&in]() {
        const int32_t x = in.readInt();
        const int32_t y = in.readInt();
        const int32_t z = in.readInt();
        return Integer3(x, y, z);
    };
    const uint32_t count = in.readUInt();
    // Checked before the list grows: a count of 3 needs 3 * 12 + 84 = 120 bytes still in the
    // stream. The product is taken in 64 bits, as a damaged count could overflow 32.
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * WaypointBytes + RecordFixedBytes))
        return false;
    WaypointList cells;
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        cells.push_back(readCell());
    Vector3 offset;
    offset.x = in.readFloat();
    offset.y = in.readFloat();
    offset.z = in.readFloat();
    const int32_t index = in.readInt();
    const Integer3 start = readCell();
    const Integer3 size = readCell();
    const bool ladders = in.readByte() != 0;
    const bool doors = in.readByte() != 0;
    const float stop = in.readFloat();
    const bool done = in.readByte() != 0;
    const bool failed = in.readByte() != 0;
    uint8_t spare[sizeof reserved] = {};
    in.read(spare, sizeof spare);
    const Integer3 finalGoal = readCell();
    const Integer3 goal = readCell();
    // Everything was read into locals, so a failed read leaves the planner as it was.
    if (in.failed())
        return false;

    waypoints.swap(cells);
    // The index is limited to the list: count itself (or more) means the end.
    const int64_t position = std::clamp<int64_t>(index, 0, static_cast<int64_t>(count));
    // Set after the swap, since the old iterator belongs to the replaced list. With 3 waypoints,
    // an index of 5 gives the end and -1 the first.
    currentWaypoint = std::next(waypoints.begin(), static_cast<std::ptrdiff_t>(position));
    markedWaypoint = currentWaypoint;
    waypointOffset = offset;
    startCell = start;
    unitSize = size;
    useLadders = ladders;
    passDoors = doors;
    stopDistance = stop;
    finished = done;
    replanFailed = failed;
    std::copy(std::begin(spare), std::end(spare), std::begin(reserved));
    finalGoalCell = finalGoal;
    goalCell = goal;
    return true;
}

} // namespace kyv
