/*
 * Takes an explosive item through its life: use(), setTimer() or equipping leads to arm(), after
 * which think() waits for a unit's touch and gameThink() for a clock time, until detonate() or
 * disarm() ends the wait. detonate() disarms first, so activated_ decides whether a trap can still
 * go off, while exploding_ keeps the blast's chain from coming back to it. Victims receive a
 * combat message filled one by one, and takeDamage() lets one trap set off another. The laying
 * roll in skillRoll_ makes a trap harder for strangers to spot or disarm.
 */
#include "game/entity/collectable/Trap.h"

#include <algorithm>
#include <vector>

#include "game/core/Derived.h"
#include "game/core/PerkTable.h"
#include "game/core/Reason.h"
#include "game/core/SkillRoll.h"
#include "game/core/Tables.h"
#include "game/core/combat/Criticals.h"
#include "game/core/combat/DamageResolution.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/ItemWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/unusable/Unusable.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "game/world/WorldZone.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/sound/SoundManager.h"
#include "game/script/QuantityDescription.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

// isKind() is asked for these exact names throughout the class, and the chosen one is stored as
// text in the records. A name changed here alone would no longer match those questions.
const char* const trapKinds[] = {"Pressure Mine", "Timer Mine", "Trigger Mine", "Item Trap", "Vorezoz", "Beacon"};
// The names are also halves of attribute names: fillDamageMessage() turns "fire" into "fireThresh"
// and "fireResist".
const char* const damageBaseTypes[] = {"normal", "energy", "fire", "gas", "explode", "electrical"};
const char* const damageSpecialTypes[] = {"normal", "knockover", "stun", "poison", "radiation"};

// Sound channel types: a unit's warning, and positional effects.
constexpr int32_t warningChannel = 6;
constexpr int32_t explosionChannel = 2;
// A pressure mine looks every 1.25 s, every 0.25 s while a unit is near, and wide (+11) at most every 2 s.
constexpr float idleInterval = 1.25f;
constexpr float nearInterval = 0.25f;
constexpr float widePassInterval = 2.0f;
constexpr float widePassReach = 11.0f;
// The largest extent a stored trap takes back, in map units: a sprite's box is at most this.
constexpr int32_t MostPlacedExtent = 255;

// The count has to come from the caller, since the array arrives as a bare pointer.
std::vector<WideString> namesOf(const char* const* names, size_t count)
{
    return std::vector<WideString>(names, names + count);
}

// Four map units make one world unit, so 1.5 becomes 6. The factors of 0.25 in this file convert
// the other way.
int32_t mapUnits(float value)
{
    return halcyx::toIntChecked(value * 4.0f);
}

int32_t truncated(float value)
{
    return halcyx::toIntChecked(value);
}

// The entities whose position lies within the radius of the point, as handles in the search's order.
std::vector<EntityHandle> entitiesWithin(const Vector3& centre, float radius)
{
    std::vector<EntityHandle> found;
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return found;
    // The sphere's bounding box in map units. The high corner gets one extra unit because the
    // conversion to whole numbers can lose a fraction: 1.3 is 5.2 map units, and a limit of 5
    // would cut the sphere short.
    const halcyx::Integer3 low(mapUnits(centre.x - radius), mapUnits(centre.y - radius), mapUnits(centre.z - radius));
    const halcyx::Integer3 high(mapUnits(centre.x + radius) + 1, mapUnits(centre.y + radius) + 1,
                                mapUnits(centre.z + radius) + 1);
    halcyx::SphereSearch search(low, high, nullptr);
    search.centre = centre;
    search.radius = radius;
    world->entityMap().runSearch(search);
    for (halcyx::MapObjectCore* object : search.results)
        found.push_back(entityOfMapObject(*object).handle());
    return found;
}

// The centre of an entity's map box, in world units.
Vector3 boxCentre(Entity& entity)
{
    // Half the sum of the corners is the middle, and a quarter of that converts it to world units,
    // hence 0.125. Corners at 8 and 12 give 20 * 0.125 = 2.5.
    return Vector3(static_cast<float>(entity.box.minimum.x + entity.box.maximum.x) * 0.125f,
                   static_cast<float>(entity.box.minimum.y + entity.box.maximum.y) * 0.125f,
                   static_cast<float>(entity.box.minimum.z + entity.box.maximum.z) * 0.125f);
}

// Width plus depth in map units, height left out. think() multiplies this by 0.25 twice, which
// gives the mean half-width in world units: a 4 by 4 box has 8 here and 0.5 there.
float boxFootprint(Entity& entity)
{
    return static_cast<float>(entity.box.maximum.x - entity.box.minimum.x + entity.box.maximum.z -
                              entity.box.minimum.z);
}

} // namespace

// Shared by all traps, so two different mines also avoid repeating a sound. Zero matches neither
// variant and leaves the first choice free.
int32_t Trap::lastExplosionVariant = 0;

const Trap::ClassType Trap::ClassTypeTrap;

Entity* Trap::ClassType::create(bool inWorld) const
{
    return createEntity<Trap>(inWorld);
}

WideString Trap::ClassType::name() const
{
    return WideString("Trap");
}

int32_t Trap::ClassType::kind() const
{
    return 1;
}

Trap::Trap()
{
    // Set here as well as in init(), so a trap that has only been constructed already has a kind
    // and damage types.
    className_ = WideString("Trap");
    itemType_ = WideString("Pressure Mine");
    damageBaseType_ = WideString("normal");
    damageSpecialType_ = WideString("normal");
    ammoVariant_ = WideString("None");
}

void Trap::init()
{
    Collectable::init();
    itemType_ = WideString("Pressure Mine");
    skillRoll_ = 0;
    owner_ = EntityHandle();
    trapHolder_ = EntityHandle();
    activated_ = false;
    hidden_ = false;
    // -1 marks a time not set yet. Describing or writing the trap turns it into 0 by way of the
    // delay, and 0 is the value for which getName() offers "setTimer".
    detonationTime_ = -1;
    frequency_ = 0.0f;
    lastDetectionPass_ = 0.0f;
    placedExtent_ = halcyx::Integer3();
    placedOffset_ = halcyx::Vector3();
    exploding_ = false;
    reusable_ = false;
    difficulty_ = 0;
    criticalChance_ = 3;
    minDamage_ = 1;
    maxDamage_ = 1;
    damageBaseType_ = WideString("normal");
    damageSpecialType_ = WideString("normal");
    ammoVariant_ = WideString("None");
    damageRadius_ = 1.5f;
    impactFx_ = WideString();
}

