// The controller's movement decisions: applying the move type, taking
// members in and out, destinations with group formation, the move check,
// waits, facings, flight, the floor probe and random moves.
#include <algorithm>

#include "game/entity/BrainBody.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/ai/Controller.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Converts the radians of the arc cosine in chooseDestination, whose angle limit is given in
// degrees.
constexpr float moveDegreesPerRadian = 57.29578f;

bool moveTypeIs(const WideString& type, const char* name)
{
    return type.compare(WideString(name)) == 0;
}

// The cast gives null for a member that is not a BrainBody, so each caller tests the result before
// using it.
BrainBody* moveBody(EntityHandle member)
{
    return dynamic_cast<BrainBody*>(member.get());
}

// A member without a BrainBody has the zero vector as its goal, which offsetToGoal reads as no
// goal at all.
Vector3 memberGoal(EntityHandle member)
{
    BrainBody* body = moveBody(member);
    return body != nullptr ? body->getMoveGoal() : Vector3();
}

void setMemberGoal(EntityHandle member, const Vector3& goal)
{
    if (BrainBody* body = moveBody(member))
        body->setMoveGoal(goal);
}

// Half the average of the box's width and depth, in world units. The box counts quarter units, so
// a 4 by 4 box is 1 by 1 in the world and gives 8 * 0.0625 = 0.5.
float moveFootprint(Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    return static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z)) * 0.0625f;
}

// Distance between the centres less both footprints: centres 5 apart with footprints of 0.5 leave
// 4. Overlapping bodies give 0.001 instead of zero or a negative gap, so scaling a direction by
// the gap cannot flip it or wipe it out.
float moveEdgeGap(Entity& a, Entity& b)
{
    const float gap = (a.getPosition() - b.getPosition()).length() - moveFootprint(a) - moveFootprint(b);
    return std::max(gap, 0.001f);
}

// Row 2 of the orientation is the forward axis; formationPosition takes row 0 as the sideways one.
Vector3 facingOf(Entity& entity)
{
    return entity.orientation.row(2);
}

// An exact test, since the zero vector stands for "not set" in zones, goals and direction_.
bool isZeroVector(const Vector3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Draws come from the generator the whole world shares, so peers stay alike only while they make
// the same draws in the same order. Adding, dropping or reordering a draw changes the ones after
// it.
halcyx::Random& moveRandom()
{
    return BrainWorld::current().worldRandom();
}

// One step of the world's generator as u in [0, 1).
float unitDraw()
{
    return static_cast<float>(moveRandom().next()) * 0.000030518f;
}

World* moveWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// Inside the map's extent in x and z (the zone "Anywhere" spans it).
bool insideMap(const Vector3& p)
{
    World* world = moveWorld();
    // Without a World no point counts as inside, so canMoveTo refuses each destination.
    if (world == nullptr)
        return false;
    const WorldZone map = world->findZone(WideString("Anywhere"));
    // The low edges belong to the map and the high edges do not.
    return map.minimum.x <= p.x && p.x < map.maximum.x && map.minimum.z <= p.z && p.z < map.maximum.z;
}

// The way still to go from the member's leading edge to the goal.
Vector3 offsetToGoal(Entity& member, const Vector3& goal)
{
    // No goal means no way to go, which chooseDestination takes as having arrived.
    if (isZeroVector(goal))
        return Vector3();
    // u points from the goal back to the member, so stepping against it by the footprint reaches
    // the edge nearest the goal. With the member at x = 10, the goal at x = 0 and a footprint of
    // 0.5, that edge is at 9.5 and the offset is -9.5.
    const Vector3 u = (member.getPosition() - goal).normalized();
    return goal - (member.getPosition() - u * moveFootprint(member));
}

} // namespace

// ---- Applying the move type

