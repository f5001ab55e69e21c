// The seats of a vehicle: getting in and out through use, who sits where,
// the hand items swapped for the controls and the turret, the spot a leaving
// crew member takes, the cargo and the trigger quantities.
#include <cmath>

#include "game/core/Tables.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/entity/vehicle/VehicleController.h"
#include "game/search/BlockSearch.h"
#include "game/world/World.h"
#include "game/world/WorldZone.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/math/Conversion.h"
#include "game/script/QuantityDescription.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

constexpr const char* noDriverMessage = "VehicleNoDriver something is really fucked up right here";

// World units to map cells, four cells to the unit: 2.5 becomes 10.
int32_t crewCell(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value) * 4.0);
}

// Every refusal of use names the vehicle as its thing; the key is filled in only when a specific
// message applies.
Reason crewRefusal(int32_t flags, EntityHandle self, const char* key = nullptr)
{
    Reason r(flags);
    r.thing = self;
    if (key != nullptr)
        r.key = WideString(key);
    return r;
}

Integer3 crewSize(const halcyx::IntegerBox& b)
{
    return Integer3(b.maximum.x - b.minimum.x, b.maximum.y - b.minimum.y, b.maximum.z - b.minimum.z);
}

Integer3 crewOffset(const Integer3& a, const Integer3& b)
{
    return Integer3(a.x + b.x, a.y + b.y, a.z + b.z);
}

// Takes a unit off the map while it rides.
void crewTakeOffMap(Entity& unit)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return;
    halcyx::MapManager& map = world->entityMap();
    // The redraw is requested while the unit is still on the map, before removeObject takes it
    // off.
    map.invalidateObjectIfDrawn(unit);
    map.removeObject(unit);
}

// Turns a unit to face a point.
void crewFace(Entity& unit, const Vector3& point)
{
    // A unit standing exactly on the point has no direction to it, so it keeps its facing.
    if (unit.position == point)
        return;
    unit.orientation.setDirection((point - unit.position).normalized());
    unit.updateFacing();
}

// Moves a unit's box (off the map) or its map placement (on it) to its position.
void crewRefreshPlacement(Entity& unit)
{
    if (unit.isPlacedOnMap())
        unit.updateMapPlacement();
    else
        unit.moveBoxToPosition();
}

} // namespace

int32_t Vehicle::pilotSkillOf(EntityHandle unit)
{
    if (!unit.isValid())
        return 0;
    auto* actor = dynamic_cast<Actor*>(unit.get());
    return actor != nullptr ? actor->getDrivingSkill() : 0;
}

float Vehicle::drivingFactor()
{
    if (!driver.isValid())
        return 1.0f;
    // Skill 0 gives 0.5, skill 100 gives 1.0 and skill 60 gives 0.8. A skill below 100 therefore
    // scores less than the 1.0 of an empty driver seat.
    return static_cast<float>(pilotSkillOf(driver)) * 0.005f + 0.5f;
}

int32_t Vehicle::capacity() const
{
    // With the gunner seat enabled and seven passenger seats this is 1 + 1 + 7 = 9; without the
    // gunner seat it is 8.
    return 1 + (gunnerEnabled ? 1 : 0) + numPassengers;
}

bool Vehicle::isUnoccupied()
{
    if (driver.isValid() || gunner.isValid())
        return false;
    for (EntityHandle seat : seats)
        if (seat.isValid())
            return false;
    return true;
}

bool Vehicle::isDriver(EntityHandle unit)
{
    return driver.isValid() && driver == unit;
}

bool Vehicle::isGunner(EntityHandle unit)
{
    return gunner.isValid() && gunner == unit;
}

bool Vehicle::isCrewMember(EntityHandle unit)
{
    if (unit == driver || (gunnerEnabled && unit == gunner))
        return true;
    for (EntityHandle seat : seats)
        if (unit == seat)
            return true;
    return false;
}

EntityHandle Vehicle::getDriver()
{
    // The order here decides who speaks for the crew: driver, gunner, then the lowest occupied
    // passenger seat. The result is null when nobody is aboard.
    if (driver.isValid())
        return driver;
    if (gunnerEnabled && gunner.isValid())
        return gunner;
    for (EntityHandle seat : seats)
        if (seat.isValid())
            return seat;
    return EntityHandle();
}

void Vehicle::listCrew(std::vector<EntityHandle>& crew)
{
    if (driver.isValid())
        crew.push_back(driver);
    if (gunnerEnabled && gunner.isValid())
        crew.push_back(gunner);
    for (EntityHandle seat : seats)
        if (seat.isValid())
            crew.push_back(seat);
}

