/*
 * Carries an attached entity along by integrating a velocity over the world time since the last
 * step. think measures that time and hands it to motionStep, which works in passes: probe gathers
 * map objects near the path, sweepBox times the contact with each box, and place writes the new
 * position and box back to the entity. Velocity, flags and clock persist between steps. Setting
 * the flags restarts the clock and schedules a think, while setMotion touches neither.
 */
#include "game/entity/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

constexpr float physicsWorldUnitsPerMapUnit = 0.25f;

// A world coordinate in map units, truncated toward zero.
int32_t physicsMapUnits(float value)
{
    return halcyx::toIntChecked(value * BaseEntity::MapUnitsPerWorldUnit);
}

// Turns a box corner from map units into world units, so a corner at 6 lies at 1.5.
halcyx::Vector3 worldCorner(const halcyx::Integer3& corner)
{
    return halcyx::Vector3(static_cast<float>(corner.x) * physicsWorldUnitsPerMapUnit,
                           static_cast<float>(corner.y) * physicsWorldUnitsPerMapUnit,
                           static_cast<float>(corner.z) * physicsWorldUnitsPerMapUnit);
}

float component(const halcyx::Vector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The conditional yields the member itself, not a copy, so the assignment writes into v.
void setComponent(halcyx::Vector3& v, int axis, float value)
{
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
}

// True when the open intervals (aMin, aMax) and (bMin, bMax) overlap.
bool openOverlap(float aMin, float aMax, float bMin, float bMax)
{
    return aMin < bMax && bMin < aMax;
}

} // namespace

const Physics::ClassType Physics::ClassTypePhysics;

Entity* Physics::ClassType::create(bool inWorld) const
{
    return createEntity<Physics>(inWorld);
}

halcyx::WideString Physics::ClassType::name() const
{
    return halcyx::WideString("Physics");
}

int32_t Physics::ClassType::kind() const
{
    return 0;
}

Physics::Physics()
{
    className_ = halcyx::WideString("Physics");
}

// With the flags cleared, think returns at once until setPhysicsFlags gives the entity something
// to do.
void Physics::init()
{
    Entity::init();
    physicsFlags_ = 0;
    velocity_ = halcyx::Vector3();
    acceleration_ = halcyx::Vector3();
    motionTag_ = 0;
    motionVector_ = halcyx::Vector3();
    updateTime();
}

const Entity::ClassType& Physics::getClassType()
{
    return ClassTypePhysics;
}

// Both values come from one clock reading, so the next step is due exactly one interval after the
// time it will be measured from.
void Physics::updateTime()
{
    const float now = currentWorldTime();
    lastUpdateTime_ = now;
    setNextEngineThink(now + StepInterval);
}

void Physics::setPhysicsFlags(uint8_t collide, uint8_t gravity, uint8_t stopOnContact, uint8_t /*unused*/,
                              uint8_t flag3, uint8_t flag4)
{
    // Replaces the low five bits and keeps the top three. Only the lowest bit of an argument
    // counts: collide 1 and gravity 1 with the rest 0 give 0x03, while a collide of 2 would clear
    // the bit.
    physicsFlags_ = static_cast<uint8_t>((physicsFlags_ & 0xE0) | (collide & 1) | ((gravity & 1) << 1) |
                                         ((stopOnContact & 1) << 2) | ((flag3 & 1) << 3) | ((flag4 & 1) << 4));
    // Restarting the clock keeps idle time before this call out of the first step's length.
    updateTime();
}