void Controller::applyMoveType()
{
    // The code below, applyStationary included, uses moveWorld() without testing it again, so this
    // check has to come first.
    if (playerIndex_ < 0 || moveWorld() == nullptr)
        return;
    // A zone with both corners at zero was never set and becomes the whole map. This precedes the
    // zone centre and the perimeter ring, which are worked out from its corners.
    if (isZeroVector(workingZone_.minimum) && isZeroVector(workingZone_.maximum))
        workingZone_ = moveWorld()->findZone(WideString("Anywhere"));
    computeSquadCentre();
    zoneCentre_ = Vector3((workingZone_.minimum.x + workingZone_.maximum.x) / 2.0f, workingZone_.minimum.y,
                          (workingZone_.minimum.z + workingZone_.maximum.z) / 2.0f);
    // The builders append to the table, so it is emptied first. The members are then reset to node
    // -1, so that none keeps an index into the old table.
    waypoints_.clear();
    std::vector<EntityHandle> squad = members();
    for (EntityHandle member : squad)
        resetMember(member);
    if (moveTypeIs(moveType_, "Deactivate"))
        for (EntityHandle member : squad)
            deactivateMember(member);
    else if (moveTypeIs(moveType_, "Waypoints"))
        buildWaypointList();
    else if (moveTypeIs(moveType_, "RandomWaypoints"))
        buildRandomWaypointList();
    else if (moveTypeIs(moveType_, "Stationary"))
        applyStationary();
    else if (moveTypeIs(moveType_, "PerimeterZone"))
        buildPerimeterList();
    else if (moveTypeIs(moveType_, "Follow")) {
        // A leader given by handle stands; otherwise it is looked up by the move target tag.
        if (!followByHandle_)
            findFollowTarget();
    } else if (moveTypeIs(moveType_, "Flee"))
        applyFlee();
    else
        debugMessage("Uknown moveType: %s", moveType_.toUtf8().c_str());
}

void Controller::beginControl()
{
    // Members are attached first. Nodes that addMember appends for them here do not last, because
    // applyMoveType clears the table when it rebuilds it.
    std::vector<EntityHandle> squad = members();
    for (EntityHandle member : squad)
        addMember(member);
    // An empty squad falls back on the entity that a null handle yields, so position and
    // orientation are still assigned.
    Entity& first = squad.empty() ? *EntityHandle().get() : *squad.front().get();
    orientation = first.orientation;
    position = first.getPosition();
    // The zones are looked up again by name before applyMoveType, which reads their corners.
    if (World* world = moveWorld()) {
        workingZone_ = world->findZone(workingZone_.name);
        retreatZone_ = world->findZone(retreatZone_.name);
    }
    applyMoveType();
    if (randMove_ != 0) {
        moveStationary();
        setCommunicate(0);
    }
}

void Controller::startMission()
{
    beginControl();
}

// Brings one member in without rebuilding the table for the others. The reset leaves it at node
// -1, so on a fixed route or the perimeter it starts at the nearest node, while a stationary one
// gets a new node of its own. Follow and Flee need no node here.
bool Controller::addMember(EntityHandle member)
{
    resetMember(member);
    // The controller is recorded on the entity attached to the member, not on the member itself.
    member.get()->attached().get()->setController(handle());
    if (moveTypeIs(moveType_, "Deactivate")) {
        deactivateMember(member);
    } else if (moveTypeIs(moveType_, "Stationary")) {
        stationMember(member);
    } else if (moveTypeIs(moveType_, "Waypoints") || moveTypeIs(moveType_, "RandomWaypoints") ||
               moveTypeIs(moveType_, "PerimeterZone")) {
        chooseNextWaypoint(member);
        findWaypoint(member);
    }
    return true;
}

bool Controller::removeMember(EntityHandle member)
{
    // The reset drops the member's node and makes its present place its goal, so it does not go on
    // toward a goal set by this controller.
    resetMember(member);
    member.get()->attached().get()->setController(EntityHandle());
    return true;
}

// Puts a member back to having no node, with its own position as its goal. The next
// chooseNextWaypoint on a fixed route then starts from the nearest node.
bool Controller::resetMember(EntityHandle member)
{
    Entity& unit = *member.get();
    setMemberGoal(member, unit.getPosition());
    unit.setNextWaypoint(-1);
    Entity& brain = *unit.attached().get();
    // The random delay of up to 0.5 spreads the thinking of members that are reset together. It
    // costs one world draw per reset, so the order of resets matters too.
    brain.setNextEngineThink(currentWorldTime() + moveRandom().range(0.0f, 0.5f));
    if (BaseAI* ai = dynamic_cast<BaseAI*>(&brain))
        ai->setWaitUntil(1.0f);
    BrainBody* body = moveBody(member);
    // A body put to sleep by "Deactivate" wakes once the move type is another one; under
    // "Deactivate" itself it is left as it is.
    if (body != nullptr && !body->isActivated() && !moveTypeIs(moveType_, "Deactivate"))
        body->activate();
    return true;
}

void Controller::deactivateMember(EntityHandle member)
{
    if (BrainBody* body = moveBody(member))
        body->deactivate();
}