void Vehicle::getCrew(std::vector<EntityHandle>& crew)
{
    // Appends, so whatever the caller's list already holds stays in front.
    for (EntityHandle member : getCrew())
        crew.push_back(member);
}

void Vehicle::unloadCrew(std::vector<EntityHandle>& crew)
{
    for (EntityHandle member : unloadCrew())
        crew.push_back(member);
}

std::vector<EntityHandle> Vehicle::getCrew()
{
    std::vector<EntityHandle> crew;
    for (EntityHandle h : {driver, gunner}) {
        if (h.isValid())
            crew.push_back(h);
    }
    for (EntityHandle seat : seats)
        if (seat.isValid())
            crew.push_back(seat);
    return crew;
}

bool Vehicle::isFull()
{
    // Counts only handles that are still valid, so a seat whose occupant no longer exists counts
    // as free.
    int32_t taken = (driver.isValid() ? 1 : 0) + (gunner.isValid() ? 1 : 0);
    for (EntityHandle seat : seats)
        taken += seat.isValid() ? 1 : 0;
    return taken >= capacity();
}

int32_t Vehicle::getUseCost(EntityHandle user)
{
    // Needs a valid user, because the cost is worked out from that unit's own attributes.
    const Attributes* a = user.get()->getAttributes();
    return Tables::ActionTypes::getCost(WideString("embark"), *a);
}

// ---- Seats

EntityHandle Vehicle::seatDriver(EntityHandle unit)
{
    if (!unit.isValid())
        return EntityHandle();
    // The old driver must go first: removeDriver gives back the hand item and destroys the old
    // controls, and both inDriverHands and controls are overwritten below. The displaced unit
    // still has its vehicle link, so the caller has to seat it again or let it go.
    const EntityHandle displaced = removeDriver();
    driver = unit;
    unit.get()->setVehicle(handle());
    VehicleController* made = VehicleController::createInWorld();
    controls = made != nullptr ? made->handle() : EntityHandle();
    if (made != nullptr) {
        made->setVehicle(handle());
        // A name from a record shows only when it stays inside the content folders.
        if (!buttonSprite.isEmpty() && halcyx::isContentPath(halcyx::String(buttonSprite.toUtf8().c_str())))
            made->setSprite(buttonSprite);
    }
    // What the driver held in slot 0 comes out into inDriverHands, where it waits until
    // removeDriver puts it back. The controls are then locked so that they stay in the hand for
    // the whole ride.
    unit.get()->equipItem(controls, inDriverHands, 0, false);
    controls.get()->setCanBeRemoved(false);
    return displaced;
}

// Undoes seatDriver. The unit's vehicle link is left alone: callers that let the unit out clear
// it, while a unit that only changes seats keeps it.
EntityHandle Vehicle::removeDriver()
{
    if (!driver.isValid())
        return EntityHandle();
    // The lock has to come off before the swap, which puts the stored item back in slot 0 and
    // takes the controls out. Only then are the controls destroyed, so the hand is never left
    // holding a destroyed item.
    controls.get()->setCanBeRemoved(true);
    driver.get()->equipItem(inDriverHands, controls, 0, false);
    inDriverHands = EntityHandle();
    if (controls.isValid())
        controls.get()->destroy();
    controls = EntityHandle();
    const EntityHandle removed = driver;
    driver = EntityHandle();
    return removed;
}

EntityHandle Vehicle::seatGunner(EntityHandle unit)
{
    // Works like seatDriver, except that the turret weapon belongs to the vehicle and is neither
    // made nor destroyed here; it moves into the gunner's hand and comes back in removeGunner.
    const EntityHandle displaced = removeGunner();
    gunner = unit;
    unit.get()->setVehicle(handle());
    unit.get()->equipItem(mainWeapon, inGunnerHands, 0, false);
    mainWeapon.get()->setCanBeRemoved(false);
    mainWeapon.get()->setVehicle(handle());
    // While manned, the weapon is linked both to the vehicle and to the unit firing it;
    // removeGunner clears only the link to the unit.
    mainWeapon.get()->setAttached(unit);
    return displaced;
}

