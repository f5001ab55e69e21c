// The motion of a vehicle: a route of points driven straight at, a push
// along the forward axis, a top speed, friction, gravity, steps of a quarter
// unit climbed, blocking collisions that end the drive, and what it runs over.
#include <algorithm>
#include <cmath>

#include "game/core/CharacterSprite.h"
#include "game/core/combat/AttackExecution.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/World.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::MapObjectCore;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

constexpr float drivingPi = 3.14159265358979f;
constexpr float drivingTwoPi = 6.28318530717959f;

// Map cells are a quarter of a unit wide, so 2.5 units is cell 10.
int32_t drivingCell(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value) * 4.0);
}

// atan2 brought into [0, 2π), 0 for (0, 0).
float drivingHeading(float a, float b)
{
    // Callers pass x first and z second, so heading 0 looks along +z and a quarter turn looks
    // along +x. The case of z being zero is settled here without the arctangent.
    if (b == 0.0f) {
        if (a == 0.0f)
            return 0.0f;
        return a > 0.0f ? drivingPi / 2.0f : 3.0f * drivingPi / 2.0f;
    }
    float h = halcyx::strictAtan2(a, b);
    if (h < 0.0f)
        h += drivingTwoPi;
    return h;
}

bool drivingIsEntity(const MapObjectCore& object)
{
    return !object.isPlacedTile();
}

WideString drivingSizeClass(Entity& entity)
{
    return spriteSizeClass(entity.itemType());
}

} // namespace

// Makes one step of the turn and writes the new orientation at once, without testing for
// collisions. moveStep asks canTurnToward first.
void Vehicle::turnToward(const Vector3& p)
{
    const Vector3 forward = orientation.row(2);
    const float h = drivingHeading(forward.x, forward.z);
    const Vector3 d = p - position;
    // In reverse the tail has to face the point, so the direction is negated.
    const float w = reverse ? drivingHeading(-d.x, -d.z) : drivingHeading(d.x, d.z);
    float delta = w - h;
    // Takes the shorter way round. From 350 to 10 degrees the plain difference is -340, which
    // becomes 20.
    if (delta > drivingPi)
        delta -= drivingTwoPi;
    else if (delta < -drivingPi)
        delta += drivingTwoPi;
    // The turning rate is in degrees per call and half as much again when running: a rate of 4
    // allows 6 degrees.
    const float limit = static_cast<float>(turningRate) * (run ? 1.5f : 1.0f) * (drivingPi / 180.0f);
    delta = std::clamp(delta, -limit, limit);
    float n = h + delta;
    while (n < 0.0f)
        n += drivingTwoPi;
    while (n >= drivingTwoPi)
        n -= drivingTwoPi;
    // A rotation about the vertical axis whose forward row is (sin n, 0, cos n).
    const float s = halcyx::strictSin(n);
    const float c = halcyx::strictCos(n);
    orientation = halcyx::Matrix3(Vector3(c, 0.0f, -s), Vector3(0.0f, 1.0f, 0.0f), Vector3(s, 0.0f, c));
    // Stays false while the limit cuts the turn short, since the new heading then differs from the
    // wanted one.
    turnReached = w == n;
}

