/*
 * Runs a drivable vehicle with a crew, cargo and a mounted weapon, from spawning through thinking
 * to saving. The action name is the central state: setAction pairs it with a sequence, and
 * isAlive, isIdle and isMoving read it back. Each update makes a think due, and the think rolls
 * the driving chance, keeps the sounds in step, moves the vehicle and may end its turn. The state
 * is stored by a property list and a binary record, with a small tagged record for the last run,
 * damage and route. Loading must finish before postLoad, which relinks weapon and controls through
 * the crew.
 */
#include "game/entity/vehicle/Vehicle.h"

#include <algorithm>
#include <memory>

#include "game/core/GameData.h"
#include "game/core/SkillRoll.h"
#include "game/entity/placed/Inventory.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/unusable/Unusable.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

constexpr const char* vehicleRecordSource = "game\\entity/estream.hpp";
constexpr long vehicleRecordLine = 328;
constexpr const char* vehicleExtraTag = "<vehicle>";
constexpr const char* dustSprite = "sprites/impactfx/vehicledust.spr";
// The "Vehicle Type" choices, in the editor's order.
constexpr const char* vehicleTypes[] = {"Tank", "Runabout", "Scouter", "APC", "Car", "DuneBuggy"};

Vector3 vehicleReadVector(halcyx::BIStream& in)
{
    Vector3 v;
    v.x = in.readFloat();
    v.y = in.readFloat();
    v.z = in.readFloat();
    return v;
}

void vehicleWriteVector(halcyx::BOStream& out, const Vector3& v)
{
    out.writeFloat(v.x);
    out.writeFloat(v.y);
    out.writeFloat(v.z);
}

// The passes that show the sheet or print the text list the type choices; the binary ones do not.
bool vehicleListsChoices(EntityStream::Mode mode)
{
    return mode != EntityStream::Read && mode != EntityStream::Write && mode != EntityStream::Checksum;
}

bool vehicleValid(EntityHandle h)
{
    return h.isValid();
}

} // namespace

const Vehicle::ClassType Vehicle::ClassTypeVehicle;

Entity* Vehicle::ClassType::create(bool inWorld) const
{
    return createEntity<Vehicle>(inWorld);
}

WideString Vehicle::ClassType::name() const
{
    return WideString("Vehicle");
}

int32_t Vehicle::ClassType::kind() const
{
    return 1;
}

Vehicle::Vehicle()
{
    className_ = WideString("Vehicle");
    currentAction = WideString("Parked");
}

Vehicle* Vehicle::createInWorld()
{
    // The cast holds because this factory builds nothing but a Vehicle.
    return static_cast<Vehicle*>(ClassTypeVehicle.create(true));
}

const Entity::ClassType& Vehicle::getClassType()
{
    return ClassTypeVehicle;
}

int32_t Vehicle::worldMode()
{
    // Without a world the mode is 0, which canActNow treats as free action.
    return World::current != nullptr ? World::current->mode : 0;
}

// ---- Life cycle

void Vehicle::init()
{
    Entity::init();
    hitMaterial = WideString();
    surfaceType = -1;
    driver = EntityHandle();
    gunner = EntityHandle();
    numPassengers = 7;
    seats.fill(EntityHandle());
    exitPoint = Vector3();
    requiredRepairObject = EntityHandle();
    requiresRepairObject = false;
    gunnerEnabled = true;
    mainWeapon = EntityHandle();
    run = false;
    reverse = false;
    lastRunTime = -10;
    currentAction = WideString("Parked");
    destination = Vector3();
    routePoints.clear();
    routeRunFlags.clear();
    destReached = true;
    turningRate = 10;
    turnReached = false;
    damageMulti = 1.0f;
    acceleration = 5.0f;
    maxSpeed = 3.0f;
    maxRunSpeed = 6.0f;
    velocity = Vector3();
    boxWidth = 1.5f;
    boxHeight = 2.0f;
    boxLength = 3.5f;
    endTurnTime = 0.0f;
    buttonSprite = WideString();
    havingTurn = false;
    drawingFlags = static_cast<uint8_t>(drawingFlags | 0x02);
}