EntityHandle Vehicle::removeGunner()
{
    if (!gunner.isValid())
        return EntityHandle();
    mainWeapon.get()->setCanBeRemoved(true);
    EntityHandle weapon;
    gunner.get()->unequipSlot(0, weapon);
    // The vehicle takes back the weapon that came out of the hand. If the slot gave up nothing,
    // mainWeapon keeps its old handle.
    if (weapon.isValid())
        mainWeapon = weapon;
    mainWeapon.get()->setAttached(EntityHandle());
    EntityHandle replaced;
    // Slot 0 was emptied above, so the item answered in replaced is not used.
    gunner.get()->equipItem(inGunnerHands, replaced, 0, false);
    inGunnerHands = EntityHandle();
    const EntityHandle removed = gunner;
    gunner = EntityHandle();
    return removed;
}

int32_t Vehicle::seatPassenger(EntityHandle unit)
{
    // Only the first numPassengers seats are given out: with a count of 2, seats 0 and 1. The
    // count must not exceed SeatCount, the size of the array.
    for (int32_t i = 0; i < numPassengers; ++i) {
        EntityHandle& seat = seats[static_cast<size_t>(i)];
        if (!seat.isValid()) {
            seat = unit;
            unit.get()->setVehicle(handle());
            return i;
        }
    }
    return -1;
}

EntityHandle Vehicle::removePassenger(int32_t index)
{
    // Checks against SeatCount and not numPassengers, so someone sitting beyond a lowered
    // passenger count can still get out.
    if (index < 0 || index >= SeatCount)
        return EntityHandle();
    EntityHandle& seat = seats[static_cast<size_t>(index)];
    if (!seat.isValid())
        return EntityHandle();
    const EntityHandle removed = seat;
    seat = EntityHandle();
    return removed;
}

EntityHandle Vehicle::findBestDriver()
{
    EntityHandle best = driver;
    auto consider = [&best](EntityHandle h) {
        if (!h.isValid())
            return;
        // Strictly less, so on equal skill the earlier one wins: driver, gunner, then the lowest
        // seat. With driver 40, gunner 40 and a passenger at 55 the passenger is chosen; at 40 the
        // driver stays. With no driver the first valid member is taken, even at skill 0.
        if (!best.isValid() || pilotSkillOf(best) < pilotSkillOf(h))
            best = h;
    };
    consider(gunner);
    for (EntityHandle seat : seats)
        consider(seat);
    return best;
}

EntityHandle Vehicle::takeBestDriverCandidate()
{
    const EntityHandle best = findBestDriver();
    if (!best.isValid())
        return best;
    // Each kind of seat is left through its own remove method, so that a driver or gunner gets the
    // stored hand item back before moving on.
    if (best == driver)
        return removeDriver();
    if (best == gunner)
        return removeGunner();
    for (int32_t i = 0; i < SeatCount; ++i)
        if (seats[static_cast<size_t>(i)] == best)
            return removePassenger(i);
    return best;
}

// ---- Leaving