void Vehicle::moveTo(const Vector3& target, bool runFlag, float /*stopDistance*/, float /*budgetScale*/, bool append)
{
    reverse = false;
    if (isImmobilised())
        return;
    if (!driver.isValid())
        driver = EntityHandle();
    Entity& d = *driver.get();
    if (d.isKnockedDown() || !d.isAlive())
        return;
    if (!append) {
        routePoints.clear();
        routeRunFlags.clear();
    }
    routePoints.push_back(target);
    routeRunFlags.push_back(runFlag ? 1 : 0);
    // The vehicle heads for the front of the route, so with append the new point waits its turn
    // and the run flag used is that of the older point. The two lists must keep the same length.
    destination = routePoints.front();
    run = routeRunFlags.front() != 0 && isOperational();
    destReached = false;
    const Vector3 dir = (destination - position).normalized();
    const Vector3 forward = orientation.row(2);
    const float lengths = dir.length() * forward.length();
    float angle = 0.0f;
    // A zero length has no direction and must not be divided by. The angle then stays 0, which
    // means driving forward.
    if (lengths > 0.0f) {
        const float c = dir.dot(forward) / lengths;
        if (c >= -1.0f && c <= 1.0f)
            angle = halcyx::strictAcos(c) * 57.29578f;
    }
    // A target far enough behind is reached by backing up instead of turning round, and never at a
    // run.
    if (angle > ReversingAngle) {
        reverse = true;
        run = false;
    }
    // A skid is heard only when a moving vehicle changes between forward and reverse. A parked one
    // gets its action later, when moveStep calls startDriving.
    if (isMoving()) {
        const bool driving = currentAction.compare(WideString("Driving")) == 0;
        if (reverse) {
            if (driving)
                playSound(SoundSkid);
            setAction(WideString("Reversing"), false);
        } else {
            if (!driving)
                playSound(SoundSkid);
            setAction(WideString("Driving"), false);
        }
    }
}

void Vehicle::startDriving()
{
    if (isImmobilised()) {
        stopMoving(false);
        return;
    }
    if (isMoving())
        return;
    setAction(WideString(reverse ? "Reversing" : "Driving"), false);
    playSound(SoundGearIn);
}

// Clears the route and the velocity together, so anything that needs the speed of the impact has
// to read it before this call.
void Vehicle::stopMoving(bool /*immediately*/)
{
    destReached = true;
    routePoints.clear();
    routeRunFlags.clear();
    velocity = Vector3();
    if (isMoving())
        onSequenceEnd();
}

// Makes the turn for real, tests the body where it stands and puts the orientation back.
// turnReached, and the hit material and hit box of any overlap, keep the values from the trial.
bool Vehicle::canTurnToward(const Vector3& point)
{
    const halcyx::Matrix3 savedOrientation = orientation;
    const Vector3 savedPosition = position;
    turnToward(point);
    std::vector<MapObjectCore*> scratch;
    const bool blocked = collidesAt(position, scratch);
    orientation = savedOrientation;
    position = savedPosition;
    return !blocked;
}

// True when the body is free at the point but would be blocked one step lower, which means there
// is something to stand on. A body already stuck in something gives false, so moveStep tests that
// case separately.
bool Vehicle::standsAt(const Vector3& p)
{
    std::vector<MapObjectCore*> scratch;
    if (collidesAt(p, scratch))
        return false;
    scratch.clear();
    return collidesAt(p - Vector3(0.0f, StepHeight, 0.0f), scratch);
}

// Works in two stages: a search over the map cells around the body, then a finer test in the
// vehicle's own frame. Everything the search returns is appended to found, overlapping or not, so
// runOver has to test the overlap again. Without a world nothing collides.
bool Vehicle::collidesAt(const Vector3& p, std::vector<MapObjectCore*>& found)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return false;
    const Vector3 savedPosition = position;
    // bodyMeetsBox measures from the member position, so the tried point is put there for the
    // length of the test and taken back at the end.
    position = p;
    const Vector3 right = orientation.row(0) * (boxWidth / 2.0f);
    const Vector3 forward = orientation.row(2) * (boxLength / 2.0f);
    float minX = p.x, maxX = p.x, minZ = p.z, maxZ = p.z;
    // The four corners give the upright box around the turned body. A body 2 wide and 4 long,
    // turned a quarter, spans 4 in x and 2 in z.
    for (const float a : {1.0f, -1.0f})
        for (const float b : {1.0f, -1.0f}) {
            const Vector3 c = p + right * a + forward * b;
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.z);
            maxZ = std::max(maxZ, c.z);
        }
    const Integer3 lo(drivingCell(minX), drivingCell(p.y), drivingCell(minZ));
    const Integer3 hi(drivingCell(maxX) + 1, drivingCell(p.y + boxHeight) + 1, drivingCell(maxZ) + 1);
    halcyx::ListCollision search(Integer3(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::min(lo.z, hi.z)),
                                 Integer3(std::max(lo.x, hi.x), std::max(lo.y, hi.y), std::max(lo.z, hi.z)), this);
    search.includeTrellis = 1;
    search.includeEthereal = 0;
    world->entityMap().runSearch(search);
    const size_t first = found.size();
    bool anyBlocking = false;
    for (MapObjectCore* object : search.results) {
        found.push_back(object);
        anyBlocking = anyBlocking || !canRunOver(*object);
    }
    bool collides = false;
    // When everything found can be run over, no overlap is tested and the way counts as free; the
    // caller still gets the list and can run those objects over.
    if (anyBlocking)
        for (size_t i = first; i < found.size() && !collides; ++i)
            collides = overlapsObject(*found[i]);
    position = savedPosition;
    return collides;
}