// Compares character by character against the narrow name, so the usual case needs no temporary
// string; think() and the orders ask this often.
bool Trap::isKind(const char* kind) const
{
    // A comparison that should ignore case goes the long way.
    if (WideString::caseSensitivity <= 0)
        return itemType_ == WideString(kind);
    const uint32_t length = itemType_.length();
    uint32_t i = 0;
    for (; i < length && kind[i] != '\0'; ++i)
        if (itemType_[i] != static_cast<char16_t>(static_cast<unsigned char>(kind[i])))
            return false;
    // Both names must end together. "Timer" against "Timer Mine" stops at i = 5 with a length of
    // 10, so a mere beginning is no match.
    return i == length && kind[i] == '\0';
}

// Seconds left until detonation. A time already passed, 0 and -1 all give 0.
float Trap::delayFromTime() const
{
    const int64_t now = itemClockMs();
    return detonationTime_ > now ? static_cast<float>(detonationTime_ - now) * 0.001f : 0.0f;
}

// The reverse of delayFromTime(): 2.5 seconds at clock 10000 gives 12500. A delay of zero or less
// stores 0, which gameThink() takes as no detonation pending.
void Trap::timeFromDelay(float delay)
{
    detonationTime_ = delay > 0.0f ? itemClockMs() + halcyx::toIntChecked(delay * 1000.0f) : 0;
}

void Trap::describeProperties(EntityStream& s)
{
    const bool sheet = s.mode() == EntityStream::Apply || s.mode() == EntityStream::Collect;
    s.section("Trap");
    s.group("Trap Type");
    const size_t kindCount = sizeof(trapKinds) / sizeof(trapKinds[0]);
    s.choiceProperty("Trap Type", itemType_, "Pressure Mine",
                     sheet ? namesOf(trapKinds, kindCount) : std::vector<WideString>(),
                     18 * static_cast<int32_t>(kindCount), 2);
    // Who armed the mine and what holds it, in a saved game only (written and read back alike).
    if (World::savedGameMode != 0) {
        s.entityProperty("Owner", owner_, false);
        s.entityProperty("Holder", trapHolder_, false);
        // When it last looked wide for units that might find it.
        s.floatProperty("lastDetectionPass", lastDetectionPass_, 0.0f, 2, 0);
        // A laid trap has its layer's extent, which the sprite read back does not give.
        placedExtent_ = halcyx::Integer3(box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y,
                                         box.maximum.z - box.minimum.z);
        // Extent and offset are refreshed from the live trap before the calls below, so saving
        // writes present values. On loading those calls replace them, and postLoad() puts them to
        // use.
        placedOffset_ = offset;
        s.intProperty("placedExtentX", placedExtent_.x, 0, 3, 0);
        s.intProperty("placedExtentY", placedExtent_.y, 0, 3, 0);
        s.intProperty("placedExtentZ", placedExtent_.z, 0, 3, 0);
        s.vector3Property("placedOffset", placedOffset_, halcyx::Vector3(), 0);
    }
    s.boolProperty("Activated", activated_, false, 1, 3);
    s.boolProperty("Hidden", hidden_, false, 1, 3);
    // The delay is a second view of the absolute time: worked out, offered, then converted back.
    // "Detonation Time" comes afterwards, so a time read there replaces the one derived from the
    // delay. Reversing the two would let the rounded delay win.
    float delay = delayFromTime();
    s.floatProperty("Detonation Delay", delay, 0.0f, 2, 2);
    timeFromDelay(delay);
    s.int64Property("Detonation Time", detonationTime_, 0);
    s.boolProperty("Reusable", reusable_, false, 1, 2);
    s.intProperty("Skill Roll", skillRoll_, 0, 3, 1);
    s.intProperty("Difficulty", difficulty_, 0, 3, 2);
    s.floatProperty("Frequency", frequency_, 0.0f, 2, 3);
    s.group("Trap Damage");
    s.floatProperty("Damage Radius", damageRadius_, 0.5f, 2, 2);
    s.intProperty("Critical Chance", criticalChance_, 0, 3, 2);
    s.intProperty("Min Damage", minDamage_, 0, 3, 2);
    s.intProperty("Max Damage", maxDamage_, 0, 3, 2);
    s.spriteProperty("Impact FX", impactFx_, "", 2);
    const size_t baseCount = sizeof(damageBaseTypes) / sizeof(damageBaseTypes[0]);
    const size_t specialCount = sizeof(damageSpecialTypes) / sizeof(damageSpecialTypes[0]);
    s.choiceProperty("Damage Base Type", damageBaseType_, "normal",
                     sheet ? namesOf(damageBaseTypes, baseCount) : std::vector<WideString>(), 0, 2);
    s.choiceProperty("Damage Special Type", damageSpecialType_, "normal",
                     sheet ? namesOf(damageSpecialTypes, specialCount) : std::vector<WideString>(), 0, 2);
    std::vector<WideString> variants;
    // The table is consulted just for the sheet modes, as with the fixed lists above.
    if (sheet)
        Tables::ammoVariantNames(variants);
    s.choiceProperty("Ammo Variant", ammoVariant_, "None", variants, 18 * static_cast<int32_t>(variants.size()) + 5,
                     2);
    Collectable::describeProperties(s);
}