bool Vehicle::isFreeSpot(EntityHandle unit, const Vector3& p)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr || !unit.isValid())
        return false;
    Entity& u = *unit.get();
    halcyx::MapManager& map = world->entityMap();
    const Integer3 size = crewSize(u.box);
    // The point is the middle of the box's base, and 0.125 per cell is half a cell's width in
    // units. A unit 2 cells wide at x = 5 starts at 4.75, cell 19, and ends at cell 21.
    const Integer3 low(crewCell(p.x - 0.125f * static_cast<float>(size.x)), crewCell(p.y),
                       crewCell(p.z - 0.125f * static_cast<float>(size.z)));
    const Integer3 high = crewOffset(low, size);
    // Not under the body, which may reach beyond the vehicle's own map box.
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    if (bodyMeetsBox(halcyx::IntegerBox{low, high}, minX, maxX, minZ, maxZ))
        return false;
    {
        halcyx::TouchSearch clear(low, high, &u);
        clear.anyKind = 1;
        map.runSearch(clear);
        if (clear.result != nullptr)
            return false;
    }
    {
        // The same box one cell lower must touch something, otherwise the unit would be left
        // hanging in the air. At a height of 2 the spot is cell 8 and this test uses cell 7.
        const Integer3 lowered(low.x, crewCell(p.y - 0.25f), low.z);
        halcyx::TouchSearch floor(lowered, crewOffset(lowered, size), &u);
        floor.anyKind = 1;
        map.runSearch(floor);
        if (floor.result == nullptr)
            return false;
    }
    {
        const Integer3 vehicleSize = crewSize(box);
        // The line runs from 0.9 of the vehicle's height to 0.95 of the unit's height at the spot,
        // so a wall between them rules the spot out. For a vehicle 8 cells tall it starts 1.8
        // units up.
        const Vector3 from = position + Vector3(0.0f, 0.9f * static_cast<float>(vehicleSize.y) * 0.25f, 0.0f);
        const Vector3 to = p + Vector3(0.0f, 0.95f * static_cast<float>(size.y) * 0.25f, 0.0f);
        const Integer3 a(crewCell(from.x), crewCell(from.y), crewCell(from.z));
        const Integer3 b(crewCell(to.x), crewCell(to.y), crewCell(to.z));
        const Integer3 lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
        // The extra cell gives the box a thickness on each axis even when both ends fall in the
        // same cell.
        const Integer3 hi(std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1, std::max(a.z, b.z) + 1);
        BlockSearch line(lo, hi, &u);
        // The id exists only once the search is built, and the vehicle has to carry it before
        // runSearch, because the line starts at the vehicle itself.
        stamp = line.searchId;
        line.includeTrellis = 0;
        line.includeEthereal = 0;
        map.runSearch(line);
        if (line.done != 0 || line.count != 0)
            return false;
    }
    const float w = static_cast<float>(box.maximum.x - box.minimum.x) / 4.0f;
    const float l = static_cast<float>(box.maximum.z - box.minimum.z) / 4.0f;
    float distance = 0.0f;
    if (!(p == Vector3())) {
        const Vector3 u2 = (position - p).normalized();
        // Steps from the centre towards the spot by the average of half the width and half the
        // length, treating the vehicle as a circle, and measures the rest. With width 2 and length
        // 4 the radius is 1.5: a spot 3 units away leaves 1.5, under the limit of 2, and passes;
        // one 4 units away leaves 2.5 and fails.
        const Vector3 e = position - u2 * ((w + l) / 4.0f);
        distance = (e - p).length();
    }
    return distance < w / 2.0f + 1.0f;
}

bool Vehicle::placeAtExit(EntityHandle unit)
{
    if (!unit.isValid())
        return false;
    const int32_t cx = crewCell(exitPoint.x);
    const int32_t cz = crewCell(exitPoint.z);
    // The rings are centred on the exit point, but the height is the vehicle's own, so every spot
    // tried is level with its base.
    const int32_t y = crewCell(position.y);
    // One ring for each cell of the vehicle's width: a box 6 cells wide allows 6 rings before
    // giving up.
    const int32_t rings = box.maximum.x - box.minimum.x;
    int32_t xlo = cx, xhi = cx, zlo = cz, zhi = cz;
    auto tryCell = [&](int32_t x, int32_t z) {
        const Vector3 p(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 4.0f, static_cast<float>(z) / 4.0f);
        if (!isFreeSpot(unit, p))
            return false;
        // The unit is moved only once a spot has passed; when no cell does, its position stays as
        // it was.
        unit.get()->position = p;
        crewRefreshPlacement(*unit.get());
        return true;
    };
    for (int32_t ring = 0; ring < rings; ++ring) {
        // The square grows before it is tried, so the exit cell itself is not tested. The first
        // ring spans one cell either way and the second two; a side is always an even number of
        // cells long, so steps of 2 land on both corners.
        --xlo;
        ++xhi;
        --zlo;
        ++zhi;
        for (int32_t x = xlo; x <= xhi; x += 2)
            if (tryCell(x, zlo))
                return true;
        for (int32_t z = zlo; z <= zhi; z += 2)
            if (tryCell(xlo, z))
                return true;
        for (int32_t x = xlo; x <= xhi; x += 2)
            if (tryCell(x, zhi))
                return true;
        for (int32_t z = zlo; z <= zhi; z += 2)
            if (tryCell(xhi, z))
                return true;
    }
    return false;
}

std::vector<EntityHandle> Vehicle::ejectAllCrew()
{
    std::vector<EntityHandle> out;
    // Replaces any exit point set earlier, so that everyone is placed around the vehicle's centre.
    setExitPoint(position);
    auto leave = [&](EntityHandle member, const std::string& failure) {
        if (!member.isValid())
            return;
        // A failed placement is only logged. The member still leaves, at the position it already
        // had, because its seat was emptied before this call.
        if (!placeAtExit(member))
            debugMessage("%s", failure.c_str());
        Entity& m = *member.get();
        m.onSequenceEnd();
        m.updateMapPlacement();
        m.setVehicle(EntityHandle());
        out.push_back(member);
    };
    leave(removeDriver(), "Could not remove driver");
    leave(removeGunner(), "Could not remove gunner");
    for (int32_t i = 0; i < SeatCount; ++i)
        leave(removePassenger(i), "Could not remove passenger " + std::to_string(i));
    // A dead, broken or still moving vehicle keeps its state; only a sound one at rest goes to
    // "Parked".
    if (!driver.isValid() && !isMoving() && !isBroken() && isAlive())
        setAction(WideString("Parked"), false);
    return out;
}