// Gives a living actor a node of its own at the place where it stands, with its present facing.
// The sole link, -1, leads nowhere. Others get no node and false.
bool Controller::stationMember(EntityHandle member)
{
    Entity& unit = *member.get();
    if (!unit.isActor() || !unit.isAlive())
        return false;
    waypoints_.emplace_back(unit.getPosition(), facingOf(unit), std::vector<int32_t>{-1});
    // The node just appended is the last one, so the third post has index 2.
    unit.setNextWaypoint(static_cast<int32_t>(waypoints_.size()) - 1);
    setMemberGoal(member, unit.getPosition());
    return true;
}

void Controller::applyStationary()
{
    for (EntityHandle member : members())
        stationMember(member);
    // Without the flag direction_ keeps its value; randomMove draws a heading of its own when that
    // is zero.
    if (headForMapCentre_ == 0)
        return;
    computeSquadCentre();
    const WorldZone map = moveWorld()->findZone(WideString("Anywhere"));
    const Vector3 centre((map.minimum.x + map.maximum.x) / 2.0f, squadCentre_.y,
                         (map.minimum.z + map.maximum.z) / 2.0f);
    // The target has the squad's own height, so the direction is level.
    Vector3 v = (centre - squadCentre_).normalized();
    v.y = 0.0f;
    const float a = unitDraw() - 0.5f;
    const float b = unitDraw() - 0.5f;
    const Vector3 w = Vector3(b, 0.0f, a).normalized();
    // The way to the centre counts with length 2 and the random part with length 1, so the heading
    // strays at most 30 degrees from the centre. The result steers randomMove.
    direction_ = (v * 2.0f + w).normalized();
    direction_.y = 0.0f;
}

void Controller::applyFlee()
{
    // Both zones end up the same: a retreat zone that is set replaces the working zone, otherwise
    // the working zone also serves as the retreat. This is done before the flee event is raised.
    if (!isZeroVector(retreatZone_.minimum) || !isZeroVector(retreatZone_.maximum))
        workingZone_ = retreatZone_;
    else
        retreatZone_ = workingZone_;
    onGameEvent(GameEvent(WideString("overrideFlee"), EntityHandle(), EntityHandle(), Vector3(), 1.0f));
}

void Controller::computeSquadCentre()
{
    std::vector<EntityHandle> squad = members();
    // An empty squad has no centre: the last one stays.
    if (squad.empty())
        return;
    Vector3 sum;
    for (EntityHandle member : squad)
        sum += member.get()->getPosition();
    squadCentre_ = sum * (1.0f / static_cast<float>(squad.size()));
}

// ---- Destinations

Vector3 Controller::formationPosition(EntityHandle member, EntityHandle leader)
{
    Entity& head = *leader.get();
    // Slots are measured from the leader's goal, not from where it stands, so the group heads for
    // where the leader is going. The base is 1.5 behind that goal.
    Vector3 base = memberGoal(leader) - facingOf(head) * 1.5f;
    std::vector<EntityHandle> squad = members();
    // A member not found in the squad gets a slot beyond the last one, so it does not share a
    // place with a listed member.
    int32_t k = static_cast<int32_t>(squad.size()) + 1;
    for (size_t i = 0; i < squad.size(); ++i)
        if (squad[i] == member) {
            k = static_cast<int32_t>(i);
            break;
        }
    const Vector3 side = head.orientation.row(0);
    // Odd slots go to one side and even ones to the other, in steps of 2: slots 1, 2, 3 and 4
    // stand at -2, +2, -4 and +4. Slot 0 stays straight behind the leader.
    if (k > 0) {
        if (k % 2 == 0)
            base += side * static_cast<float>(k);
        else
            base -= side * static_cast<float>(k + 1);
    }
    return base;
}

// Rebuilds the table as a single node holding this member's slot. Each call overwrites the slot of
// the member before, so what lasts for a member is the goal stored on its body. The node is
// written either way; the result tells whether the leader's handle still holds.
bool Controller::followLeaderNode(EntityHandle member)
{
    waypoints_.clear();
    const Vector3 p = formationPosition(member, followTarget_);
    waypoints_.emplace_back(p, Vector3(), std::vector<int32_t>{-1});
    member.get()->setNextWaypoint(0);
    setMemberGoal(member, p);
    return followTarget_.isValid() && !followTarget_.isNull();
}