void Vehicle::onSpawn()
{
    Inventory* cargo = Inventory::createInWorld();
    // A cargo that could not be made leaves an empty handle, which collectOwnedEntities passes
    // over.
    carInventory = cargo != nullptr ? cargo->handle() : EntityHandle();
}

void Vehicle::destroy()
{
    if (isDestroyed())
        return;
    // Movement is stopped while the entity still stands; the test above keeps a repeated destroy
    // from stopping it twice.
    stopMoving(false);
    Entity::destroy();
}

void Vehicle::clampSeats()
{
    // Runs after the count is read or edited, so that it stays between 0 and SeatCount; -3 becomes
    // 0.
    numPassengers = std::clamp(numPassengers, 0, SeatCount);
}

void Vehicle::takeRaceFromType()
{
    // The race is derived from the item type, so this must follow any load of the attributes,
    // which would otherwise overwrite it with the stored value.
    vehicleAttributes.traits.values[Traits::Race] = gameData.raceIndexOf(itemType_);
}

int32_t Vehicle::maxHitPoints() const
{
    return vehicleAttributes.derived.values[Derived::MaxHitPoints];
}

void Vehicle::settleState()
{
    // Death has to be tested first, because isBroken is also true for a dead vehicle and would
    // turn a wreck into a merely broken one.
    if (!isAlive())
        setAction(WideString("Death"), false);
    else if (isBroken())
        setAction(WideString("Broken"), false);
    else if (isUnoccupied())
        setAction(WideString("Parked"), false);
    else
        setAction(WideString("Idle"), false);
}

void Vehicle::postLoad()
{
    Entity::postLoad();
    // Caps the height on loading: a stored 3.0 becomes 2.5, while 2.0 stays.
    boxHeight = std::min(boxHeight, 2.5f);
    // Controls and weapon are taken again from slot 0 of whoever sits there, replacing the handles
    // that were read. With an empty seat the read handle stands.
    if (vehicleValid(driver))
        controls = driver.get()->getItemInSlot(0);
    if (vehicleValid(gunner))
        mainWeapon = gunner.get()->getItemInSlot(0);
    if (vehicleValid(mainWeapon)) {
        Entity* weapon = mainWeapon.get();
        const float ex = static_cast<float>(box.maximum.x - box.minimum.x);
        const float ey = static_cast<float>(box.maximum.y - box.minimum.y);
        const float ez = static_cast<float>(box.maximum.z - box.minimum.z);
        // The weapon sits a quarter of the box's extent below the vehicle's position on each axis:
        // a box of 4 by 6 by 2 gives an offset of 1, 1.5 and 0.5. The map placement is refreshed
        // after the position is set, so that it sees the new place.
        weapon->position = position - Vector3(0.25f * ex, 0.25f * ey, 0.25f * ez);
        weapon->updateMapPlacement();
        weapon->setVehicle(handle());
    }
    // A saved game's vehicle goes on with what it was doing.
    if (World::savedGameMode == 0)
        settleState();
}

void Vehicle::reset()
{
    // The crew must be told before the handles below are cleared, while the vehicle still names
    // them.
    for (EntityHandle member : getCrew())
        member.get()->setVehicle(EntityHandle());
    driver = EntityHandle();
    gunner = EntityHandle();
    seats.fill(EntityHandle());
    // The turret and the repair item stay the vehicle's: nulling them would leave them in the world unowned.
    currentAction = WideString("Parked");
    setSequence(currentAction);
    destination = Vector3();
    run = false;
    reverse = false;
    velocity = Vector3();
    destReached = true;
    endTurnTime = 0.0f;
    havingTurn = false;
    // Hit points alone would not revive a wreck, since isAlive also refuses the action Death;
    // setting Parked above lifts that half.
    status.hitPoints = maxHitPoints();
    routePoints.clear();
    routeRunFlags.clear();
}