void Trap::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        // A rejected version ends the read before any field changes. From here on the fields must
        // be read in exactly the order the output branch writes them, Collectable's part first.
        if (!readRecordVersion(in, RecordVersion))
            return;
        Collectable::stream(context);
        in.readWideString(itemType_);
        owner_ = readLinkedEntity(in);
        trapHolder_ = readLinkedEntity(in);
        activated_ = in.readByte() != 0;
        hidden_ = in.readByte() != 0;
        // The delay must be read to keep the stream in step, even though the absolute time read
        // after it replaces what it sets.
        const float delay = in.readFloat();
        timeFromDelay(delay);
        detonationTime_ = in.readInt64();
        reusable_ = in.readByte() != 0;
        skillRoll_ = in.readInt();
        difficulty_ = in.readInt();
        frequency_ = in.readFloat();
        damageRadius_ = in.readFloat();
        criticalChance_ = in.readInt();
        minDamage_ = in.readInt();
        maxDamage_ = in.readInt();
        in.readWideString(impactFx_);
        in.readWideString(damageBaseType_);
        in.readWideString(damageSpecialType_);
        in.readWideString(ammoVariant_);
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Collectable::stream(context);
        out.writeWideString(itemType_);
        writeRecordLink(out, owner_, context);
        writeRecordLink(out, trapHolder_, context);
        out.writeByte(activated_ ? 1 : 0);
        out.writeByte(hidden_ ? 1 : 0);
        // A passed time (or none yet, -1) is stored as 0.
        const float delay = delayFromTime();
        // This changes the live trap too: its time is normalised by the act of writing, so the
        // delay and the time in the record agree.
        timeFromDelay(delay);
        out.writeFloat(delay);
        out.writeInt64(detonationTime_);
        out.writeByte(reusable_ ? 1 : 0);
        out.writeInt(skillRoll_);
        out.writeInt(difficulty_);
        out.writeFloat(frequency_);
        out.writeFloat(damageRadius_);
        out.writeInt(criticalChance_);
        out.writeInt(minDamage_);
        out.writeInt(maxDamage_);
        out.writeWideString(impactFx_);
        out.writeWideString(damageBaseType_);
        out.writeWideString(damageSpecialType_);
        out.writeWideString(ammoVariant_);
    }
}

const Entity::ClassType& Trap::getClassType()
{
    return ClassTypeTrap;
}

void Trap::postLoad()
{
    Collectable::postLoad();
    // A trap that names no holder takes the entity it is attached to; arm() below needs it to link
    // an item trap with its object.
    if (!trapHolder_.isValid())
        trapHolder_ = attached_;
    // A saved game's trap keeps the extent and offset it had (a laid one its layer's).
    if (World::savedGameMode != 0 && placedExtent_.x > 0 && placedExtent_.y > 0 && placedExtent_.z > 0 &&
        placedExtent_.x <= MostPlacedExtent && placedExtent_.y <= MostPlacedExtent &&
        placedExtent_.z <= MostPlacedExtent) {
        // Reached for extents from 1 to 255 on every axis; otherwise the loaded box stays. The
        // minimum corner is kept and the maximum moves: a minimum of 40 with an extent of 6 gives
        // 46.
        box.maximum = halcyx::Integer3(box.minimum.x + placedExtent_.x, box.minimum.y + placedExtent_.y,
                                       box.minimum.z + placedExtent_.z);
        offset = placedOffset_;
        if (isPlacedOnMap())
            updateMapPlacement();
    }
    Entity* holder = trapHolder_.get();
    if (!isPlacedOnMap() && trapHolder_.isValid() && !holder->isActor() && !isKind("Item Trap"))
        debugMessage("Trap type %s should not be placed on %s", itemType_.toUtf8().c_str(),
                     holder->getDisplayName().toUtf8().c_str());
    if (!activated_)
        return;
    // A saved game's armed trap goes on as it was: armed again for the lists, its checks due when they were.
    const bool resumes = World::savedGameMode != 0;
    // Taken before arm(), which overwrites the engine think time or, for a beacon, the game think
    // time and the detonation time. Without this a beacon would start its life afresh at each
    // load.
    const float engineThink = nextEngineThink();
    const int64_t gameThink = nextGameThink();
    const int64_t detonation = detonationTime_;
    // Passing false does not reveal the trap: arm() can raise the hidden flag but not lower it, so
    // the loaded value remains.
    arm(owner_, trapHolder_, false);
    if (resumes) {
        setNextEngineThink(engineThink);
        setNextGameThink(gameThink);
        detonationTime_ = detonation;
    }
}

// ---- What the hand slot and the orders ask

WideString Trap::getName()
{
    if (isKind("Pressure Mine") || isKind("Beacon"))
        return WideString("activate");
    if (isKind("Trigger Mine"))
        return WideString("setFrequency");
    if (isKind("Item Trap"))
        return WideString("useOn");
    // Exactly 0 is required. A timer mine with a time set, or still at -1, falls through to
    // "activated".
    if (isKind("Timer Mine") && detonationTime_ == 0)
        return WideString("setTimer");
    return WideString("activated");
}

bool Trap::isUsableItem()
{
    return !activated_ && isKind("Item Trap");
}

bool Trap::isUsable()
{
    return !activated_ && !isKind("Vorezoz");
}

bool Trap::isTimerMine()
{
    return !activated_ && isKind("Timer Mine");
}

bool Trap::isTriggerMine()
{
    return !activated_ && isKind("Trigger Mine");
}

bool Trap::isCollectable()
{
    // An armed trap lying on the map has to be disarmed before it can be picked up; an armed one
    // that is carried still counts as collectable.
    return !(isPlacedOnMap() && activated_);
}

bool Trap::getApplicableSkill(WideString& skill)
{
    // The argument is compared and left unchanged. The pairs match those applySkill() acts on,
    // except that it refuses every skill on a "Vorezoz".
    return skill == WideString("traps") || (skill == WideString("science") && isKind("Trigger Mine"));
}

int32_t Trap::triggerFrequency()
{
    return truncated(frequency_);
}

float Trap::getTimer()
{
    // -1 says there is no countdown to show, while 0 says the time has come. With 3500 ms left the
    // answer is 3.5.
    if (detonationTime_ == 0 || !(isKind("Beacon") || isKind("Timer Mine")))
        return -1.0f;
    return std::max(static_cast<float>(detonationTime_ - itemClockMs()) * 0.001f, 0.0f);
}

// Passes the kill on to whoever armed the trap. disarm() keeps owner_, so this still works during
// the explosion.
void Trap::creditKill(EntityHandle victim)
{
    if (owner_.get()->isActor())
        owner_.get()->creditKill(victim);
}

// Acts on armed traps alone: true sets the trap off and false disarms it. It cannot arm one.
void Trap::setActive(bool active)
{
    if (!activated_)
        return;
    if (active)
        detonate();
    else
        disarm();
}

int32_t Trap::queryQuantity(const QuantityDescription& quantity, const WorldZone& zone)
{
    // "Alive" and "IsAlert" count an armed trap in the zone, "Standing" counts it armed or not.
    // Other types are reported and give 0.
    const bool inZone = zone.isAnywhere() || zone.containsEntity(handle());
    if (quantity.type == WideString("Alive") || quantity.type == WideString("IsAlert"))
        return activated_ && inZone ? 1 : 0;
    if (quantity.type == WideString("Standing"))
        return inZone ? 1 : 0;
    debugMessage("Unknown quantity type %s", quantity.type.toUtf8().c_str());
    return 0;
}