// A third of the current leg, kept within 2 to 6: a leg of 12 gives 4 and a leg of 3 gives 2. With
// fewer than two nodes the span is 2 for "Follow", otherwise the zone's width plus depth.
float Controller::arrivalRadius(EntityHandle member)
{
    float b = 0.0f;
    if (waypoints_.size() >= 2)
        b = legLength(member.get()->getNextWaypoint());
    else if (moveTypeIs(moveType_, "Follow"))
        b = 2.0f;
    else
        b = (workingZone_.maximum.x - workingZone_.minimum.x) + (workingZone_.maximum.z - workingZone_.minimum.z);
    return std::clamp(b * 0.33333334f, 2.0f, 6.0f);
}

// Writes the next point to walk to and returns a number that goes with it: 10 for a member that
// has to catch up, 1 or a tenth of mobility_ for an ordinary move, and 0 with the member's own
// position when there is nowhere to go.
float Controller::chooseDestination(EntityHandle memberHandle, Vector3& destination)
{
    Entity& member = *memberHandle.get();
    const float mobility = static_cast<float>(mobility_);
    // 1. Group formation behind a living leader.
    std::vector<EntityHandle> squad = members();
    // The leader itself, and all members once the leader is dead, fall through to the goals of the
    // move type below.
    if (groupMove_ != 0 && !squad.empty() && squad.front().get()->isAlive() && !(squad.front() == memberHandle)) {
        EntityHandle leaderHandle = squad.front();
        Entity& leader = *leaderHandle.get();
        destination = formationPosition(memberHandle, leaderHandle);
        const Vector3 toLeader = leader.getPosition() - member.getPosition();
        // A member more than about 3.16 away catches up only when it is behind the leader. With
        // the leader at z = 10 facing +z and the member at z = 0, the angle is 0 and the result is
        // 10; a member ahead of the leader has an angle over 90 and gets 1.
        if (toLeader.length() != 0.0f && moveEdgeGap(member, leader) > halcyx::strictSqrt(10.0f)) {
            const Vector3 d = toLeader.normalized();
            const Vector3 facing = facingOf(leader);
            const float cosine = d.dot(facing) / (facing.length() * d.length());
            const float angle =
                (cosine >= -1.0f && cosine <= 1.0f) ? halcyx::strictAcos(cosine) * moveDegreesPerRadian : 0.0f;
            if (angle < 90.0f)
                return 10.0f;
        }
        return 1.0f;
    }
    // 2. Stationary: back to the post once more than the square root of 2 away.
    if (moveTypeIs(moveType_, "Stationary")) {
        const Vector3 goal = memberGoal(memberHandle);
        const Vector3 off = offsetToGoal(member, goal);
        if (off.dot(off) > 2.0f) {
            destination = goal;
            return 1.0f;
        }
        destination = member.getPosition();
        return 0.0f;
    }
    // 3. The other move types walk toward the member's goal.
    if (waypoints_.empty())
        resetMember(memberHandle);
    bool run = false;
    if (moveTypeIs(moveType_, "Follow")) {
        if (followLeaderNode(memberHandle)) {
            const float gap = moveEdgeGap(member, *followTarget_.get());
            // Runs once the gap to the leader exceeds 5.
            run = gap * gap > 25.0f;
        }
        findWaypoint(memberHandle);
    }
    // Every type walks toward the goal it stored last (a perimeter ring, a flight, or the post it was reset to).
    Vector3 goal = memberGoal(memberHandle);
    Vector3 off = offsetToGoal(member, goal);
    const float radius = arrivalRadius(memberHandle);
    // Near the goal the member moves on to its next node, and the distance is measured again for
    // that one. The radius stays that of the leg just finished. If the member is still within it,
    // it stands still.
    if (off.length() < radius) {
        if (chooseNextWaypoint(memberHandle)) {
            findWaypoint(memberHandle);
            goal = memberGoal(memberHandle);
            off = offsetToGoal(member, goal);
        }
        if (off.length() < radius) {
            destination = member.getPosition();
            return 0.0f;
        }
    }
    // More than 1 up or down, the goal itself is handed over without a point in between, because
    // snapToFloor leaves points that far from the member's height alone.
    if (off.y > 1.0f || off.y < -1.0f) {
        destination = goal;
        return mobility * 0.1f;
    }
    const float len = off.length();
    const bool inZone = workingZone_.containsEntity(memberHandle);
    // Inside the zone a stage covers mobility ninths of the way: mobility 6 with 18 to go gives
    // 12. Outside it the whole way is allowed.
    const float cap = inZone ? mobility * 0.11111111f * len : len;
    // Short ways and very mobile controllers go straight to the goal. This also keeps len at 5 or
    // more for the division below.
    if (len < 5.0f || mobility > 8.0f) {
        destination = goal;
        return 1.0f;
    }
    const float step = std::min(cap, len);
    destination = member.getPosition() + off * (1.0f / len) * step;
    // A point partway along a straight line need not rest on a floor, so its height is adjusted.
    snapToFloor(memberHandle, destination);
    return run ? 10.0f : mobility * 0.1f;
}