void Vehicle::onSequenceEnd()
{
    // A wreck or a broken vehicle keeps its last action; going on would put it back to Idle or
    // Parked.
    if (!isAlive() || isBroken())
        return;
    if (vehicleValid(mainWeapon))
        mainWeapon.get()->setAction(WideString("Parked"), false);
    if (!driver.isNull()) {
        setAction(WideString("Idle"), false);
        playSound(SoundGearOut);
    } else {
        setAction(WideString("Parked"), false);
    }
}

void Vehicle::gameThink()
{
    setNextGameThink(0);
}

void Vehicle::collectOwnedEntities(std::vector<EntityHandle>& owned)
{
    Entity::collectOwnedEntities(owned);
    // With a gunner aboard the weapon is left out here, as postLoad takes it from his slot 0 and
    // it belongs with his items. Without one, the vehicle has to list it itself.
    if (vehicleValid(mainWeapon) && !vehicleValid(gunner))
        owned.push_back(mainWeapon);
    for (EntityHandle h : {carInventory, driver, gunner})
        if (vehicleValid(h))
            owned.push_back(h);
    for (EntityHandle h : seats)
        if (vehicleValid(h))
            owned.push_back(h);
    for (EntityHandle h : {inDriverHands, inGunnerHands, requiredRepairObject})
        if (vehicleValid(h))
            owned.push_back(h);
}

// ---- State

bool Vehicle::isAlive()
{
    // Both halves count: a vehicle whose action is Death stays dead even if its hit points are
    // raised again.
    return status.hitPoints > 0 && currentAction.compare(WideString("Death")) != 0;
}

bool Vehicle::isBroken()
{
    // Broken below a fifth of the maximum, the limit itself excluded: with a maximum of 200, 39
    // hit points are broken and 40 are not. A demanded repair item breaks the vehicle whatever its
    // hit points.
    return !isAlive() || requiresRepairObject ||
        static_cast<float>(maxHitPoints()) * 0.2f > static_cast<float>(status.hitPoints);
}

bool Vehicle::isOperational()
{
    return isAlive() && !isBroken();
}

bool Vehicle::isImmobilised()
{
    return isBroken();
}

bool Vehicle::isReadyToAct()
{
    return !isBroken();
}

bool Vehicle::isIdle()
{
    return currentAction.compare(WideString("Idle")) == 0;
}

bool Vehicle::isMoving()
{
    return currentAction.compare(WideString("Driving")) == 0 || currentAction.compare(WideString("Reversing")) == 0;
}

bool Vehicle::canActNow()
{
    const int32_t mode = worldMode();
    // Only modes 1 and 2 tie acting to the vehicle's own turn; in the others it may act at any
    // time.
    return mode != 1 && mode != 2 ? true : havingTurn;
}

void Vehicle::onTurnStart()
{
    // Sets the turn's limit 7 units ahead on the world clock, so a turn begun at 100 runs out once
    // the clock passes 107. The think ends it sooner when the destination is reached.
    endTurnTime = (World::current != nullptr ? World::current->worldTime : 0.0f) + 7.0f;
}

