#include "game/entity/usable/Door.h"

#include <vector>

#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/core/SkillRoll.h"
#include "game/core/Skills.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/Physics.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/FixtureSound.h"
#include "game/entity/usable/UseRelay.h"
#include "game/world/NearestUnitSearch.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"

namespace kyv {

namespace {

using halcyx::WideString;

// The sound types the sheet offers, in order.
const char* const doorSoundTypes[] = {"KYVInterior1",
                                      "KYVInterior2",
                                      "KYVInterior3",
                                      "Flyscreen",
                                      "Metal",
                                      "WireFence",
                                      "Wood1",
                                      "Wood2",
                                      "Wood3",
                                      "TrapDoor",
                                      "JailCell",
                                      "Junk",
                                      "Mis4Gate",
                                      "RaiderMainGate",
                                      "RobotEnergy",
                                      "RobotFortified",
                                      "RobotHuge",
                                      "RobotInterior",
                                      "DeepholdEntrance",
                                      "DeepholdInterior",
                                      "Fence"};
constexpr int32_t doorSoundRowHeight = 18;
constexpr int32_t doorSoundListExtra = 5;
constexpr int32_t doorBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;
constexpr int32_t doorEntityEditorOnly = EntityStream::FlagEntityEditor;

const WideString doorClosed("Closed");
const WideString doorOpening("Opening");
const WideString doorOpened("Opened");
const WideString doorClosing("Closing");
const WideString doorDeath("Death");

// A world coordinate in map units, truncated toward zero.
int32_t doorMapUnits(float value)
{
    return halcyx::toIntChecked(value * BaseEntity::MapUnitsPerWorldUnit);
}

// The entities of the map objects a search found (tiles left out), in walk order.
std::vector<EntityHandle> foundEntities(const halcyx::ListCollision& search)
{
    std::vector<EntityHandle> found;
    for (halcyx::MapObjectCore* object : search.results)
        if (!object->isPlacedTile())
            found.push_back(entityOfMapObject(*object).handle());
    return found;
}

halcyx::MapManager* doorMap()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? &world->entityMap() : nullptr;
}

} // namespace

const Door::ClassType Door::ClassTypeDoor;

Entity* Door::ClassType::create(bool inWorld) const
{
    return createEntity<Door>(inWorld);
}

WideString Door::ClassType::name() const
{
    return WideString("Door");
}

int32_t Door::ClassType::kind() const
{
    return 1;
}

Door::Door()
{
    className_ = WideString("Door");
}

void Door::init()
{
    Usable::init();
    doorOpen = false;
    openOutwards = false;
    locked = false;
    lockable = false;
    chanceToUnlock = 0;
    autoClose = false;
    timeOpen = 10;
    canBreak = false;
    soundType = WideString("KYVInterior1");
    sensorOpen = false;
    sensorRange = 3.0f;
    trapDoor = false;
    laserDoor = false;
    stateName = WideString();
    active = false;
    nextSensorTime = 1.0f;
    nextEngineThink_ = 1.0f;
    markSeen();
}

void Door::postLoad()
{
    Entity::postLoad();
    // A wreck stays a wreck: passable, shown broken.
    if (isBroken()) {
        stateName = doorDeath;
        if (sequenceName() != doorDeath)
            setDoorState(doorDeath);
        markClosed();
        flags |= halcyx::MapSearch::FlagEthereal;
        return;
    }
    if (doorOpen) {
        stateName = doorOpened;
        markOpen();
    } else {
        stateName = doorClosed;
        markClosed();
    }
    // A record read back already shows the state's sequence where it stood; starting it again would
    // make a loaded game differ from the one that was saved.
    if (sequenceName() == sequenceOf(stateName))
        return;
    setDoorState(stateName);
}

WideString Door::sequenceOf(const WideString& state) const
{
    if (state == doorClosed || state == doorDeath)
        return state;
    return state + WideString(openOutwards ? "Out" : "In");
}