void Trap::setHolder(EntityHandle holder, int32_t slot)
{
    Collectable::setHolder(holder, slot);
    trapHolder_ = holder;
}

void Trap::onEquip(EntityHandle wearer, int32_t slot)
{
    Collectable::onEquip(wearer, slot);
    trapHolder_ = wearer;
    // This kind is armed by being worn, with the wearer as both owner and holder. use() refuses it
    // for that reason.
    if (isKind("Vorezoz"))
        arm(wearer, wearer, true);
}

void Trap::onUnequip(EntityHandle wearer, int32_t slot)
{
    Collectable::onUnequip(wearer, slot);
    trapHolder_ = EntityHandle();
    if (!isKind("Vorezoz"))
        return;
    // The owner is the wearer recorded by onEquip(). Coming off a dead wearer the trap explodes,
    // off a living one it is disarmed. Its placement is taken from the owner first, because the
    // holder carrier() would look at has just been cleared.
    if (owner_.isValid() && !owner_.get()->isAlive()) {
        takePlacementOf(owner_);
        detonate();
    } else {
        disarm();
    }
}

void Trap::onAttached(EntityHandle /*previous*/, EntityHandle holder, int32_t /*slot*/)
{
    // With no owner given, playerIndex_ keeps its earlier value, and hidden_ stays as it was.
    arm(EntityHandle(), holder, false);
}

// ---- Laying

float Trap::footprint() const
{
    return static_cast<float>(box.maximum.x - box.minimum.x + box.maximum.z - box.minimum.z);
}

bool Trap::trapNear(EntityHandle user)
{
    // An eighth of the footprint is the mean side in world units: a 4 by 4 box gives 8 * 0.125 =
    // 1.0. The search is centred on the user, where the trap would be laid, and leaves out this
    // trap itself.
    const float r = footprint() * 0.25f * 0.5f;
    for (EntityHandle found : entitiesWithin(user.get()->getPosition(), r))
        if (found != handle() && found.get()->isTrap())
            return true;
    return false;
}

void Trap::takePlacementOf(EntityHandle entity)
{
    // carrier() can come back empty-handed, in which case the trap keeps the placement it has.
    if (!entity.isValid())
        return;
    // The whole position block: where it stands, which way it faces and its extent.
    Entity* other = entity.get();
    position = other->position;
    orientation = other->orientation;
    offset = other->offset;
    // Copies the other entity's size, not its corners: this trap's minimum corner stays and the
    // maximum is measured from it.
    box.maximum = halcyx::Integer3(box.minimum.x + other->box.maximum.x - other->box.minimum.x,
                                   box.minimum.y + other->box.maximum.y - other->box.minimum.y,
                                   box.minimum.z + other->box.maximum.z - other->box.minimum.z);
    // Units walk over a trap and blasts pass it: it blocks nothing.
    markItem();
    // Comes last, when position, extent and item marking are all in place.
    updateMapPlacement();
}

// Tries the trap's own holder, then Collectable's, and only then searches the members of every
// player. detonate() depends on this to place a carried trap.
EntityHandle Trap::carrier()
{
    if (trapHolder_.isValid())
        return trapHolder_;
    if (holder_.isValid())
        return holder_;
    // A pack's items name no holder after a mission is read: the unit that carries it is looked for.
    if (World* world = itemWorld())
        for (Player& player : world->players)
            for (EntityHandle member : player.members)
                if (member.get()->hasItem(handle()))
                    return member;
    return EntityHandle();
}

// Nearness is tested last, so TrapNear means that nothing else stands in the way, and
// layingBlockedByTrap() can give that as the reason. An item trap needs a lifeless target on the
// map; other kinds take no target or the user.
Trap::Laying Trap::layingCheck(EntityHandle user, EntityHandle target)
{
    if (isKind("Item Trap")) {
        if (!target.isValid() || target.get()->isAlive() || !target.get()->isPlacedOnMap())
            return Laying::Refused;
    } else if (target.isValid() && target != user) {
        return Laying::Refused;
    }
    // A pressure mine is laid from the user's hands or pack, any other kind from one of the two hands.
    Entity* layer = user.get();
    if (isKind("Pressure Mine")) {
        if (!layer->hasItem(handle()))
            return Laying::Refused;
    } else if (layer->getItemInSlot(0) != handle() && layer->getItemInSlot(1) != handle()) {
        return Laying::Refused;
    }
    return trapNear(user) ? Laying::TrapNear : Laying::Allowed;
}

bool Trap::allowsInteraction(EntityHandle user, EntityHandle target)
{
    return layingCheck(user, target) == Laying::Allowed;
}

bool Trap::layingBlockedByTrap(EntityHandle user, EntityHandle target)
{
    return layingCheck(user, target) == Laying::TrapNear;
}