void Vehicle::setAction(const WideString& action, bool /*force*/)
{
    // Death is handled apart from the other actions: the sequence name gets a suffix from
    // deathKind, but the stored action stays plain Death, because isAlive compares with exactly
    // that word. It also has no fallback to Parked, so a missing sequence cannot bring a wreck
    // back to life.
    if (action.compare(WideString("Death")) == 0) {
        currentAction = action;
        setSequence(WideString("Death") + deathKind());
        // An odd rotation drops to the even one below it, so 5 becomes 4.
        if ((animationRotation & 1) != 0)
            animationRotation = static_cast<int8_t>(animationRotation - 1);
        if (vehicleValid(mainWeapon))
            mainWeapon.get()->setAction(WideString("Death"), false);
        return;
    }
    // The weapon shares the vehicle's breakdown, and is told before the vehicle tries its own
    // sequence, so it breaks even if the vehicle falls back to Parked.
    if (action.compare(WideString("Broken")) == 0 && vehicleValid(mainWeapon))
        mainWeapon.get()->setAction(WideString("Broken"), false);
    // The action is stored only when its sequence could be set; otherwise both become Parked,
    // which keeps the name and the picture in agreement.
    if (setSequence(action)) {
        currentAction = action;
    } else {
        setSequence(WideString("Parked"));
        currentAction = WideString("Parked");
    }
}

// ---- Think

void Vehicle::update()
{
    // The drive moves every tick: the think is always due.
    EntityWorld* world = EntityWorld::current();
    const float now = world != nullptr ? world->entityWorldTime() : 0.0f;
    // A think time of 0 counts as none planned, as the test in think shows, so at world time 0 a
    // tiny positive value is used instead.
    setNextEngineThink(std::max(now, 0.0001f));
    Entity::update();
}

void Vehicle::think()
{
    World* world = World::current.get();
    advanceSequence();
    // The chance is rolled anew on every 20th tick of the world while moving, and holds in
    // between.
    if (isMoving() && world != nullptr && world->tickCount % 20 == 0) {
        // Without a driver the chance stays 0.
        chance = 0;
        if (vehicleValid(driver)) {
            const Attributes* a = driver.get()->getAttributes();
            // Running adds 10 to the number handed to the roll: a pilot skill of 40 gives 90 at
            // normal speed and 100 when running.
            const int32_t against = pilotSkillOf(driver) + 50 + (run ? 10 : 0);
            chance = rollSkill(world->rng(), *a, against, 0).value;
        }
    }
    if (run && world != nullptr)
        lastRunTime = world->gameTimeMs;
    const int32_t floor = getFloorMaterial();
    // The new surface is remembered only while moving, so a floor that changes under a standing
    // vehicle is noticed and sounded when it drives off.
    if (floor != surfaceType && isMoving()) {
        surfaceType = floor;
        playSound(SoundSurface);
    }
    // A new engine sound starts only after the last one has ended, chosen by the present action.
    // While it still plays, both sounds just follow the vehicle.
    if (!halcyx::soundManager.isSoundPlaying(engineKey())) {
        if (isMoving()) {
            playSound(SoundMove);
        } else if (isIdle()) {
            // The surface sound belongs to driving, so it is let go before the idle sound begins.
            halcyx::soundManager.releaseSound(surfaceKey());
            playSound(SoundIdle);
        }
    } else {
        halcyx::soundManager.setSoundPosition(engineKey(), position.x, position.y, position.z, 0.0f, 0.0f, 0.0f);
        halcyx::soundManager.setSoundPosition(surfaceKey(), position.x, position.y, position.z, 0.0f, 0.0f, 0.0f);
    }
    moveStep();
    // The step may have destroyed the vehicle; nothing after it may then touch sounds, dust or the
    // turn.
    if (isDestroyed())
        return;
    // In the vehicle's own frame z runs along its forward row, so sideways drift and reversing
    // raise no dust.
    const Vector3 local = toFrame(velocity);
    // Dust needs more than a quarter of the top speed, which is 0.75 at the default of 3.0, and
    // surface number 1.
    if (local.z > 0.25f * maxSpeed && surfaceType == 1) {
        const Vector3 right = orientation.row(0);
        const Vector3 forward = orientation.row(2);
        // One puff for each rear corner: with the default width of 1.5 and length of 3.5 they lie
        // 0.5 to either side and 1.75 behind the position.
        for (const float s : {1.0f, -1.0f})
            dropDust(position + right * (s * (boxWidth / 3.0f)) - forward * (boxLength / 2.0f));
    }
    // Applies only when no think is planned any more, and brings the next one a quarter unit
    // later.
    if (nextEngineThink() == 0.0f && world != nullptr)
        setNextEngineThink(world->worldTime + 0.25f);
    const int32_t mode = worldMode();
    if (mode == 1 || mode == 2) {
        const float clock = world != nullptr ? world->worldTime : 0.0f;
        // Only the vehicle whose turn it is may end it, either out of time or at its destination.
        // The return skips the volume change, since the turn has just passed on.
        if (canActNow() && (endTurnTime < clock || destReached)) {
            if (world != nullptr)
                world->endEntityTurn(handle());
            return;
        }
        if (isAlive()) {
            // During another's turn the vehicle is heard at 25 instead of 100.
            const int32_t volume = canActNow() ? 100 : 100 / 4;
            halcyx::soundManager.setSoundVolume(engineKey(), volume);
            halcyx::soundManager.setSoundVolume(surfaceKey(), volume);
        }
    }
}

