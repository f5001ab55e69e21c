// The controller's node tables: routes from tagged waypoints, the random
// route, the perimeter ring and the leader of "Follow"; a member's next node
// and its goal on it.
#include <algorithm>

#include "game/entity/BrainBody.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/ai/Controller.h"
#include "game/world/World.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Where the reports of the mission's route data come from.
constexpr const char* routeReportSource = "game/entity/ai/controller_types";

bool routeTypeIs(const WideString& type, const char* name)
{
    return type.compare(WideString(name)) == 0;
}

// A position in map units, cut toward zero.
int32_t mapUnits(float value)
{
    return halcyx::toIntChecked(value * 4.0f);
}

// Without a World the list is empty, which the builders treat like a tag nobody carries.
std::vector<EntityHandle> taggedEntities(const WideString& tag)
{
    std::vector<EntityHandle> found;
    if (World* world = dynamic_cast<World*>(EntityWorld::current()))
        world->findTaggedEntities(tag, found);
    return found;
}

} // namespace

// Appends the tagged waypoints in order of their index, because the links between nodes are
// positions in this table. It expects the table to be empty, as applyMoveType leaves it. Members
// are given no node here; each picks the nearest one when chooseNextWaypoint is first called for
// it.
void Controller::buildWaypointList()
{
    std::vector<EntityHandle> tagged = taggedEntities(moveTargetTag_);
    const std::string tag = moveTargetTag_.toUtf8();
    if (tagged.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 1, "Controller: %d, has no waypoints",
                              playerIndex_);
        return;
    }
    // Equal indexes keep the registry's order, so every peer builds the same table.
    std::stable_sort(tagged.begin(), tagged.end(), [](EntityHandle a, EntityHandle b) {
        return a.get()->waypointIndex() < b.get()->waypointIndex();
    });
    // Counts accepted waypoints only, so it is the position each one gets in the table. With
    // indexes 0, 1 and 3 the third node lands at 2 and is reported as "3 should be 2", yet it
    // stays in the route.
    int32_t i = 0;
    for (EntityHandle handle : tagged) {
        Entity& point = *handle.get();
        if (point.isPlacedOnMap() && point.isWayPoint()) {
            waypoints_.emplace_back(handle);
            if (point.waypointIndex() != i) {
                const Vector3 at = point.getPosition();
                halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 2,
                                      "Waypoint index: %d should be: %d, in list: %s. Location(%d, %d, %d)",
                                      point.waypointIndex(), i, tag.c_str(), mapUnits(at.x), mapUnits(at.y),
                                      mapUnits(at.z));
            }
            ++i;
        } else {
            halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 3,
                                  "Object tagged: %s, is not a bound waypoint.", tag.c_str());
        }
    }
    // Links may point forward, so they are checked only once the table is complete. A link that is
    // too large is reported but kept; a member sent there has no node, and findWaypoint resets it.
    const int32_t count = static_cast<int32_t>(waypoints_.size());
    for (int32_t j = 0; j < count; ++j)
        for (int32_t t : waypoints_[static_cast<size_t>(j)].next)
            if (t >= count) {
                const Vector3 at = waypoints_[static_cast<size_t>(j)].waypoint.get()->getPosition();
                halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 4,
                                      "Waypoint list %s, node: %d. Next node %d is larger than the list. "
                                      "Location(%d, %d, %d)",
                                      tag.c_str(), j, t, mapUnits(at.x), mapUnits(at.y), mapUnits(at.z));
            }
}

void Controller::buildRandomWaypointList()
{
    const std::vector<EntityHandle> tagged = taggedEntities(moveTargetTag_);
    if (tagged.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 1, "Controller: %d, has no waypoints",
                              playerIndex_);
        return;
    }
    // No sorting is needed, since chooseNextWaypoint draws an index and does not follow links for
    // this move type.
    for (EntityHandle handle : tagged) {
        Entity& point = *handle.get();
        if (point.isPlacedOnMap() && point.isWayPoint())
            waypoints_.emplace_back(handle);
        else
            halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 3,
                                  "Object tagged: %s, is not a bound waypoint.", moveTargetTag_.toUtf8().c_str());
    }
}

void Controller::buildPerimeterList()
{
    const Vector3& low = workingZone_.minimum;
    const Vector3& high = workingZone_.maximum;
    const float y = high.y;
    const float midX = (low.x + high.x) / 2.0f;
    const float midZ = (low.z + high.z) / 2.0f;
    // Corners and side middles in order around the zone, at its top height. For a zone from 0 to
    // 40 in x and z the ring runs (0, 40), (20, 40), (40, 40), (40, 20), (40, 0), (20, 0), (0, 0),
    // (0, 20).
    const Vector3 ring[8] = {Vector3(low.x, y, high.z), Vector3(midX, y, high.z),  Vector3(high.x, y, high.z),
                             Vector3(high.x, y, midZ),  Vector3(high.x, y, low.z), Vector3(midX, y, low.z),
                             Vector3(low.x, y, low.z),  Vector3(low.x, y, midZ)};
    // The remainder closes the ring: node 7 leads back to node 0.
    for (int32_t k = 0; k < 8; ++k)
        waypoints_.emplace_back(ring[k], Vector3(), std::vector<int32_t>{(k + 1) % 8});
    std::vector<EntityHandle> squad = members();
    // applyMoveType has just reset the members to node -1, so each one joins the ring at its
    // nearest node.
    for (EntityHandle member : squad)
        chooseNextWaypoint(member);
    for (EntityHandle member : squad)
        findWaypoint(member);
}