UseResult Trap::use(EntityHandle user, EntityHandle target)
{
    UseResult result;
    result.thing = handle();
    // Naming oneself as the target means laying the trap on the ground, the same as naming none.
    if (target == user)
        target = EntityHandle();
    Entity* object = target.get();
    if (object->isAlive()) {
        result.flags = Reason::DoesNothing;
        return result;
    }
    const bool itemTrap = isKind("Item Trap");
    // An item trap must have a target and the other kinds must not, so unequal answers are
    // refused. A "Vorezoz" is armed by wearing it and a timer mine by setTimer().
    if (itemTrap != target.isValid() || isKind("Vorezoz") || isKind("Timer Mine")) {
        result.flags = Reason::DoesNothing;
        return result;
    }
    // An object that already has a trap gets no second one. The attempt becomes a search for the
    // first, and a failed search sets that one off.
    if (object->hasTrap()) {
        if (object->trap().get()->detectTrap(user))
            result.key = WideString("trapFound");
        return result;
    }
    if (target.isValid() && !object->isPlacedOnMap()) {
        result.key = WideString("trapCannot");
        result.flags |= 0x001;
        return result;
    }
    const Attributes& skills = itemAttributesOf(user);
    // The chance is the Traps skill less the difficulty: 60 against 20 leaves 40. The roll's value
    // stays with the trap as its quality, fixed at 100 for a Demolition Expert, and later counts
    // against strangers who look for it or try to disarm it.
    const RollResult roll = rollSkill(itemRandom(), skills, skills.skills.value(Skills::Traps) - difficulty_, 0);
    skillRoll_ = skills.perks.value(PerkIndex::DemolitionExpert) != 0 ? 100 : roll.value;
    if (trapNear(user)) {
        result.key = WideString("trapCannotLay");
        result.flags |= 0x001;
        return result;
    }
    // Only a lay that goes ahead names its holder and owner: a refused one leaves a carried trap as it was.
    trapHolder_ = target;
    owner_ = user;
    takePlacementOf(user);
    playItemPlayerSound(user, WideString("sound/game/minePlace.wav"));
    // The actor's use takes the trap out of the hands or the pack first. One still carried is taken out
    // now; when that hands over a new unit of the stack, the unit lays itself.
    Entity* unit = user.get();
    if (unit->hasItem(handle())) {
        EntityHandle removed;
        // A refused removal is passed on as it is, before the trap is armed.
        UseResult taken = unit->removeItem(handle(), removed, 1, 0);
        if (taken.flags != 0)
            return taken;
        if (removed != handle())
            return removed.get()->use(user, target);
        takePlacementOf(user);
    }
    arm(owner_, target, true);
    // A critical failure sets the trap off in the layer's face, unless the layer is a Crazy Bomber
    // or the trap a beacon. The flag 0x002 goes with such a detonation here and in the skill
    // methods.
    if (!roll.succeeded() && roll.critical() && skills.perks.value(PerkIndex::CrazyBomber) == 0 &&
        !isKind("Beacon")) {
        result.flags |= 0x002;
        detonate();
    }
    return result;
}

int32_t Trap::getAttackCost(EntityHandle user)
{
    return Tables::ActionTypes::getCost(WideString("Set Trap"), itemAttributesOf(user));
}

void Trap::setTimer(EntityHandle user, float seconds)
{
    if (!isKind("Timer Mine")) {
        debugMessage("set timer on wrong mine type");
        return;
    }
    // Callers may leave the user out; the unit carrying the mine then does the setting.
    if (!user.isValid())
        user = carrier();
    // The setter carries the mine on: it goes off where he is unless it is dropped or handed on first.
    if (user.get()->hasItem(handle()))
        trapHolder_ = user;
    const Attributes& skills = itemAttributesOf(user);
    // Setting a timer is easier than laying: the skill counts one and a half times. A skill of 60
    // against a difficulty of 20 gives 90 - 20 = 70.
    const int32_t chance = truncated(static_cast<float>(skills.skills.value(Skills::Traps)) * 1.5f) - difficulty_;
    const RollResult roll = rollSkill(itemRandom(), skills, chance, 0);
    if (!roll.succeeded() && roll.critical() && skills.perks.value(PerkIndex::CrazyBomber) == 0) {
        takePlacementOf(user);
        // Out of the setter's hand (where the timer is set) or pack: the mine goes off at his feet.
        if (user.get()->hasItem(handle())) {
            EntityHandle released;
            if (user.get()->releaseItem(handle(), released).flags != 0)
                return;
            takePlacementOf(user);
        }
        // Arming must come first, as detonate() ignores a trap that is not armed.
        arm(user, user, true);
        detonate();
        return;
    }
    float factor = 1.0f;
    // A roll of 31 or more, or the Demolition Expert perk, keeps the time exact. Below that, a
    // success shifts it by up to 20 percent and a failure by up to 90: ten seconds become 8 to 12,
    // or 1 to 19.
    if (skills.perks.value(PerkIndex::DemolitionExpert) == 0 && roll.value < 31) {
        const float spread = roll.succeeded() ? 0.2f : 0.9f;
        factor = 1.0f + itemRandom().range(-spread, spread);
    }
    detonationTime_ = itemClockMs() + truncated(factor * seconds * 1000.0f);
    arm(user, user, true);
    // arm() schedules just the engine think for this kind, so the clock check that ends the
    // countdown is requested here.
    setNextGameThink(detonationTime_);
}

void Trap::setCounter(int32_t frequency, bool /*start*/)
{
    if (!isKind("Trigger Mine")) {
        debugMessage("set counter on wrong mine type");
        return;
    }
    // Stores the frequency without arming the mine; triggerFrequency() gives it back as a whole
    // number.
    frequency_ = static_cast<float>(frequency);
}

// Puts the trap on watch and registers it where disarm() will later remove it. The holder argument
// is used for item traps alone; for other kinds trapHolder_ stays as the caller left it.
void Trap::arm(EntityHandle owner, EntityHandle holder, bool hidden)
{
    owner_ = owner;
    if (owner.isValid())
        playerIndex_ = owner.get()->playerIndex();
    // Only raises the flag, so arming again with false does not uncover a hidden trap.
    if (hidden)
        hidden_ = true;
    activated_ = true;
    if (World* world = itemWorld()) {
        if (isKind("Trigger Mine"))
            world->addTriggerMine(handle());
    }
    if (isKind("Item Trap")) {
        // The link runs both ways, from object to trap and from trap to object; disarm() undoes
        // both.
        holder.get()->setTrap(handle());
        trapHolder_ = holder;
    }
    if (isKind("Beacon")) {
        // A beacon lives by the game clock and ends in gameThink(). The other kinds get a first
        // think() a quarter of a second from now.
        detonationTime_ = itemClockMs() + BeaconLifeMs;
        setNextGameThink(detonationTime_);
    } else {
        setNextEngineThink(currentWorldTime() + 0.25f);
    }
    stampRedraw();
}

// Clears what arm() set but keeps owner_, which the damage rolls and the kill credit still need
// when detonate() has called this first. The laying roll is lost, so it must be used before.
void Trap::disarm()
{
    Entity* holder = trapHolder_.get();
    // The object's link is cleared only if it points to this trap; another trap on the same object
    // stays in place.
    if (holder->trap() == handle())
        holder->setTrap(EntityHandle());
    trapHolder_ = EntityHandle();
    detonationTime_ = 0;
    activated_ = false;
    skillRoll_ = 0;
    hidden_ = false;
    if (isKind("Trigger Mine")) {
        if (World* world = itemWorld())
            world->removeTriggerMine(handle());
    }
    stampRedraw();
}