void Vehicle::dropDust(const Vector3& corner)
{
    Entity* made = Unusable::ClassTypeUnusable.create(true);
    if (made == nullptr)
        return;
    halcyx::Matrix34 frame(orientation, corner);
    // The puff takes the vehicle's orientation with the corner as its origin, and is given a point
    // 10 units ahead along the forward row.
    made->startFlight(frame, WideString(dustSprite), corner + orientation.row(2) * 10.0f, false, 1.0f, true);
    made->drawingFlags = static_cast<uint8_t>(made->drawingFlags & ~0x01);
}

Vector3 Vehicle::toFrame(const Vector3& v) const
{
    // Projects a world vector on the three orientation rows: a velocity of 2 along the forward row
    // becomes (0, 0, 2). This relies on the rows being of unit length and at right angles.
    return Vector3(v.dot(orientation.row(0)), v.dot(orientation.row(1)), v.dot(orientation.row(2)));
}

Vector3 Vehicle::fromFrame(const Vector3& v) const
{
    // The inverse of toFrame under the same condition: (0, 0, 2) becomes twice the forward row.
    return orientation.row(0) * v.x + orientation.row(1) * v.y + orientation.row(2) * v.z;
}

// ---- The property list

void Vehicle::describeProperties(EntityStream& s)
{
    s.section("Vehicle");
    Entity::describeProperties(s);
    s.group("Vehicle");
    std::vector<WideString> types;
    // The list stays empty in the binary passes, which also makes the size passed below 0; with
    // all six types it is 120.
    if (vehicleListsChoices(s.mode()))
        for (const char* t : vehicleTypes)
            types.emplace_back(t);
    s.choiceProperty("Vehicle Type", itemType_, "Tank", types, 20 * static_cast<int32_t>(types.size()), 2);
    s.spriteProperty("Button Sprite", buttonSprite, "", 2);
    s.intProperty("Turning Rate", turningRate, 10, 3, 2);
    s.boolProperty("TurnReached", turnReached, false, 1, 0);
    s.floatProperty("Acceleration", acceleration, 5.0f, 2, 2);
    s.floatProperty("Max Speed", maxSpeed, 3.0f, 2, 2);
    s.floatProperty("Max Run Speed", maxRunSpeed, 6.0f, 2, 2);
    s.group("Collision Box");
    s.floatProperty("Width", boxWidth, 1.5f, 2, 2);
    s.floatProperty("Length", boxLength, 3.5f, 2, 2);
    s.floatProperty("Height", boxHeight, 2.0f, 2, 2);
    s.group("Seating and Weapon");
    s.entityProperty("driver", driver, true);
    s.entityProperty("gunner", gunner, true);
    s.boolProperty("Gunner Enabled", gunnerEnabled, false, 1, 2);
    s.entityFileProperty("Main Weapon", mainWeapon, 2);
    s.intProperty("Num Passangers", numPassengers, 0, 3, 2);
    // The count may just have been read or edited. The loop below still goes through all SeatCount
    // seats, so the list has the same shape whatever the count.
    clampSeats();
    for (int32_t i = 0; i < SeatCount; ++i) {
        const std::string key = "seat" + std::to_string(i);
        s.entityProperty(key.c_str(), seats[static_cast<size_t>(i)], true);
    }
    s.entityProperty("car_inventory", carInventory, true);
    s.group("Speed and Gears");
    s.entityFileProperty("Required Repair Object", requiredRepairObject, 3);
    s.boolProperty("Requires Repair Object", requiresRepairObject, false, 1, 3);
    s.textProperty("currentAction", currentAction, "Parked", 0);
    // A saved game's vehicle keeps the sequence it was read with, where it stood and with its think when due.
    if (s.changesEntity() && !(s.mode() == EntityStream::Read && World::savedGameMode != 0))
        setAction(currentAction, false);
    s.floatProperty("destx", destination.x, 0.0f, 2, 0);
    s.floatProperty("desty", destination.y, 0.0f, 2, 0);
    s.floatProperty("destz", destination.z, 0.0f, 2, 0);
    s.boolProperty("destreached", destReached, true, 1, 0);
    s.floatProperty("damageMulti", damageMulti, 1.0f, 2, 2);
    s.structProperty("Current Attributes", status, false);
    s.section("Vehicle Attributes");
    s.structProperty("Vehicle Attributes", vehicleAttributes, false);
    // Must come after the attributes, which carry a race of their own, and after the item type
    // above, from which the race is taken.
    takeRaceFromType();
    s.entityProperty("Controls", controls, true);
    s.floatProperty("exitx", exitPoint.x, 0.0f, 2, 0);
    s.floatProperty("exity", exitPoint.y, 0.0f, 2, 0);
    s.floatProperty("exitz", exitPoint.z, 0.0f, 2, 0);
    s.entityProperty("inDriverHands", inDriverHands, true);
    s.entityProperty("inGunnerHands", inGunnerHands, true);
    s.boolProperty("Run", run, false, 1, 0);
    s.boolProperty("Reverse", reverse, false, 1, 0);
    s.intProperty("Chance", chance, 0, 3, 0);
    s.floatProperty("velx", velocity.x, 0.0f, 2, 0);
    s.floatProperty("vely", velocity.y, 0.0f, 2, 0);
    s.floatProperty("velz", velocity.z, 0.0f, 2, 0);
    s.floatProperty("endTurnTime", endTurnTime, 0.0f, 2, 0);
    s.boolProperty("havingTurn", havingTurn, false, 1, 0);
}