// Brings the corners of the map box into the vehicle's frame and compares their extents with half
// the width and length. Height is left out, and edges that just touch count as meeting. The
// extents enclose the turned box, so near its corners the test can report a meeting slightly
// early.
bool Vehicle::bodyMeetsBox(const halcyx::IntegerBox& cells, float& minX, float& maxX, float& minZ, float& maxZ) const
{
    const float x0 = static_cast<float>(cells.minimum.x) * 0.25f;
    const float x1 = static_cast<float>(cells.maximum.x) * 0.25f;
    const float z0 = static_cast<float>(cells.minimum.z) * 0.25f;
    const float z1 = static_cast<float>(cells.maximum.z) * 0.25f;
    bool first = true;
    for (const float x : {x0, x1})
        for (const float z : {z0, z1}) {
            const Vector3 local = toFrame(Vector3(x, 0.0f, z) - Vector3(position.x, 0.0f, position.z));
            // The first corner sets all four limits, so the values the caller passed in play no
            // part.
            if (first) {
                minX = maxX = local.x;
                minZ = maxZ = local.z;
                first = false;
            }
            minX = std::min(minX, local.x);
            maxX = std::max(maxX, local.x);
            minZ = std::min(minZ, local.z);
            maxZ = std::max(maxZ, local.z);
        }
    return maxX >= -boxWidth / 2.0f && minX <= boxWidth / 2.0f && maxZ >= -boxLength / 2.0f &&
        minZ <= boxLength / 2.0f;
}

// Asks the same question as overlapsObject but leaves the hit material and the hit box alone.
bool Vehicle::coversObject(EntityHandle entity)
{
    if (!entity.isValid() || entity.get() == this)
        return false;
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    return bodyMeetsBox(entity.get()->box, minX, maxX, minZ, maxZ);
}

bool Vehicle::overlapsObject(MapObjectCore& object)
{
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    const bool overlap = bodyMeetsBox(object.box, minX, maxX, minZ, maxZ);
    if (overlap) {
        recordHitMaterial(object);
        // The x and z limits are in the vehicle's frame, while the heights are map heights turned
        // from cells into units.
        lastHitBox = {minX, static_cast<float>(object.box.minimum.y) * 0.25f, minZ,
                      maxX, static_cast<float>(object.box.maximum.y) * 0.25f, maxZ};
    }
    return overlap;
}

// Decides what may lie in the way without stopping the drive: actors that are not large, and other
// entities only if they are ethereal. Placed tiles and other vehicles always block.
bool Vehicle::canRunOver(MapObjectCore& object)
{
    if (!drivingIsEntity(object))
        return false;
    Entity& entity = entityOfMapObject(object);
    if (entity.isVehicle())
        return false;
    if (!entity.isActor())
        return (object.flags & halcyx::MapSearch::FlagEthereal) != 0;
    return drivingSizeClass(entity).compare(WideString("large")) != 0;
}