void Trap::gameThink()
{
    const int64_t now = itemClockMs();
    // Not due yet, so the check is asked for again. The detonation time itself still counts as
    // waiting; the trap goes off once the clock is past it.
    if (detonationTime_ > 0 && now <= detonationTime_) {
        setNextGameThink(detonationTime_);
        return;
    }
    if (detonationTime_ > 0) {
        // The schedule is cleared before detonate(), which may destroy the trap.
        setNextGameThink(0);
        detonate();
        return;
    }
    setNextGameThink(0);
}

void Trap::think()
{
    float interval = idleInterval;
    const float now = currentWorldTime();
    bool widePass = false;
    // A hidden trap gives units further off a chance to notice it at intervals. The time of this
    // pass is part of a saved game, so loading does not bring the next one forward.
    if (hidden_ && now - lastDetectionPass_ > widePassInterval) {
        widePass = true;
        lastDetectionPass_ = now;
    }
    const float own = footprint();
    // The mean half-width plus 4 world units, and 11 more on a wide pass: a 4 by 4 box reaches 0.5
    // + 4 = 4.5, or 15.5 when wide.
    const float reach = own * 0.25f * 0.25f + 4.0f + (widePass ? widePassReach : 0.0f);
    // Other kinds do not react to touch. Leaving here requests no further look, so their first
    // think() is not followed by another from this method.
    if (!activated_ || !isKind("Pressure Mine"))
        return;
    const Vector3 centre = boxCentre(*this);
    const NearestUnitSearch search(handle(), centre, reach, true, NearestUnitSearch::NotFriends, false);
    // In the turn-based modes only units whose side has the turn count.
    const int32_t mode = search.inRange.empty() ? 0 : Actor::worldMode();
    World* turnWorld = mode == 1 || mode == 2 ? itemWorld() : nullptr;
    for (EntityHandle unitHandle : search.inRange) {
        Entity* unit = unitHandle.get();
        if ((mode == 1 || mode == 2) && !(unit->isHavingTurn() && turnWorld != nullptr &&
                                          turnWorld->currentTurnPlayer() == turnWorld->playerAt(unit->playerIndex())))
            continue;
        // One unit that counts is enough to bring the next look forward from 1.25 to 0.25 seconds.
        interval = nearInterval;
        const Vector3 d = centre - boxCentre(*unit);
        // Both mean half-widths together, so the gap is measured between edges. Two 4 by 4 boxes
        // give 16 * 0.0625 = 1.0: with centres 1.05 apart the gap is 0.05 and they touch, at 1.3
        // it is 0.3 and they do not. Touching means a gap of at most 0.1.
        const float m = (own + boxFootprint(*unit)) * 0.25f * 0.25f;
        const float gap = std::max(d.length() - m, 0.001f);
        const bool touches = gap * gap <= 0.01f;
        // On a wide pass every unit in reach may look. Otherwise only a touching one does, and an
        // actor that is running does not notice what it steps on.
        if (hidden_) {
            bool looks = widePass;
            if (!widePass) {
                if (!touches)
                    continue;
                auto* actor = dynamic_cast<Actor*>(unit);
                looks = actor == nullptr || !actor->isRunning();
            }
            if (looks) {
                const Attributes& seen = *unit->getAttributes();
                // Sight starts at Perception and shrinks by one for every five points the Traps
                // skill falls short. Skill 40 against difficulty 20 and laying roll 60 is 40
                // short, so 8 off a Perception of 10 leaves 2. Skill to spare adds nothing,
                // because the difference is capped at 0.
                const int32_t margin =
                    std::min(seen.skills.value(Skills::Traps) - difficulty_ - skillRoll_, 0) / 5 +
                    seen.stats.value(Stats::Perception);
                const float sight = static_cast<float>(std::max(margin, 0));
                if (sight * sight > gap * gap && seesEntity(unitHandle)) {
                    hidden_ = false;
                    stampRedraw();
                    Reason found;
                    found.thing = handle();
                    found.key = WideString("trapFound");
                    found.post(unitHandle);
                    if (unit->isActor() && unit->isMoving() && !unit->isAIControlled()) {
                        // A unit under a player's control halts at the discovery and skips the
                        // contact test below, so this pass does not set the mine off under it.
                        // Others move on into that test.
                        unit->stopMoving(true);
                        if (touches)
                            halcyx::soundManager.playSound(tableIndex(), WideString("sound/game/mineTrigger.wav"),
                                                           false, warningChannel);
                        continue;
                    }
                }
            }
        }
        // Applies to hidden and discovered mines alike, but only to units in motion; one standing
        // on the mine does not set it off. With Light Step a draw above 0.2 spares the unit.
        if (touches && unit->isMoving() && seesEntity(unitHandle)) {
            const bool lightStep = unit->getAttributes()->perks.value(PerkIndex::LightStep) != 0;
            if (!lightStep || itemRandom().unit() <= 0.2f) {
                detonate();
                // The explosion may have ended the trap: nothing of it is touched again.
                return;
            }
        }
    }
    setNextEngineThink(now + interval);
}

// ---- Going off

void Trap::detonate()
{
    if (!activated_)
        return;
    // Must precede disarm(), which clears the holder that carrier() looks at first. A carried trap
    // thus explodes where its carrier stands.
    if (!isPlacedOnMap())
        takePlacementOf(carrier());
    // Disarming before the blast makes a second detonate() from further down the chain return at
    // the test above.
    disarm();
    // Needed besides the disarming: takeDamage() would arm an unarmed trap again and set it off,
    // so a neighbour's blast could restart this one.
    exploding_ = true;
    // A beacon ends without blast, effect or sound.
    if (isKind("Beacon")) {
        destroy();
        return;
    }
    EntityWorld* world = EntityWorld::current();
    if (world != nullptr) {
        // Handles, resolved again before each hit: an explosion further down the chain may destroy a
        // candidate met later, and a destroyed one is passed over.
        const std::vector<EntityHandle> candidates = entitiesWithin(position, damageRadius_);
        for (EntityHandle candidate : candidates) {
            Entity* victim = candidate.get();
            if (victim == this || !candidate.isValid() || victim->isDestroyed())
                continue;
            // The line of fire aims at nine tenths of the victim's height. A box 8 map units high
            // is 2.0 world units, so the aim is 1.8 above its position. If that line is blocked,
            // the victim takes no damage.
            const float height = static_cast<float>(victim->box.maximum.y - victim->box.minimum.y) * 0.25f;
            const Vector3 aim = victim->position + Vector3(0.0f, height * 0.9f, 0.0f);
            if (isSegmentBlocked(world->entityMap(), position, aim, *victim))
                continue;
            // A fresh message for each victim, so hit location, critical and damage are rolled
            // separately.
            CombatMessage message;
            fillDamageMessage(message, candidate);
            victim->takeDamage(message);
        }
    }
    if (Unusable* effect = Unusable::createInWorld()) {
        effect->playEffect(halcyx::Matrix34(orientation, position), itemContentName(impactFx_),
                           WideString("default"), 1);
        EntityHandle light = loadKeptEntityFile(WideString(ExplosionLightFile), -1);
        if (light.isValid())
            light.get()->setAttached(effect->handle());
    }
    playExplosionSound();
    // Cleared before the trap is put back, since a reusable one must react to damage again. It
    // lies there disarmed until something arms it.
    exploding_ = false;
    if (reusable_)
        updateMapPlacement();
    else
        destroy();
}