// Saved games carry the motion and the time of its last step: a physics
// entity read back goes on moving its attached entity where it left off, its
// next step as long as it would have been (a step is as long as the world
// time since the last one, so a clock taken afresh would make it 0 and end
// the motion).
void Physics::describeProperties(EntityStream& stream)
{
    Entity::describeProperties(stream);
    stream.vector3Property("velocity", velocity_, halcyx::Vector3(), 0);
    stream.vector3Property("acceleration", acceleration_, halcyx::Vector3(), 0);
    // The stream works on a 32-bit integer, so the flags go through a local copy and are narrowed
    // back afterwards, which takes up a value that was read.
    int32_t flagBits = physicsFlags_;
    stream.intProperty("physicsFlags", flagBits, 0, 3, 0);
    physicsFlags_ = static_cast<uint8_t>(flagBits);
    // A clock value, left out of the checksum: the motion it gives shows in the moved entity.
    float lastStep = lastUpdateTime_;
    stream.floatProperty("lastUpdateTime", lastStep, NoStepTime, 2, 4);
    if (stream.mode() != EntityStream::Read)
        return;
    // An older save holds no time: the last step was one interval before the next one due.
    if (lastStep != NoStepTime)
        lastUpdateTime_ = lastStep;
    else if (nextEngineThink() != 0.0f)
        lastUpdateTime_ = nextEngineThink() - StepInterval;
}

void Physics::setMotion(const halcyx::Vector3& velocity, const halcyx::Vector3& acceleration, int32_t motionTag,
                        const halcyx::Vector3& motionVector, int32_t /*unused1*/, int32_t /*unused2*/)
{
    velocity_ = velocity;
    acceleration_ = acceleration;
    motionTag_ = motionTag;
    motionVector_ = motionVector;
}

void Physics::think()
{
    // Returns without scheduling another think; setPhysicsFlags does that when it sets the flags.
    if (physicsFlags_ == 0)
        return;
    if (!attached_.isValid()) {
        destroy();
        return;
    }
    Entity& moved = *attached_.get();
    // The step is as long as the time that really passed, so a late think makes a longer step
    // instead of slowing the motion.
    const float dt = currentWorldTime() - lastUpdateTime_;
    const halcyx::Matrix3 orientationBefore = moved.orientation;
    const halcyx::Vector3 positionBefore = moved.position;
    motionStep(moved, dt);
    // The motion is over when a step leaves the entity exactly where and as it was.
    if (moved.orientation == orientationBefore && moved.position == positionBefore)
        destroy();
    else
        updateTime();
}

void Physics::motionStep(Entity& moved, float dt)
{
    // Velocity is updated before the displacement is taken from it. From rest, with gravity alone
    // and dt 0.07, velocity y becomes -0.686 and the entity already drops about 0.048 in this
    // step.
    velocity_.x += acceleration_.x * dt;
    velocity_.y += ((physicsFlags_ & FlagGravity) != 0 ? acceleration_.y - Gravity : acceleration_.y) * dt;
    velocity_.z += acceleration_.z * dt;
    halcyx::Vector3 d = velocity_ * dt;
    float remaining = dt;
    halcyx::Vector3 p = moved.position;

    for (int32_t pass = 0; pass < MaxPasses; ++pass) {
        if (d.length() == 0.0f)
            break;
        p = moved.position + d;
        // The position is the centre of the box's base, so x and z are halved but y keeps the full
        // height. A box of 4 by 8 by 4 map units gives 0.5, 2 and 0.5.
        const halcyx::Vector3 halfSize(
            static_cast<float>(moved.box.maximum.x - moved.box.minimum.x) * physicsWorldUnitsPerMapUnit / 2.0f,
            static_cast<float>(moved.box.maximum.y - moved.box.minimum.y) * physicsWorldUnitsPerMapUnit,
            static_cast<float>(moved.box.maximum.z - moved.box.minimum.z) * physicsWorldUnitsPerMapUnit / 2.0f);
        const halcyx::Vector3 moverMin(moved.position.x - halfSize.x, moved.position.y, moved.position.z - halfSize.z);
        const halcyx::Vector3 moverMax(moved.position.x + halfSize.x, moved.position.y + halfSize.y,
                                       moved.position.z + halfSize.z);
        Contact contact;
        if ((physicsFlags_ & FlagCollide) == 0 || !probe(moved, moverMin, moverMax, halfSize, d, remaining, contact)) {
            // The way is free: p already holds the end point, and the zero displacement ends the
            // loop at the next pass.
            d = halcyx::Vector3();
            continue;
        }
        remaining -= contact.time;
        halcyx::Vector3 next = contact.time < remaining ? velocity_ * (remaining - contact.time) : halcyx::Vector3();
        // Asked for with the velocity at impact, before that velocity is scaled down.
        const float restitution = moved.getRestitution(0, velocity_);
        next *= restitution;
        velocity_ *= restitution;
        if (next.length() != 0.0f) {
            // Only the axis of the face that was hit changes; the others go on. Landing on a floor
            // (normal y 1) with velocity y -1.5 after scaling gives 0 with FlagStopOnContact and
            // 1.5 without it. Taking the sign from the normal makes the result point away from the
            // face.
            for (int axis = 0; axis < 3; ++axis) {
                const float n = component(contact.normal, axis);
                if (n == 0.0f)
                    continue;
                if ((physicsFlags_ & FlagStopOnContact) != 0) {
                    setComponent(velocity_, axis, 0.0f);
                    setComponent(next, axis, 0.0f);
                } else {
                    const float sign = n > 0.0f ? 1.0f : -1.0f;
                    setComponent(velocity_, axis, sign * std::abs(component(velocity_, axis)));
                    setComponent(next, axis, sign * std::abs(component(next, axis)));
                }
            }
        }
        p = contact.position;
        // The entity must be moved now, because the next pass builds its box from moved.position.
        place(moved, p);
        d = next;
    }
    // A displacement left over after the last pass is dropped; the velocity carries on into the
    // next step.
    place(moved, p);
}