void Door::reset()
{
    setActive(false);
}

void Door::onSequenceEnd()
{
    if (stateName == doorOpening) {
        markOpen();
        setDoorState(doorOpened);
        // The update compares the schedule with the game clock, so it is set on that clock.
        if (autoClose) {
            EntityWorld* world = EntityWorld::current();
            const int64_t now = world != nullptr ? world->gameClockMs() : 0;
            nextGameThink_ = now + static_cast<int64_t>(timeOpen) * millisecondsPerSecond;
        }
    } else if (stateName == doorClosing) {
        markClosed();
        setDoorState(doorClosed);
    }
}

void Door::think()
{
    advanceSequence();
    if (!sensorOpen)
        return;
    const float now = currentWorldTime();
    if (nextEngineThink_ == 0.0f)
        nextEngineThink_ = now + sensorPeriod;
    senseUnits(now);
}

void Door::senseUnits(float now)
{
    if (nextSensorTime > now)
        return;
    if (locked) {
        nextSensorTime = now + lockedSensorPeriod;
        return;
    }
    nextSensorTime = now + sensorPeriod;
    NearestUnitSearch search(handle(), position, sensorRange, true, NearestUnitSearch::Everyone);
    const float rangeSquared = sensorRange * sensorRange;
    EntityHandle nearest = search.nearest;
    // No unit found: nobody is near, and the next look comes as late as for the farthest unit.
    if (!nearest.isValid()) {
        setActive(false);
        nextSensorTime = now + sensorPeriod * 10.0f;
        return;
    }
    Entity& unit = *nearest.get();
    const halcyx::Vector3 between = unit.position - position;
    const float d = between.length();
    const float w =
        static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z) +
                           (unit.box.maximum.x - unit.box.minimum.x) + (unit.box.maximum.z - unit.box.minimum.z)) *
        0.0625f;
    float e = d - w;
    if (e < 0.001f)
        e = 0.001f;
    const float q = d == 0.0f ? 0.0f : e * e;
    if (q >= rangeSquared) {
        setActive(false);
        float factor = rangeSquared > 0.0f ? q / (10.0f * rangeSquared) : 10.0f;
        if (factor < 1.0f)
            factor = 1.0f;
        if (factor > 10.0f)
            factor = 10.0f;
        nextSensorTime = now + sensorPeriod * factor;
    } else {
        setActive(true);
    }
}

void Door::gameThink()
{
    if (autoClose && doorOpen && canClose(EntityHandle())) {
        setDoorState(doorClosing);
        markClosed();
    }
    nextGameThink_ = 0;
}

void Door::playSound(int32_t event)
{
    const bool power = soundType == WideString("powerDoor");
    const char* lockSound = nullptr;
    switch (event) {
    case 0:
        lockSound = power ? "electronicLockRattle" : "lockRattle";
        break;
    case 1:
        lockSound = power ? "electronicLockUnlocked" : "lockUnlocked";
        break;
    case 2:
        lockSound = power ? nullptr : "lockPick";
        break;
    case 3:
        lockSound = power ? "electronicLockPick" : "lockElectronicPick";
        break;
    case CodeSoundA: {
        const char* suffix = stateName == doorOpening ? "Open"
            : stateName == doorClosing                ? "Close"
            : stateName == doorDeath                  ? "Destroy"
                                                      : nullptr;
        if (suffix != nullptr)
            FixtureSound::play(soundType + WideString(suffix), position, tableIndex());
        return;
    }
    default:
        return;
    }
    if (lockSound != nullptr)
        FixtureSound::play(WideString(lockSound), position, 0);
}