// ---- The extra record

void Vehicle::writeExtra(halcyx::BOStream& out)
{
    // The header lets readExtra recognise the record before it touches the body. The body is the
    // run time, the damage message and two counted lists, an order that readExtra depends on.
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(vehicleExtraTag);
    header.version = ExtraVersion;
    halcyx::writeTaggedHeader(header, out);
    out.writeInt64(lastRunTime);
    lastDamage.writeBinary(out);
    out.writeInt(static_cast<int32_t>(routePoints.size()));
    for (const Vector3& p : routePoints)
        vehicleWriteVector(out, p);
    out.writeInt(static_cast<int32_t>(routeRunFlags.size()));
    for (uint8_t f : routeRunFlags)
        out.writeByte(f);
}

namespace {

// Reads a counted route: points or flags of itemBytes each; false on a count the bytes left cannot hold.
bool vehicleReadRouteCount(halcyx::BIStream& in, uint32_t itemBytes, int32_t& count)
{
    count = in.readInt();
    // The count is checked before the caller allocates for it. Ten points of 12 bytes need 120, so
    // with 100 bytes left the read fails. The product is taken in 64 bits so that a large count
    // cannot wrap round to a small size.
    if (in.failed() || count < 0 || static_cast<uint32_t>(count) > Vehicle::MaxRoutePoints ||
        !in.fits(uint64_t{static_cast<uint32_t>(count)} * itemBytes)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    return true;
}

// Reads both route lists; false (the lists untouched) on a broken record.
bool vehicleReadRoute(halcyx::BIStream& in, std::vector<Vector3>& points, std::vector<uint8_t>& flags)
{
    int32_t count = 0;
    // A point is three floats of 4 bytes, hence 12; a flag is a single byte.
    if (!vehicleReadRouteCount(in, 12, count))
        return false;
    std::vector<Vector3> p(static_cast<size_t>(count));
    for (Vector3& v : p)
        v = vehicleReadVector(in);
    if (!vehicleReadRouteCount(in, 1, count))
        return false;
    std::vector<uint8_t> f(static_cast<size_t>(count), 0);
    for (uint8_t& b : f)
        b = in.readByte();
    if (in.failed())
        return false;
    // Both lists are handed over only after the whole route was read, so a break in the flags does
    // not leave new points beside old flags.
    points = std::move(p);
    flags = std::move(f);
    return true;
}

} // namespace

void Vehicle::readExtra(halcyx::BIStream& in)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed())
        return;
    // Another record's body is not the vehicle's to read; the version is not checked.
    if (header.tag.compare(halcyx::String(vehicleExtraTag)) != 0)
        return;
    const int64_t runTime = in.readInt64();
    // Damage is read into a copy, and the run time into a local, so that a broken record leaves
    // the vehicle as it was. The members are set at the end, once the route has also been read.
    CombatMessage damage = lastDamage;
    if (in.failed() || !damage.readBinary(in)) {
        in.addState(halcyx::Stream::Fail);
        return;
    }
    if (!vehicleReadRoute(in, routePoints, routeRunFlags))
        return;
    lastRunTime = runTime;
    lastDamage = damage;
}