void Trap::playExplosionSound()
{
    // Which variant plays changes only what is heard: the sound manager's generator, never the world's.
    int32_t n = lastExplosionVariant;
    // The low bit gives 1 or 2, and drawing goes on until it differs from the last. With two
    // variants the sounds therefore alternate after the first.
    while (n == lastExplosionVariant)
        n = 1 + static_cast<int32_t>(halcyx::soundManager.soundRandom().next() & 1); // bit 16 of the state
    lastExplosionVariant = n;
    const WideString file = WideString("sound/game/mineExplode") + WideString(std::to_string(n).c_str()) +
        WideString(".wav");
    halcyx::soundManager.playSound3D(tableIndex(), file, position.x, position.y, position.z, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, false, explosionChannel);
}

void Trap::fillDamageMessage(CombatMessage& message, EntityHandle target)
{
    // The rolls below draw from one generator in sequence, so an added, removed or moved draw
    // changes the results of those after it.
    halcyx::Random& rng = itemRandom();
    message.attacker = handle();
    message.weapon = handle();
    message.target = target;
    message.origin = position;
    message.impact = position;
    message.hits = 1;
    message.location = 0;
    Entity* victim = target.get();
    // Mines that go off underfoot hit a leg of an actor that is not prone; in other cases the
    // location stays 0.
    if ((isKind("Pressure Mine") || isKind("Trigger Mine")) && victim->isActor() && !victim->isProne())
        message.location =
            Tables::bodyLocationIndex(WideString(rng.unit() > 0.5f ? "Left Leg" : "Right Leg"));
    float f = Tables::ammoVariantDamageFactor(ammoVariant_);
    const float g = Tables::ammoVariantArmourFactor(ammoVariant_);
    const int32_t h = truncated(rng.range(0.0f, 100.0f));
    // A critical needs the draw to fall below the chance: with the default of 3, draws of 0, 1 and
    // 2 qualify. The margin then sets the upper end of the first roll for severity, 1 to 3 for a
    // draw of 1.
    if (criticalChance_ - h > 0) {
        // Severity depends on the perks and traits of whoever armed the trap, not of the victim.
        const Attributes& owner = itemAttributesOf(owner_);
        int32_t c = truncated(rng.range(1.0f, static_cast<float>(criticalChance_ - h + 1)) + rng.range(0.0f, 100.0f));
        if (owner.perks.value(PerkIndex::BetterCriticals) != 0)
            c = truncated(static_cast<float>(c) * 1.2f);
        if (owner.otraits.value(OTraits::HeavyHanded) != 0)
            c = truncated(rng.range(1.0f, static_cast<float>(c)));
        rollCriticalHitEffects(message.effects.criticalHit, message.location, std::clamp(c, 1, 100));
    }
    const Derived& derived = victim->getAttributes()->derived;
    // Threshold and resistance are looked up by a name built from the damage type, so a new type
    // needs attributes named to match.
    float threshold = static_cast<float>(derived.valueByName(damageBaseType_ + WideString("Thresh")));
    float resistance = static_cast<float>(derived.valueByName(damageBaseType_ + WideString("Resist")));
    if (message.effects.criticalHit != 0) {
        if ((message.effects.criticalHit & CombatMessage::HitBypassArmour) != 0) {
            threshold = 0.0f;
            resistance = 0.0f;
        }
        // The multiplier joins the ammunition factor and so acts before the threshold is taken
        // off.
        f *= static_cast<float>(criticalDamageMultiplier(message.effects.criticalHit, target));
    }
    // Scaled first, then reduced by the threshold, then by the resistance in percent. A roll of 20
    // with factor 1.5 is 30; threshold 4 at armour factor 1 leaves 26, and resistance 50 leaves
    // 13. The final limit keeps a high threshold from producing negative damage.
    const int32_t d1 = truncated(rng.range(static_cast<float>(minDamage_), static_cast<float>(maxDamage_)));
    const int32_t d2 = truncated(static_cast<float>(d1) * f);
    const int32_t d3 = truncated(static_cast<float>(d2) - threshold * g);
    const float f3 = static_cast<float>(d3);
    const int32_t d4 = truncated(f3 - f3 * resistance * g * 0.01f);
    message.damage = std::max(d4, 0);
}

void Trap::takeDamage(CombatMessage& message)
{
    // Its own blast, and any that arrives while it explodes, is ignored.
    if (message.attacker == handle() || exploding_)
        return;
    Entity* weapon = message.weapon.get();
    Entity* attacker = message.attacker.get();
    const float g = Tables::ammoVariantArmourFactor(weapon->getAmmoVariant());
    const float range = weapon->getRange(message.attacker);
    // Builds the chance that a hit sets the trap off. Armour factor 1 starts at 0.1 and factor 0.4
    // at 0.3; 40 points of damage add 0.4 and an explosive weapon 0.3. A visible, armed pressure
    // mine at factor 1 thus reaches 0.8.
    float e = (1.0f - g) * 0.33333334f + 0.1f;
    if (hidden_ || !activated_)
        e -= 0.2f;
    if (isKind("Timer Mine"))
        e += 0.3f;
    e += static_cast<float>(message.damage) * 0.01f;
    if (weapon->getBaseDamageType() == WideString("explode"))
        e += 0.3f;
    if (weapon->isWeapon() && range < 5.0f)
        e += 0.8f;
    // A friend's hit that was not aimed at the trap counts half; one that targets it on purpose
    // keeps the full chance.
    if (attacker->isActor() && isFriendOf(message.attacker) && attacker->getAttackTarget() != handle())
        e *= 0.5f;
    const bool chain = weapon->isTrap();
    // Limits how readily one trap sets off the next; timer mines are exempt.
    if (chain && !isKind("Timer Mine"))
        e = std::min(e, ChainChanceCap);
    if (itemRandom().unit() > e) {
        // The trap survives: the damage is reported as 0, and a blast from another trap is not
        // reported at all.
        message.damage = 0;
        if (!chain)
            message.post();
        return;
    }
    message.post();
    // An unarmed trap must be armed to go off. Its owner becomes the attacker, who then gets the
    // credit; an armed one keeps the owner it had.
    if (!activated_)
        arm(message.attacker, EntityHandle(), true);
    detonate();
}