UseResult Door::use(EntityHandle user, EntityHandle second)
{
    Reason reply = startReply();
    Actor* actor = actorOf(user);
    if (actor == nullptr) {
        reply.flags |= Reason::InvalidTarget;
        return reply;
    }
    // Only a switch that is relaying its own use right now counts as one.
    const bool relay = UseRelay::isRelayFrom(second);
    if (laserDoor && !relay)
        return reply;
    if (!relay && !actor->isWithinReach(handle()))
        return refuse(reply, 0x001, "badReachRange");

    // A key works a door only from the hand or pack of the user working it.
    if (second.isValid() && second.get()->isKey() && !actor->hasItem(second)) {
        reply.flags |= Reason::DoesNothing;
        return reply;
    }

    const WideString& tag = tagName_;
    if (!tag.isEmpty() && locked && stateName == doorClosed) {
        if (relay || actor->hasItemTagged(tag)) {
            locked = false;
            reply.key = WideString("nowUnlocked");
            playSound(1);
            if (!relay)
                return reply;
        } else {
            playSound(0);
            return refuse(reply, 0x001, "isLocked");
        }
    } else if (!tag.isEmpty() && !locked && stateName == doorClosed && second.isValid()) {
        Entity& item = *second.get();
        if (item.isKey() && item.tagName() == tag) {
            locked = true;
            playSound(0);
            reply.key = WideString("nowLocked");
            return reply;
        }
    }

    if (doorOpen && stateName == doorOpened) {
        if (!locked) {
            if (!canClose(user))
                return refuse(reply, 0x001, "doorBlocked");
            setDoorState(doorClosing);
            markClosed();
            return reply;
        }
    } else if (!locked) {
        if (!doorOpen && stateName == doorClosed) {
            if (!canOpen(user))
                return refuse(reply, 0x001, "doorBlocked");
            setDoorState(doorOpening);
            markOpen();
        }
        return reply;
    }
    playSound(0);
    return refuse(reply, 0x001, "isLocked");
}

UseResult Door::applySkill(const WideString& skill, EntityHandle user, EntityHandle /*tool*/)
{
    Reason reply = startReply();
    const bool lockpick = skill == WideString("lockpick");
    if (!lockpick || chanceToUnlock == 0) {
        if (lockpick)
            playSound(0);
        reply.flags |= Reason::DoesNothing;
        return reply;
    }
    const Attributes& attributes = *user.get()->getAttributes();
    const int32_t chance = attributes.skills.value(Skills::Lockpick) - chanceToUnlock;
    // The roll is taken whatever follows, so every peer draws the same.
    const RollResult roll = rollSkill(worldRandom(), attributes, chance, 0);
    if (!lockable) {
        reply.flags |= Reason::CannotDoThat;
        return reply;
    }
    if (!roll.succeeded()) {
        playSound(0);
        return refuse(reply, 0x001, chance >= 10 ? "lockpickFail" : "lockpickImpossible");
    }
    playSound(2);
    if (locked) {
        reply.key = WideString("lockpickUnlocked");
        if (xpFlag_ != 0)
            reply.experience = chanceToUnlock < 15 ? 15 : (chanceToUnlock > 150 ? 150 : chanceToUnlock);
        locked = false;
    } else {
        reply.key = WideString("lockpickLocked");
        chanceToUnlock = roll.value < 10 ? 10 : roll.value;
        locked = true;
        if (xpFlag_ != 0)
            reply.experience = 15;
    }
    xpFlag_ = 1;
    return reply;
}

bool Door::getApplicableSkill(WideString& skill)
{
    return skill == WideString("lockpick") && !laserDoor;
}

void Door::takeDamage(CombatMessage& message)
{
    if (!canBreak)
        return;
    if (message.weapon.get()->getBaseDamageType() != WideString("explode"))
        return;
    setDoorState(doorDeath);
    markClosed();
    flags |= halcyx::MapSearch::FlagEthereal;
    // Stored with the entity, so the wreck survives a save and a load.
    markBroken();
}

bool Door::canOpen(EntityHandle /*acting*/)
{
    return true;
}