void Vehicle::ejectDeadDriver()
{
    // The result may be null when nobody was driving; placeAtExit then just answers false and the
    // later steps for the dead driver are skipped.
    EntityHandle dead = removeDriver();
    setExitPoint(position);
    placeAtExit(dead);
    if (!isUnoccupied()) {
        // The argument is evaluated first, so the best pilot has left the old seat, with the
        // stored hand item returned, before taking the wheel. Nobody is displaced, as the driver
        // seat was emptied above.
        seatDriver(takeBestDriverCandidate());
        if (!driver.isValid())
            debugMessage("%s", noDriverMessage);
    }
    if (!driver.isValid() && !isMoving() && !isBroken() && isAlive())
        setAction(WideString("Parked"), false);
    if (dead.isValid()) {
        dead.get()->updateMapPlacement();
        dead.get()->setVehicle(EntityHandle());
    }
}

std::vector<EntityHandle> Vehicle::unloadCrew()
{
    std::vector<EntityHandle> out;
    auto leave = [&out](EntityHandle member) {
        if (!member.isValid())
            return;
        // Members leave with position and map placement untouched; whoever receives the list
        // decides where they go.
        member.get()->onSequenceEnd();
        member.get()->setVehicle(EntityHandle());
        out.push_back(member);
    };
    leave(removeDriver());
    leave(removeGunner());
    for (int32_t i = 0; i < SeatCount; ++i)
        leave(removePassenger(i));
    return out;
}

// ---- Use

UseResult Vehicle::use(EntityHandle userHandle, EntityHandle /*target*/)
{
    const EntityHandle self = handle();
    Reason reply;
    reply.thing = self;
    if (!userHandle.isValid())
        return crewRefusal(Reason::CannotDoThat, self);
    Entity& user = *userHandle.get();
    // The vehicle link decides what use means: linked to another vehicle is refused, linked to
    // this one means getting out, and no link means getting in.
    if (!user.vehicle().isNull() && user.vehicle() != self)
        return crewRefusal(Reason::CannotDoThat, self);
    // Hostility counts only while someone is aboard; an empty vehicle can be boarded by any side.
    if (!isUnoccupied() && isEnemyOf(userHandle))
        return crewRefusal(0x01, self, "vehicleEnemy");
    if (!user.isActor())
        return crewRefusal(Reason::CannotDoThat, self);

    if (user.vehicle() == self) {
        // The spot is found before the seat is given up, so when there is none the unit simply
        // stays seated and nothing has changed.
        if (!placeAtExit(userHandle))
            return crewRefusal(Reason::CannotDoThat, self);
        if (isDriver(userHandle)) {
            removeDriver();
            if (!isUnoccupied()) {
                // The wheel does not stay empty while others are aboard: the best remaining pilot
                // moves over from the gunner or passenger seat.
                seatDriver(takeBestDriverCandidate());
                if (!driver.isValid())
                    debugMessage("%s", noDriverMessage);
            }
            if (!driver.isValid() && !isMoving() && !isBroken() && isAlive())
                setAction(WideString("Parked"), false);
        } else if (isGunner(userHandle)) {
            removeGunner();
        } else {
            for (int32_t i = 0; i < SeatCount; ++i)
                if (seats[static_cast<size_t>(i)] == userHandle)
                    removePassenger(i);
        }
        // Tested after the seat is emptied, so the engine stops only when the last one gets out.
        if (isUnoccupied() && !isBroken())
            playSound(SoundEngineOff);
        user.onSequenceEnd();
        // The unit ends up looking at the vehicle it left. Its map placement is refreshed after
        // the turn, and the vehicle link is cleared last.
        crewFace(user, position);
        user.updateMapPlacement();
        user.setVehicle(EntityHandle());
        return reply;
    }

    // The first check that fails picks the message. A vehicle that is broken but still alive can
    // be boarded; it just plays no engine sound and does not go to "Idle".
    if (isMoving())
        return crewRefusal(0x01, self, "vehicleMoving");
    if (!isAlive())
        return crewRefusal(0x01, self, "brokenItem");
    if (isFull())
        return crewRefusal(0x01, self, "vehicleFull");
    // All refusals lie above this line, so a unit is taken off the map only when it really gets a
    // seat.
    crewTakeOffMap(user);
    // Has to run before anyone is seated, since the engine starts only for the first one in.
    if (isUnoccupied() && !isBroken())
        playSound(SoundEngineOn);
    if (driver.isValid()) {
        EntityHandle candidate = userHandle;
        // A newcomer takes the wheel only with strictly more skill. With driver 30 and newcomer 50
        // the newcomer drives and the old driver becomes the candidate for another seat; at 30
        // each, the newcomer is the candidate.
        if (pilotSkillOf(driver) < pilotSkillOf(userHandle))
            candidate = seatDriver(userHandle);
        if (gunner.isValid() || !gunnerEnabled)
            seatPassenger(candidate);
        else
            seatGunner(candidate);
    } else {
        seatDriver(userHandle);
        if (!isBroken())
            setAction(WideString("Idle"), false);
    }
    // The vehicle goes over to the player of whoever boarded last.
    setPlayerIndex(user.playerIndex());
    return reply;
}