bool Physics::probe(Entity& moved, const halcyx::Vector3& moverMin, const halcyx::Vector3& moverMax,
                    const halcyx::Vector3& halfSize, const halcyx::Vector3& d, float remaining, Contact& contact)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return false;
    // Grows the box to span both its start and its end place, so that obstacles between the two
    // are searched as well.
    halcyx::Vector3 sweptMin = moverMin;
    halcyx::Vector3 sweptMax = moverMax;
    const halcyx::Vector3 movedMin = moverMin + d;
    const halcyx::Vector3 movedMax = moverMax + d;
    const bool allZero = moverMin == halcyx::Vector3() && moverMax == halcyx::Vector3() &&
        movedMin == halcyx::Vector3() && movedMax == halcyx::Vector3();
    if (!allZero) {
        for (int axis = 0; axis < 3; ++axis) {
            setComponent(sweptMin, axis, std::min(component(moverMin, axis), component(movedMin, axis)));
            setComponent(sweptMax, axis, std::max(component(moverMax, axis), component(movedMax, axis)));
        }
    }
    // The margins make up for truncation toward zero, which would turn -0.5 into 0 and lose part
    // of the box. The search may therefore return objects the mover never reaches; sweepBox sorts
    // them out.
    const halcyx::Integer3 searchMin(physicsMapUnits(sweptMin.x) - 1, physicsMapUnits(sweptMin.y) - 1,
                                     physicsMapUnits(sweptMin.z) - 1);
    const halcyx::Integer3 searchMax(physicsMapUnits(sweptMax.x) + 2, physicsMapUnits(sweptMax.y) + 2,
                                     physicsMapUnits(sweptMax.z) + 2);
    halcyx::ListCollision search(searchMin, searchMax, &moved);
    search.includeTrellis = 1;
    search.includeEthereal = 0;
    search.boxMode = 1;
    search.skipTiles = 0;
    world->entityMap().runSearch(search);

    bool found = false;
    for (halcyx::MapObjectCore* object : search.results) {
        Contact candidate;
        // Starting from the best time so far lets sweepBox reject an obstacle that is met later.
        candidate.time = contact.time;
        if (!sweepBox(moved.position, velocity_, moverMin, moverMax, halfSize, worldCorner(object->box.minimum),
                      worldCorner(object->box.maximum), candidate))
            continue;
        // Equal times: the obstacle met later takes the contact.
        if (candidate.time >= 0.0f && candidate.time < remaining && candidate.time <= contact.time) {
            contact = candidate;
            found = true;
        }
    }
    return found;
}