bool Door::canClose(EntityHandle acting)
{
    halcyx::MapManager* map = doorMap();
    const int32_t width = box.maximum.x - box.minimum.x;
    const int32_t height = box.maximum.y - box.minimum.y;
    const int32_t depth = box.maximum.z - box.minimum.z;
    const halcyx::Integer3 low(doorMapUnits(position.x - static_cast<float>(width) * 0.125f), doorMapUnits(position.y),
                               doorMapUnits(position.z - static_cast<float>(depth) * 0.125f));
    const halcyx::Integer3 high(low.x + width, low.y + height, low.z + depth);
    halcyx::ListCollision search(low, high, this);
    search.skipTiles = 1;
    if (map != nullptr)
        map->runSearch(search);
    const std::vector<EntityHandle> found = foundEntities(search);

    if (laserDoor) {
        for (EntityHandle handle : found) {
            Entity& entity = *handle.get();
            if (handle.isValid() && entity.isActor() && entity.isAlive())
                entity.killOutright(WideString("Cutinhalf"));
        }
        return true;
    }
    if (acting.isValid() && acting.get()->isAIControlled())
        return true;
    if (found.empty())
        return true;
    if (found.size() >= 2)
        return false;
    return found.front() == acting;
}

void Door::setActive(bool on)
{
    if (on) {
        if ((stateName == doorClosed || stateName == doorClosing) && canOpen(EntityHandle())) {
            setDoorState(doorOpening);
            markOpen();
        }
    } else if ((stateName == doorOpened || stateName == doorOpening) && canClose(EntityHandle())) {
        setDoorState(doorClosing);
        markClosed();
    }
}

void Door::setLocked(bool on)
{
    locked = on;
    if (locked)
        lockable = true;
}

void Door::setDoorState(const WideString& name)
{
    if (name == doorDeath) {
        stateName = doorDeath;
        setSequence(doorDeath);
        return;
    }
    if (name != doorOpened && name != doorOpening && name != doorClosed && name != doorClosing)
        return;
    stateName = name;
    setSequence(sequenceOf(name));
    playSound(CodeSoundA);
}

void Door::markOpen()
{
    flags |= halcyx::MapSearch::FlagEthereal;
    active = true;
    doorOpen = true;
    if (trapDoor)
        dropStanding();
}

void Door::markClosed()
{
    flags &= static_cast<uint16_t>(~halcyx::MapSearch::FlagEthereal);
    doorOpen = false;
    active = false;
}

void Door::dropStanding()
{
    halcyx::MapManager* map = doorMap();
    if (map == nullptr)
        return;
    const halcyx::Integer3 low(box.minimum.x, box.maximum.y, box.minimum.z);
    const halcyx::Integer3 high(box.maximum.x, box.maximum.y + 1, box.maximum.z);
    halcyx::ListCollision search(low, high, this);
    search.includeEthereal = 1;
    search.skipTiles = 1;
    map->runSearch(search);
    for (EntityHandle handle : foundEntities(search)) {
        if (!handle.isValid())
            continue;
        Entity& entity = *handle.get();
        if (entity.isActor()) {
            const uint32_t r = worldRandom().next();
            const bool back = static_cast<float>(r) * 3.0518e-5f > 0.5f;
            if (auto* actor = dynamic_cast<Actor*>(&entity)) {
                actor->setPosture(WideString(back ? "Fallback" : "Fallforward"), WideString());
                // The knock-down picks its fall from the push: along the facing falls forward, against it back.
                const halcyx::Vector3 forward = actor->orientation.row(2);
                actor->knockDown(back ? forward * -1.0f : forward, 0, false, true);
            }
        }
        if (!handle.isValid())
            continue;
        if (Entity* body = Physics::ClassTypePhysics.create(true)) {
            body->setPhysicsFlags(1, 1, 0, 1, 1, 1);
            body->setMotion(halcyx::Vector3(), halcyx::Vector3(), 0, halcyx::Vector3(), 0, 0);
            body->setAttached(handle);
        }
    }
}