// ---- Cargo

UseResult Vehicle::addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool /*force*/)
{
    // The force argument is not passed on; the inventory is always asked without it. Flags of 0
    // mean the item went in, and the entity answered in holder is then marked as held by the
    // vehicle and not by the inventory.
    UseResult reply = carInventory.get()->addItem(item, holder, count, false);
    if (reply.flags == 0 && holder.isValid())
        holder.get()->setHolder(handle(), -1);
    return reply;
}

UseResult Vehicle::removeItem(EntityHandle item, EntityHandle& removed, int32_t count, int32_t flags)
{
    UseResult reply = carInventory.get()->removeItem(item, removed, count, flags);
    // Only an item that really came out loses its link to the vehicle; on a refusal it stays as it
    // was.
    if (reply.flags == 0 && removed.isValid())
        removed.get()->setHolder(EntityHandle(), -1);
    return reply;
}

void Vehicle::listItems(std::vector<EntityHandle>& items)
{
    carInventory.get()->listItems(items);
}

bool Vehicle::holdsItem(EntityHandle item)
{
    if (item == controls)
        return true;
    return carInventory.get()->holdsItem(item);
}

bool Vehicle::containsItem(EntityHandle item)
{
    // Without a driver the controls handle is null, so the validity check keeps a null item from
    // matching it.
    if (item.isValid() && item == controls)
        return true;
    return carInventory.get()->containsItem(item);
}

int32_t Vehicle::queryQuantity(const QuantityDescription& quantity, const WorldZone& zone)
{
    const WideString& type = quantity.type;
    // "Deaths" and "ItemsTagged" are answered before the zone is looked at, so they count wherever
    // the vehicle is; the types further down answer 0 outside the zone.
    if (type.compare(WideString("Deaths")) == 0)
        return isAlive() ? 0 : 1;
    if (type.compare(WideString("ItemsTagged")) == 0) {
        std::vector<EntityHandle> items;
        listItems(items);
        int32_t sum = 0;
        for (EntityHandle item : items)
            if (item.isValid() && item.get()->tagName().compare(quantity.subject) == 0)
                sum += item.get()->getQuantity();
        return sum;
    }
    const bool inZone = zone.isAnywhere() || zone.containsEntity(handle());
    if (type.compare(WideString("Alive")) == 0)
        return isAlive() && inZone ? 1 : 0;
    if (type.compare(WideString("Attribute")) == 0) {
        if (!inZone)
            return 0;
        // Hit points are told as a percentage of the maximum, 45 of 60 being 75, while any other
        // status value is passed on as it stands.
        if (quantity.subject.compare(WideString("hitPoints")) != 0)
            return status.valueByName(quantity.subject);
        // Without a maximum there is no share to tell.
        if (maxHitPoints() == 0)
            return 0;
        return halcyx::toIntChecked(
            static_cast<double>(static_cast<float>(status.hitPoints) / static_cast<float>(maxHitPoints()) * 100.0f));
    }
    if (type.compare(WideString("Running")) == 0)
        return run && isMoving() && inZone ? 1 : 0;
    if (type.compare(WideString("Moving")) == 0)
        return isMoving() && inZone ? 1 : 0;
    // An unknown type is logged and counts as 0, so a trigger asking for it still gets a number.
    debugMessage("Unknown quantity type %s", type.toUtf8().c_str());
    return 0;
}

} // namespace kyv