bool Controller::canMoveTo(EntityHandle unit, const Vector3& destination, bool ignoreZone)
{
    // A stationary order of priority above 8 pins the member to its post.
    if (moveTypePriority_ > 8 && moveTypeIs(moveType_, "Stationary"))
        return false;
    if (unit.get()->isGunTurret())
        return false;
    // The map's edge binds even when the caller ignores the zone.
    if (!insideMap(destination))
        return false;
    if (neverLeaveZone_ == 0 || ignoreZone)
        return true;
    if (workingZone_.isAnywhere())
        return true;
    const Vector3& low = workingZone_.minimum;
    const Vector3& high = workingZone_.maximum;
    const bool inside = low.x <= destination.x && destination.x < high.x && low.y <= destination.y &&
        destination.y < high.y && low.z <= destination.z && destination.z < high.z;
    // A zone whose inside flag is 0 is one to keep out of, so the test is reversed. High edges
    // count as outside on all three axes.
    return workingZone_.inside != 0 ? inside : !inside;
}

float Controller::getMemberPauseTime(EntityHandle unit)
{
    // Higher mobility means shorter pauses: mobility 3 gives 14 and mobility 10 gives 0. A pause
    // other than zero on the node's waypoint replaces this.
    float base = 20.0f - 2.0f * static_cast<float>(mobility_);
    if (const WaypointNode* node = memberNode(unit)) {
        const float pause = EntityHandle(node->waypoint).get()->getPauseTime();
        if (pause != 0.0f)
            base = pause;
    }
    // Stationary members ignore both values and wait between 10 and 30, or between 1 and 3 when
    // random moves are on.
    if (moveTypeIs(moveType_, "Stationary")) {
        const float wait = moveRandom().range(10.0f, 30.0f);
        return randMove_ != 0 ? wait * 0.1f : wait;
    }
    return base;
}

void Controller::getMemberFacing(Vector3& out, EntityHandle member)
{
    // The waypoint's own facing comes first if it asks for one, then the direction kept in a
    // stationary member's node. Otherwise the member keeps the way it faces.
    const WaypointNode* node = memberNode(member);
    if (node != nullptr && EntityHandle(node->waypoint).get()->getUseDirection())
        out = facingOf(*EntityHandle(node->waypoint).get());
    else if (node != nullptr && moveTypeIs(moveType_, "Stationary"))
        out = node->direction;
    else
        out = facingOf(*member.get());
}

float Controller::fleeDestination(EntityHandle unit, Vector3& destination)
{
    destination = Vector3();
    EntityHandle threat;
    suggestTarget(threat, unit, true);
    if (!threat.isValid() || threat.isNull())
        return 0.0f;
    Entity& member = *unit.get();
    Entity& enemy = *threat.get();
    // The vector points away from the threat and is as long as the gap, so the test on its square
    // gives up flight beyond about 264.6.
    const Vector3 v = (member.getPosition() - enemy.getPosition()).normalized() * moveEdgeGap(member, enemy);
    if (v.dot(v) > 70000.0f)
        return 0.0f;
    const Vector3 w = v.normalized();
    const Vector3 from = member.getPosition();
    // Tries 30 straight away at the member's own height, then the same way mirrored in x, then in
    // z. For w = (0.6, 0, 0.8) the offsets are (18, 0, 24), (-18, 0, 24) and (18, 0, -24).
    Vector3 candidate = from + w * 30.0f;
    candidate.y = from.y;
    if (canMoveTo(unit, candidate, false)) {
        destination = candidate;
        return 1.0f;
    }
    candidate = from + Vector3(-30.0f * w.x, 30.0f * w.y, 30.0f * w.z);
    if (canMoveTo(unit, candidate, false)) {
        destination = candidate;
        return 1.0f;
    }
    destination = from + Vector3(30.0f * w.x, 30.0f * w.y, -30.0f * w.z);
    return 1.0f;
}