void Door::describeProperties(EntityStream& stream)
{
    stream.section("Door");
    stream.group("Door");
    stream.boolProperty("Is Open", doorOpen, false, 1, doorBothSheets);
    stream.boolProperty("Open Outwards", openOutwards, false, 1, doorBothSheets);
    stream.boolProperty("Is Locked", locked, false, 1, doorBothSheets);
    stream.intProperty("Chance to Unlock", chanceToUnlock, 0, 3, doorBothSheets);
    stream.boolProperty("Is Lockable", lockable, false, 1, doorBothSheets);
    stream.boolProperty("Auto Close", autoClose, false, 1, doorBothSheets);
    stream.boolProperty("Sensor Open", sensorOpen, false, 1, doorBothSheets);
    stream.floatProperty("Sensor Range", sensorRange, 3.0f, 2, doorBothSheets);
    stream.intProperty("Time Open", timeOpen, 10, 3, doorBothSheets);
    stream.boolProperty("Trap Door", trapDoor, false, 1, doorEntityEditorOnly);
    stream.boolProperty("CanBreak", canBreak, false, 1, doorEntityEditorOnly);
    stream.boolProperty("Laser Door", laserDoor, false, 1, doorEntityEditorOnly);
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    std::vector<WideString> choices;
    if (sheet)
        for (const char* type : doorSoundTypes)
            choices.emplace_back(type);
    const int32_t listHeight =
        static_cast<int32_t>(sizeof(doorSoundTypes) / sizeof(doorSoundTypes[0])) * doorSoundRowHeight +
        doorSoundListExtra;
    stream.choiceProperty("Type of sounds", soundType, "KYVInterior1", choices, listHeight, doorEntityEditorOnly);
    if (locked)
        lockable = true;
    Usable::describeProperties(stream);
    EntityWorld* world = EntityWorld::current();
    if (world != nullptr && world->hasWorldEditor())
        postLoad();
}

void Door::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in))
            return;
        Usable::stream(context);
        if (in.failed())
            return;
        const uint8_t open = in.readByte();
        const uint8_t outwards = in.readByte();
        const uint8_t isLocked = in.readByte();
        const int32_t chance = in.readInt();
        const uint8_t isLockable = in.readByte();
        const uint8_t closes = in.readByte();
        const uint8_t sensor = in.readByte();
        const float range = in.readFloat();
        const int32_t seconds = in.readInt();
        const uint8_t trap = in.readByte();
        const uint8_t breaks = in.readByte();
        const uint8_t laser = in.readByte();
        WideString sounds;
        in.readWideString(sounds);
        // A record cut short keeps the door's values.
        if (!in.failed()) {
            doorOpen = open != 0;
            openOutwards = outwards != 0;
            locked = isLocked != 0;
            chanceToUnlock = chance;
            lockable = isLockable != 0;
            autoClose = closes != 0;
            sensorOpen = sensor != 0;
            sensorRange = range;
            timeOpen = seconds;
            trapDoor = trap != 0;
            canBreak = breaks != 0;
            laserDoor = laser != 0;
            soundType = sounds;
        }
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Usable::stream(context);
        out.writeByte(doorOpen ? 1 : 0);
        out.writeByte(openOutwards ? 1 : 0);
        out.writeByte(locked ? 1 : 0);
        out.writeInt(chanceToUnlock);
        out.writeByte(lockable ? 1 : 0);
        out.writeByte(autoClose ? 1 : 0);
        out.writeByte(sensorOpen ? 1 : 0);
        out.writeFloat(sensorRange);
        out.writeInt(timeOpen);
        out.writeByte(trapDoor ? 1 : 0);
        out.writeByte(canBreak ? 1 : 0);
        out.writeByte(laserDoor ? 1 : 0);
        out.writeWideString(soundType);
    }
    if (locked)
        lockable = true;
}

const Entity::ClassType& Door::getClassType()
{
    return ClassTypeDoor;
}

} // namespace kyv