bool Physics::sweepBox(const halcyx::Vector3& position, const halcyx::Vector3& velocity,
                       const halcyx::Vector3& moverMin, const halcyx::Vector3& moverMax,
                       const halcyx::Vector3& halfSize, const halcyx::Vector3& obstacleMin,
                       const halcyx::Vector3& obstacleMax, Contact& contact)
{
    // The six faces in the order that decides ties: down, up, +x, -x, +z, -z.
    struct Face {
        int axis;
        bool positive;
    };
    constexpr Face faces[6] = {{1, false}, {1, true}, {0, true}, {0, false}, {2, true}, {2, false}};
    float best = NoContact;
    int bestFace = -1;
    for (int i = 0; i < 6; ++i) {
        const int axis = faces[i].axis;
        const float v = component(velocity, axis);
        // Only a face the velocity heads for can be hit; an axis without motion has none.
        if (faces[i].positive ? !(v > 0.0f) : !(v < 0.0f))
            continue;
        // Time is the gap divided by the speed. Moving along +x at 2 with the leading side at 1
        // and the obstacle's near side at 2 gives 0.5. Downward both gap and speed are negative,
        // so the time is positive again.
        const float t = faces[i].positive ? (component(obstacleMin, axis) - component(moverMax, axis)) / v
                                          : (component(obstacleMax, axis) - component(moverMin, axis)) / v;
        // A negative time means the leading side is already beyond this face.
        if (!(t >= 0.0f))
            continue;
        bool overlaps = true;
        for (int other = 0; other < 3; ++other) {
            if (other == axis)
                continue;
            // The other two axes are compared where the mover will be at time t. Since the
            // intervals are open, a box resting exactly on a floor can slide along it without
            // catching on the floor's sides.
            const float shift = component(velocity, other) * t;
            overlaps = overlaps &&
                openOverlap(component(moverMin, other) + shift, component(moverMax, other) + shift,
                            component(obstacleMin, other), component(obstacleMax, other));
        }
        if (overlaps && t < best) {
            best = t;
            bestFace = i;
        }
    }
    // An equal time still counts as a hit, which leaves the choice between equal obstacles to
    // probe.
    if (bestFace < 0 || contact.time < best)
        return false;
    contact.time = best;
    contact.position = position + velocity * best;
    contact.normal = halcyx::Vector3();
    const int axis = faces[bestFace].axis;
    const bool positive = faces[bestFace].positive;
    // The coordinate on the contact axis is taken from the obstacle's face instead of the
    // velocity, so rounding cannot leave the boxes apart or overlapping. On y the base lands on
    // the top face, or stops a full height below the underside.
    if (axis == 1) {
        contact.normal.y = positive ? -1.0f : 1.0f;
        contact.position.y = positive ? obstacleMin.y - halfSize.y : obstacleMax.y;
    } else {
        const float half = component(halfSize, axis);
        setComponent(contact.normal, axis, positive ? -1.0f : 1.0f);
        setComponent(contact.position, axis,
                     positive ? component(obstacleMin, axis) - half : component(obstacleMax, axis) + half);
    }
    return true;
}

void Physics::place(Entity& moved, const halcyx::Vector3& p)
{
    moved.position = p;
    if (!moved.footprint.isZero()) {
        moved.updateMapPlacement();
        return;
    }
    // The box moves in whole map units, while the position keeps its fraction.
    const halcyx::Vector3 corner = p + moved.offset;
    const halcyx::Integer3 near(physicsMapUnits(corner.x), physicsMapUnits(corner.y), physicsMapUnits(corner.z));
    // The maximum must be shifted first, as the shift is measured from the old minimum. With
    // minimum 4, maximum 8 and a new corner at 6, the maximum becomes 10 and the size stays 4.
    moved.box.maximum = halcyx::Integer3(moved.box.maximum.x + (near.x - moved.box.minimum.x),
                                         moved.box.maximum.y + (near.y - moved.box.minimum.y),
                                         moved.box.maximum.z + (near.z - moved.box.minimum.z));
    moved.box.minimum = near;
    moved.updateScreenBounds();
}

} // namespace kyv