bool Trap::detectTrap(EntityHandle user)
{
    // Friends know the trap and need no roll, so they cannot set it off by looking.
    if (isFriendOf(user))
        return true;
    const Attributes& skills = itemAttributesOf(user);
    const RollResult roll =
        rollSkill(itemRandom(), skills, skillRoll_ - difficulty_ + skills.skills.value(Skills::Traps), 0);
    if (!roll.succeeded()) {
        // A failed search sets the trap off. One that is not on the map takes the searcher's
        // placement, so the blast happens there.
        if (!isPlacedOnMap())
            takePlacementOf(user);
        detonate();
    }
    return roll.succeeded();
}

UseResult Trap::applySkill(const WideString& skill, EntityHandle user, EntityHandle /*tool*/)
{
    UseResult result;
    result.thing = handle();
    const bool traps = skill == WideString("traps");
    if (!activated_) {
        if (traps) {
            result.key = WideString("trapAlreadyDisarm");
            result.flags |= 0x001;
        } else {
            result.flags = Reason::DoesNothing;
        }
        return result;
    }
    const bool science = skill == WideString("science") && isKind("Trigger Mine");
    if (isKind("Vorezoz") || (!traps && !science)) {
        result.flags = Reason::DoesNothing;
        return result;
    }
    if (science) {
        const bool friendly = isFriendOf(user);
        // The laying roll counts against strangers alone: difficulty 20 and roll 45 make level 65
        // for them and 20 for a friend.
        const int32_t level = difficulty_ + (friendly ? 0 : skillRoll_);
        const Attributes& skills = itemAttributesOf(user);
        const RollResult roll = rollSkill(itemRandom(), skills, skills.skills.value(Skills::Science) - level, 0);
        // A friend reads the frequency whatever the roll, but still rolls, and a critical failure
        // below replaces the answer with an explosion.
        if (friendly) {
            result.amount = triggerFrequency();
            result.key = WideString("trapScience");
        }
        if (!roll.succeeded()) {
            if (roll.critical()) {
                detonate();
                result.flags |= 0x003;
                result.key = WideString("trapCritical");
            } else if (!friendly) {
                result.key = WideString("trapFailScience");
                result.flags |= 0x001;
            }
        } else if (!friendly) {
            result.amount = triggerFrequency();
            result.key = WideString("trapScience");
            // The flag is shared with disarmAttempt(), so a trap yields experience once, by
            // science or by disarming. The amount is the level held between 15 and 150: level 5
            // gives 15.
            if (xpFlag_ == 0) {
                xpFlag_ = 1;
                result.experience = std::clamp(level, 15, 150);
            }
        }
        return result;
    }
    result = disarmAttempt(user);
    if (result.key == WideString("trapDisarm"))
        disarm();
    else if ((result.flags & 0x002) != 0)
        detonate();
    return result;
}

// Decides the outcome of a disarming without disarming: success is the key "trapDisarm", on which
// applySkill() calls disarm(). A critical failure, though, sets the trap off in here.
UseResult Trap::disarmAttempt(EntityHandle user)
{
    UseResult result;
    result.thing = handle();
    const Attributes& skills = itemAttributesOf(user);
    // The margin is 50, or 75 with one rank of Demolition Expert. It softens both the warning and
    // the critical limit below.
    const int32_t u = 50 + 25 * skills.perks.value(PerkIndex::DemolitionExpert);
    const bool friendly = isFriendOf(user);
    const int32_t v = difficulty_ + (friendly ? 0 : skillRoll_);
    const int32_t chance = skills.skills.value(Skills::Traps) - v;
    const bool crazy = skills.perks.value(PerkIndex::CrazyBomber) != 0;
    auto* actor = dynamic_cast<Actor*>(user.get());
    const EntityHandle last = actor != nullptr ? actor->getInteractTarget() : EntityHandle();
    // A chance below 50 (25 with the perk) first brings a warning and no roll: skill 60 against 30
    // leaves 30, and 100 - 30 - 50 = 20 is above 0. Trying again with the trap as the actor's
    // interaction target goes through. A Crazy Bomber is not warned.
    if (!crazy && 100 - chance - u > 0 && last != handle()) {
        result.key = WideString("trapFailWarning");
        result.flags |= 0x001;
        return result;
    }
    const RollResult roll = rollSkill(itemRandom(), skills, chance, 0);
    // Besides a critical roll, a value below the negative margin, such as -51 without the perk,
    // counts as critical.
    const bool criticalFailure = (!roll.succeeded() && roll.critical()) || roll.value < -u;
    if (criticalFailure && !crazy) {
        detonate();
        result.key = WideString("trapCritical");
        result.flags |= 0x003;
        return result;
    }
    // An ordinary failure stops units of other players only; a unit of the trap's own player still
    // disarms it.
    if (!roll.succeeded() && playerIndex_ != user.get()->playerIndex()) {
        result.key = WideString("trapFailDisarm");
        result.flags |= 0x001;
        return result;
    }
    // An item trap comes off its object, so it gets a place of its own where the user stands.
    if (isKind("Item Trap"))
        takePlacementOf(user);
    result.key = WideString("trapDisarm");
    // Experience needs a real success and a laying roll that counted, so disarming a friend's trap
    // gives none. The value is held between 15 and 150: 35 stays 35, and 200 becomes 150.
    if (roll.succeeded() && v > difficulty_ && xpFlag_ == 0) {
        xpFlag_ = 1;
        result.experience = std::clamp(v, 15, 150);
    }
    return result;
}

} // namespace kyv