void Controller::findFollowTarget()
{
    const std::vector<EntityHandle> tagged = taggedEntities(moveTargetTag_);
    const std::string tag = moveTargetTag_.toUtf8();
    // Only a tag carried by exactly one entity names a leader. In the other cases a warning is
    // given and followTarget_ keeps its value.
    if (tagged.size() == 1)
        followTarget_ = tagged.front();
    else if (tagged.size() > 1)
        halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 5, "Too many entities with tag: %s",
                              tag.c_str());
    else
        halcyx::reportErrorAt(halcyx::warningChannel, routeReportSource, 6, "No entities with tag: %s", tag.c_str());
}

// Moves the member's node index on and tells whether it changed. The goal is not touched, so
// callers follow up with findWaypoint, which copies the node's position into it.
bool Controller::chooseNextWaypoint(EntityHandle member)
{
    if (waypoints_.empty()) {
        resetMember(member);
        return false;
    }
    Entity& unit = *member.get();
    const int32_t n = static_cast<int32_t>(waypoints_.size());
    halcyx::Random& random = BrainWorld::current().worldRandom();
    if (routeTypeIs(moveType_, "RandomWaypoints")) {
        int32_t u = static_cast<int32_t>(random.next() % static_cast<uint32_t>(n));
        // Drawing the current node again moves on to the one after it, so a table of two or more
        // nodes never repeats a node at once. With a single node the index stays 0.
        if (u == unit.getNextWaypoint())
            u = (u + 1) % n;
        unit.setNextWaypoint(u);
        return true;
    }
    const int32_t k = unit.getNextWaypoint();
    if (k >= 0) {
        // Stays -1 for an index beyond the table or a node without links, which ends the route.
        // The next call then takes the nearest node.
        int32_t chosen = -1;
        if (k < n) {
            const std::vector<int32_t>& next = waypoints_[static_cast<size_t>(k)].next;
            if (!next.empty()) {
                const int32_t last = static_cast<int32_t>(next.size()) - 1;
                const float pick = random.range(0.0f, static_cast<float>(next.size()));
                // Cutting the draw gives each link an equal share: with three links a pick of 2.7
                // becomes 2. The limit keeps a pick of exactly 3.0 inside the list. A single link
                // still costs a world draw.
                const int32_t m = std::min(halcyx::toIntChecked(pick), last);
                chosen = next[static_cast<size_t>(m)];
            }
        }
        unit.setNextWaypoint(chosen);
        // A node that links to itself counts as no change, so chooseDestination leaves the goal as
        // it is.
        return chosen != k;
    }
    unit.setNextWaypoint(nearestNode(member));
    return true;
}

// Copies the position of the member's node into its move goal. A member without a valid node is
// reset instead, so it stops where it stands, for instance at the end of a route.
bool Controller::findWaypoint(EntityHandle member)
{
    Entity& unit = *member.get();
    if (!unit.isActor()) {
        debugMessage("Non actor passed into findWaypoint");
        return false;
    }
    const WaypointNode* node = memberNode(member);
    if (node == nullptr) {
        resetMember(member);
        return false;
    }
    if (BrainBody* body = dynamic_cast<BrainBody*>(&unit))
        body->setMoveGoal(node->position);
    return true;
}

// Compares squared distances, which order the nodes just as the distances would. Of equally near
// nodes the earlier one wins. An empty table would give 0, but chooseNextWaypoint returns before
// asking in that case.
int32_t Controller::nearestNode(EntityHandle unit)
{
    const Vector3 at = unit.get()->getPosition();
    int32_t best = 0;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < waypoints_.size(); ++i) {
        const Vector3 d = waypoints_[i].position - at;
        const float squared = d.dot(d);
        if (i == 0 || squared < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = squared;
        }
    }
    return best;
}

// Measures from the entry before k in the table, not from the node the member really came by.
// Without a usable leg the length is 5, which arrivalRadius turns into its minimum of 2.
float Controller::legLength(int32_t k)
{
    const int32_t n = static_cast<int32_t>(waypoints_.size());
    if (k < 0 || k >= n)
        return 5.0f;
    // Adding n before the remainder keeps the index from going negative: for k = 0 in a table of 4
    // it is 3.
    const WaypointNode& before = waypoints_[static_cast<size_t>((k + n - 1) % n)];
    if (before.next.empty())
        return 5.0f;
    return (before.position - waypoints_[static_cast<size_t>(k)].position).length();
}

// Gives null for -1 and for an index the table no longer has. The pointer goes straight into
// waypoints_, so it must not be kept across anything that appends to or clears the table.
const WaypointNode* Controller::memberNode(EntityHandle member)
{
    const int32_t k = member.get()->getNextWaypoint();
    if (k < 0 || k >= static_cast<int32_t>(waypoints_.size()))
        return nullptr;
    return &waypoints_[static_cast<size_t>(k)];
}

WideString Controller::getMemberAction(EntityHandle member)
{
    const WaypointNode* node = memberNode(member);
    // A member without a node has no action, so the result is an empty string.
    return node != nullptr ? EntityHandle(node->waypoint).get()->getWaypointAction() : WideString();
}

bool Controller::getMemberRepeatAction(EntityHandle member)
{
    const WaypointNode* node = memberNode(member);
    // The null test comes first, so a member without a node never repeats an action.
    return node != nullptr && EntityHandle(node->waypoint).get()->getRepeatAction();
}

} // namespace kyv