void Vehicle::runOver(const std::vector<MapObjectCore*>& found)
{
    // The speed along the forward axis, negative in reverse, so a reversing vehicle skips large
    // entities and other vehicles below.
    const float s = toFrame(velocity).z;
    bool noDamage = true;
    for (MapObjectCore* object : found) {
        if (!drivingIsEntity(*object))
            continue;
        Entity& entity = entityOfMapObject(*object);
        if (entity.handle() == handle())
            continue;
        // Large entities are hit from half the top speed upwards, other vehicles only at full top
        // speed. With a maxSpeed of 10 that is 5 and 10.
        if (drivingSizeClass(entity).compare(WideString("large")) == 0) {
            if (s < maxSpeed * 0.5f)
                continue;
        } else {
            if (entity.isVehicle() && s < maxSpeed)
                continue;
            // Under the body and inside the map box on all three axes: a unit in the footprint's cells beside the
            // body, or under a body wider than the map box, is not run over.
            if (!overlapsObject(*object) || !halcyx::boxesOverlap(box, object->box))
                continue;
        }
        CombatMessage m;
        // The driver is the attacker and the vehicle the weapon, so the damage follows the branch
        // for others, not the self-damage one.
        m.attacker = driver;
        m.target = entity.handle();
        m.weapon = handle();
        m.origin = position;
        m.impact = entity.position;
        m.hits = 1;
        fireWeapon(m, WideString("vehicle"));
        // The multiplier applies to the damage that fireWeapon has put into the message, so it has
        // to come after that call.
        m.damage = halcyx::toIntChecked(static_cast<double>(static_cast<float>(m.damage) * damageMulti));
        // A fallen unit takes no damage and leaves noDamage as it was, so rolling over it at speed
        // can still end in the crash sound.
        if (!entity.isFallen()) {
            noDamage = false;
            entity.takeDamage(m);
        }
    }
    if (s > maxSpeed * 0.25f && noDamage)
        playSound(SoundCrash);
}

// Gives the weapon or crew member the vehicle's position. Its box has to follow, through the map
// if it is placed there and directly if not.
void Vehicle::carryAlong(EntityHandle entity)
{
    if (!entity.isValid())
        return;
    Entity& e = *entity.get();
    e.position = position;
    if (e.isPlacedOnMap())
        e.updateMapPlacement();
    else
        e.moveBoxToPosition();
}