void Controller::snapToFloor(EntityHandle unit, Vector3& point)
{
    Entity& member = *unit.get();
    const float dy = member.getPosition().y - point.y;
    if (dy > 1.0f || dy < -1.0f)
        return;
    BrainBody* body = moveBody(unit);
    // A point where the body already fits is kept, which spares the map search.
    if (body == nullptr || body->fitsAt(point, true))
        return;
    World* world = moveWorld();
    if (world == nullptr)
        return;
    const halcyx::IntegerBox& box = member.box;
    const int32_t width = box.maximum.x - box.minimum.x;
    const int32_t depth = box.maximum.z - box.minimum.z;
    const int32_t height = box.maximum.y - box.minimum.y;
    // Map boxes count quarter units, hence the factor 4 here and the 0.25 when the height is
    // turned back at the end.
    const int32_t x = halcyx::toIntChecked(point.x * 4.0f);
    const int32_t z = halcyx::toIntChecked(point.z * 4.0f);
    const int32_t y = halcyx::toIntChecked(workingZone_.minimum.y * 4.0f) - 6;
    const int32_t rise =
        halcyx::toIntChecked((workingZone_.maximum.y - workingZone_.minimum.y) + static_cast<float>(height));
    halcyx::ListCollision search(halcyx::Integer3(x, y, z), halcyx::Integer3(x + width, y + rise, z + depth), nullptr);
    world->entityMap().runSearch(search);
    if (search.results.empty()) {
        // With nothing found to stand on, the member's own height is used.
        point.y = member.getPosition().y;
        return;
    }
    // A floor that is neither passable (bit 0) nor of bit 9 is preferred; the highest top wins, the earlier on ties.
    const halcyx::MapObjectCore* best = nullptr;
    bool bestSolid = false;
    for (const halcyx::MapObjectCore* object : search.results) {
        const bool solid = (object->flags & 0x0201) == 0;
        // A solid floor with its top at 8 beats a passable one at 20, and a later solid one at 8
        // does not replace it.
        if (best == nullptr || (solid && !bestSolid) ||
            (solid == bestSolid && object->box.maximum.y > best->box.maximum.y)) {
            best = object;
            bestSolid = solid;
        }
    }
    point.y = static_cast<float>(best->box.maximum.y) * 0.25f;
}

// ---- Random moves

void Controller::randomMoveAll()
{
    for (EntityHandle member : members())
        randomMove(member);
}

bool Controller::randomMove(EntityHandle memberHandle)
{
    Entity& member = *memberHandle.get();
    BrainBody* body = moveBody(memberHandle);
    // A member already under way is left alone, before any draw is made from the world's
    // generator.
    if (member.isMoving() || (body != nullptr && body->hasPath()))
        return true;
    const int32_t k = member.getNextWaypoint();
    // The move rewrites the member's node, so a member without a valid one is passed over.
    if (k < 0 || k >= static_cast<int32_t>(waypoints_.size()))
        return true;
    const float a = unitDraw() - 0.5f;
    const float b = unitDraw() - 0.5f;
    Vector3 heading = direction_;
    if (isZeroVector(heading)) {
        const float c = unitDraw() - 0.5f;
        const float d = unitDraw() - 0.5f;
        heading = Vector3(d, 0.0f, c);
    }
    const float spread = Vector3(a, 0.0f, b).length();
    // Dividing by the spread makes the jitter exactly 2 long in a random direction, so the target
    // lies between 8 and 12 from the member. A zero spread gives no jitter instead of a division
    // by zero.
    const Vector3 jitter = spread != 0.0f ? Vector3(2.0f * b, 0.0f, 2.0f * a) * (1.0f / spread) : Vector3();
    const Vector3 n = heading.normalized();
    Vector3 target = member.getPosition() + n * 10.0f + jitter;
    // Near the map's edge the step is halved to 5 and the jitter is dropped.
    if (!insideMap(target))
        target = member.getPosition() + n * 5.0f;
    World* world = moveWorld();
    Vector3 spot;
    const halcyx::Integer3 cell(halcyx::toIntChecked(target.x * 4.0f), halcyx::toIntChecked(target.y * 4.0f),
                                halcyx::toIntChecked(target.z * 4.0f));
    if (world == nullptr || !world->probeSpot(memberHandle, cell, spot))
        return true;
    // Node and goal change together: chooseDestination walks a stationary member back to its goal,
    // and getMemberFacing turns it to the node's direction. With the old goal it would return to
    // its former post.
    WaypointNode& node = waypoints_[static_cast<size_t>(k)];
    node.position = target;
    node.direction = n;
    setMemberGoal(memberHandle, target);
    return true;
}

} // namespace kyv