// ---- The binary record

void Vehicle::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (in.readInt() != RecordVersion) {
            // A read that failed outright is not reported as a wrong version, though both cases
            // end with the stream failed.
            if (!in.failed())
                halcyx::reportErrorAt(halcyx::warningChannel, vehicleRecordSource, vehicleRecordLine,
                                      "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        Entity::stream(context);
        if (in.failed())
            return;
        in.readWideString(buttonSprite);
        turningRate = in.readInt();
        turnReached = in.readByte() != 0;
        acceleration = in.readFloat();
        maxSpeed = in.readFloat();
        maxRunSpeed = in.readFloat();
        boxWidth = in.readFloat();
        boxHeight = in.readFloat();
        boxLength = in.readFloat();
        // An entity already linked is destroyed before its handle is overwritten, or it would
        // remain in the world with no owner. The same is done for the other links below.
        for (EntityHandle* link : {&driver, &gunner}) {
            if (vehicleValid(*link))
                link->get()->destroy();
            *link = readLinkedEntity(in);
        }
        gunnerEnabled = in.readByte() != 0;
        if (vehicleValid(mainWeapon))
            mainWeapon.get()->destroy();
        mainWeapon = readLinkedEntity(in);
        numPassengers = in.readInt();
        clampSeats();
        // Every seat has a link in the record, used or not, so the loop does not depend on the
        // passenger count; stopping early would shift all that follows.
        for (EntityHandle& seat : seats) {
            if (vehicleValid(seat))
                seat.get()->destroy();
            seat = readLinkedEntity(in);
        }
        for (EntityHandle* link : {&carInventory, &requiredRepairObject}) {
            if (vehicleValid(*link))
                link->get()->destroy();
            *link = readLinkedEntity(in);
        }
        requiresRepairObject = in.readByte() != 0;
        in.readWideString(currentAction);
        // Comes after the main weapon was read, because Death and Broken are passed on to it. A
        // name without a sequence ends as Parked here, whatever the record said.
        setAction(currentAction, false);
        destination = vehicleReadVector(in);
        destReached = in.readByte() != 0;
        damageMulti = in.readFloat();
        // Status and attributes are tried only on a good stream, and the attributes only if the
        // status could be read; either failing marks the stream.
        if (!in.failed() && (!readActorStatus(in, status) || !readAttributes(in, vehicleAttributes)))
            in.addState(halcyx::Stream::Fail);
        // Replaces the race that came with the attributes by the one of the item type read in
        // Entity's record.
        takeRaceFromType();
        for (EntityHandle* link : {&controls}) {
            if (vehicleValid(*link))
                link->get()->destroy();
            *link = readLinkedEntity(in);
        }
        exitPoint = vehicleReadVector(in);
        for (EntityHandle* link : {&inDriverHands, &inGunnerHands}) {
            if (vehicleValid(*link))
                link->get()->destroy();
            *link = readLinkedEntity(in);
        }
        run = in.readByte() != 0;
        reverse = in.readByte() != 0;
        lastRunTime = in.readInt64();
        chance = in.readInt();
        velocity = vehicleReadVector(in);
        endTurnTime = in.readFloat();
        CombatMessage damage = lastDamage;
        if (!in.failed() && !damage.readBinary(in))
            in.addState(halcyx::Stream::Fail);
        havingTurn = in.readByte() != 0;
        // The fields above are assigned as they are read; only the damage and the route wait for a
        // good stream.
        if (in.failed())
            return;
        lastDamage = damage;
        // The result needs no test, as a broken route has already marked the stream failed and
        // left the lists untouched.
        vehicleReadRoute(in, routePoints, routeRunFlags);
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        // From here the order must match the reading branch field by field, since the values carry
        // no names or tags. A change to either side needs the same change in the other.
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeWideString(buttonSprite);
        out.writeInt(turningRate);
        out.writeByte(turnReached ? 1 : 0);
        out.writeFloat(acceleration);
        out.writeFloat(maxSpeed);
        out.writeFloat(maxRunSpeed);
        out.writeFloat(boxWidth);
        out.writeFloat(boxHeight);
        out.writeFloat(boxLength);
        writeRecordLink(out, driver, context);
        writeRecordLink(out, gunner, context);
        out.writeByte(gunnerEnabled ? 1 : 0);
        writeRecordLink(out, mainWeapon, context);
        out.writeInt(numPassengers);
        // Empty seats are written too, as the reader expects SeatCount links.
        for (EntityHandle seat : seats)
            writeRecordLink(out, seat, context);
        writeRecordLink(out, carInventory, context);
        writeRecordLink(out, requiredRepairObject, context);
        out.writeByte(requiresRepairObject ? 1 : 0);
        out.writeWideString(currentAction);
        vehicleWriteVector(out, destination);
        out.writeByte(destReached ? 1 : 0);
        out.writeFloat(damageMulti);
        writeActorStatus(out, status);
        writeAttributes(out, vehicleAttributes);
        writeRecordLink(out, controls, context);
        vehicleWriteVector(out, exitPoint);
        writeRecordLink(out, inDriverHands, context);
        writeRecordLink(out, inGunnerHands, context);
        out.writeByte(run ? 1 : 0);
        out.writeByte(reverse ? 1 : 0);
        out.writeInt64(lastRunTime);
        out.writeInt(chance);
        vehicleWriteVector(out, velocity);
        out.writeFloat(endTurnTime);
        lastDamage.writeBinary(out);
        out.writeByte(havingTurn ? 1 : 0);
        // The lists have the same layout as in writeExtra, as one function reads both; it refuses
        // counts above MaxRoutePoints.
        out.writeInt(static_cast<int32_t>(routePoints.size()));
        for (const Vector3& p : routePoints)
            vehicleWriteVector(out, p);
        out.writeInt(static_cast<int32_t>(routeRunFlags.size()));
        for (uint8_t f : routeRunFlags)
            out.writeByte(f);
    }
}

} // namespace kyv