void Vehicle::moveStep()
{
    if (isImmobilised() || !isReadyToAct())
        return;
    if (!isMoving() && !destReached)
        startDriving();
    // Without a driver the trip counts as over, which lets friction bring the vehicle to rest.
    if (!driver.isValid())
        destReached = true;
    const int32_t mode = worldMode();
    // In these two modes the vehicle moves only while it may act, and having arrived ends its
    // turn. In other modes it moves on every call.
    if (mode == 1 || mode == 2) {
        if (destReached && canActNow()) {
            stopMoving(false);
            if (World::current != nullptr)
                World::current->endEntityTurn(handle());
            return;
        }
        if (!canActNow())
            return;
    }
    const bool driverDown = driver.isValid() && driver.get()->isKnockedDown();
    if (!destReached && !driverDown && canTurnToward(destination))
        turnToward(destination);
    std::vector<MapObjectCore*> scratch;
    // A body stuck in something also counts as grounded, so gravity does not pull it further in.
    const bool grounded = standsAt(position) || collidesAt(position, scratch);
    Vector3 f = orientation.row(2);
    if (reverse)
        f = f * -1.0f;
    if (!destReached || !grounded) {
        f = f * acceleration;
        // Subtracted after the push has been scaled, so the fall does not depend on the vehicle's
        // acceleration.
        if (!grounded)
            f.y -= Gravity;
    }
    velocity = velocity + f * StepFactor;
    // In the vehicle's frame z is speed along the heading, x is sideways slip and y is the fall,
    // so each can be treated on its own.
    Vector3 v = toFrame(velocity);
    float top = run ? maxRunSpeed : maxSpeed;
    if (driver.isValid()) {
        const Attributes* a = driver.get()->getAttributes();
        if (a != nullptr && a->perks.valueByName(WideString("leadFoot")) != 0)
            top *= LeadFootBonus;
    }
    v.z = std::clamp(v.z, -top, top);
    // Forward speed is braked when it runs against the chosen direction or when the vehicle has
    // arrived on the ground. Sideways slip is braked on every step, so after a turn the motion
    // comes round to the new heading.
    if ((reverse && v.z > 0.0f) || (!reverse && v.z < 0.0f) || (destReached && grounded))
        v.z *= Friction;
    v.x *= Friction;
    // Friction only shrinks the speed, so a small remainder is cut to zero. The local v must be
    // cleared too, because velocity is written from it again below, after stopMoving.
    if (std::fabs(v.z) < StopSpeed && destReached && grounded) {
        v.z = 0.0f;
        v.x = 0.0f;
        if (isMoving())
            stopMoving(false);
    }
    // On the ground a fall slower than 1 ends at once: -0.5 becomes 0. A faster one is multiplied
    // by Bounce.
    if (grounded && v.y < 0.0f)
        v.y = v.y > -1.0f ? 0.0f : v.y * Bounce;
    velocity = fromFrame(v);
    Vector3 next = position + velocity * StepFactor;
    // Measured from the position before this step. The point and its run flag are removed
    // together, then the next point brings its own flag. After the last one the vehicle counts as
    // arrived and slows down.
    if ((destination - position).length() < ArrivalRadius && !destReached && !driverDown) {
        if (!routePoints.empty()) {
            routePoints.erase(routePoints.begin());
            routeRunFlags.erase(routeRunFlags.begin());
        }
        if (routePoints.empty()) {
            destReached = true;
        } else {
            destination = routePoints.front();
            run = routeRunFlags.front() != 0 && isOperational();
        }
    }
    std::vector<MapObjectCore*> hit;
    if (collidesAt(next, hit)) {
        bool moved = false;
        // On the ground an obstacle may be a step: the move is kept if the vehicle can stand one
        // StepHeight higher.
        if (grounded) {
            const Vector3 up = next + Vector3(0.0f, StepHeight, 0.0f);
            if (standsAt(up)) {
                next.y = up.y;
                moved = true;
            }
        } else {
            // In the air the height is brought to the quarter-unit grid to look for a landing: 1.3
            // becomes 1.25. If the vehicle can stand there, its fall ends.
            const float snapped =
                static_cast<float>(halcyx::toIntChecked(static_cast<double>(position.y) * 4.0)) * 0.25f;
            const Vector3 landing(next.x, snapped, next.z);
            if (standsAt(landing)) {
                next = landing;
                velocity.y = 0.0f;
                moved = true;
            }
        }
        if (!moved) {
            // The order matters: runOver and endDrive both read the speed of the impact, which
            // stopMoving then clears. The position is left where it was.
            runOver(hit);
            endDrive();
            stopMoving(false);
            return;
        }
    }
    if (!hit.empty())
        runOver(hit);
    position = next;
    if (isPlacedOnMap())
        updateMapPlacement();
    else
        moveBoxToPosition();
    // Comes after the vehicle's own move, since carryAlong copies its new position.
    carryAlong(mainWeapon);
    carryAlong(driver);
    carryAlong(gunner);
    for (int32_t i = 0; i < numPassengers; ++i)
        carryAlong(seats[static_cast<size_t>(i)]);
    if (isMoving())
        warnUnitsAhead();
}

// Looks ahead in proportion to speed. At speed 10 the search is centred 16 units ahead with a
// radius of about 11.8, so it reaches from roughly 4 to 28 units in front. Only AI-controlled
// units with a valid attached entity are told.
void Vehicle::warnUnitsAhead()
{
    const float radius = velocity.length() * 1.1764705f;
    NearestUnitSearch search(handle(), position + velocity * 1.6f, radius, true, NearestUnitSearch::Everyone);
    for (EntityHandle unit : search.inRange) {
        if (!unit.isValid() || !unit.get()->isAIControlled())
            continue;
        EntityHandle brain = unit.get()->attached();
        if (brain.isValid())
            brain.get()->onVehicleApproach(handle());
    }
}

} // namespace kyv
