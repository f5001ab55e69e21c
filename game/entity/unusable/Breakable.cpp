/*
 * Runs a destructible map object from loading to its death. While alive it plays an idle sound and
 * loses hit points in takeDamage; once isAlive turns false, explode switches the sequence, plays a
 * sound, attaches a flash, and may flatten the object and hurt what stands around it. The blast
 * calls takeDamage on its victims, so one breakable can set off another within the same call.
 * Values arrive through describeProperties (sheet and keyed blocks) or stream (binary record), and
 * both then see that a living object runs its default sequence.
 */
#include "game/entity/unusable/Breakable.h"

#include <algorithm>
#include <vector>

#include "game/core/CombatMessage.h"
#include "game/core/Derived.h"
#include "game/core/GameData.h"
#include "game/core/Tables.h"
#include "game/core/Traits.h"
#include "game/core/combat/CombatWorld.h"
#include "game/core/combat/DamageResolution.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/WorldZone.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "game/script/QuantityDescription.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// Where a record of another version is reported, as the rest of the entity records do.
constexpr const char* breakableRecordSource = "game/entity/estream";
constexpr long breakableRecordVersionLine = 328;
// Sheet flags: the entity editor's sheet only.
constexpr int32_t entityEditorOnly = 2;
// The list height the sheet gets per offered choice, and on top.
constexpr int32_t choiceRowHeight = 18;
constexpr int32_t choiceListExtra = 5;
// Channel types of the sound manager: positional effects with their own distances, and a machine's hum.
constexpr int32_t deathSoundChannel = 4;
constexpr int32_t idleSoundChannel = 5;
// The explosion sounds come in four numbered variants.
constexpr int32_t explosionSoundVariants = 4;

// These names also build the victim's stat names in blastDamageFor: energy becomes energyThresh
// and energyResist, so the spelling has to match the derived stats too.
const char* const damageBaseTypes[] = {"normal", "energy", "fire", "gas", "explode", "electrical"};
const char* const damageSpecialTypes[] = {"normal", "knockover", "stun", "poison", "radiation"};
// Each name is the first part of sound file names: Turbine gives sound/game/TurbineDefault.wav for
// the idle sound and sound/game/TurbineDeath.wav for the death.
const char* const soundTypeNames[] = {
    "none",          "DieselGenerator", "EmbryoTank", "Generator",      "IndustrialSwitch",
    "JammingTower",  "LPGTank",         "MetalPress", "RbtCompTerm",    "RbtDockingStn",
    "RbtPowerNodes", "Reactor",         "Still",      "terminalAccess", "Turbine"};

int32_t wholePart(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value));
}

// A world coordinate in map units, truncated toward zero.
int32_t mapUnits(float value)
{
    // Four map units make one world unit: 2.6 gives 10.4 and so 10, and -2.6 gives -10.
    return halcyx::toIntChecked(static_cast<double>(value) * 4.0);
}

std::vector<WideString> namesOf(const char* const* names, size_t count)
{
    return std::vector<WideString>(names, names + count);
}

} // namespace

const Breakable::ClassType Breakable::ClassTypeBreakable;
// Shared by all breakables, so two that fall back on explosion sounds one after the other do not
// repeat a variant. The start value 0 lies outside 1 to 4 and so rules out no variant.
int32_t Breakable::lastExplosionSound = 0;

const std::vector<WideString>& Breakable::soundTypes()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<WideString> names =
        namesOf(soundTypeNames, sizeof(soundTypeNames) / sizeof(soundTypeNames[0]));
    return names;
}

Entity* Breakable::ClassType::create(bool inWorld) const
{
    return createEntity<Breakable>(inWorld);
}

WideString Breakable::ClassType::name() const
{
    return WideString("Breakable");
}

int32_t Breakable::ClassType::kind() const
{
    return 1;
}

Breakable::Breakable()
{
    className_ = WideString("Breakable");
}

void Breakable::init()
{
    Entity::init();
    itemType_ = WideString("Object");
    // The race is looked up from the item type, so the type has to be set before this line.
    attributes.traits.values[Traits::Race] = gameData.raceIndexOf(itemType_);
    minDamage = 0;
    maxDamage = 0;
    damageBaseType = WideString("normal");
    damageSpecialType = WideString("normal");
    ammoVariant = WideString("None");
    // With a radius of 0 explode leaves out the blast, so a new breakable hurts nothing until it
    // is given a radius.
    damageRadius = 0.0f;
    isMetal = false;
    etherealOnDeath = true;
    drawingFlags |= DrawingSeen;
}

void Breakable::postLoad()
{
    Entity::postLoad();
    if (isAlive())
        startIdleSound();
}

void Breakable::reset()
{
    // Restored ahead of the isAlive check below, so that a broken object can count as alive again
    // and get its idle sound back.
    status.hitPoints = attributes.derived.values[Derived::MaxHitPoints];
    setSequence(WideString("default"));
    if (isAlive())
        startIdleSound();
}

void Breakable::think()
{
    advanceSequence();
}

void Breakable::takeDamage(CombatMessage& message)
{
    // A dead breakable takes no further damage. This keeps explode to one run per death and stops
    // two breakables within each other's radius from setting each other off without end.
    if (!isAlive())
        return;
    // The hit points drop before post and explode, so whatever those calls set off already sees
    // the new state. Nothing is clamped: 5 less 8 leaves -3.
    status.hitPoints -= message.damage;
    message.post();
    if (!isAlive())
        explode();
}

bool Breakable::playBreakableSound(const WideString& name, float minDistance, float maxDistance, bool loop,
                                   int32_t channel)
{
    const WideString path = WideString("sound/game/") + name + WideString(".wav");
    // The sound type comes from the mission's data: its files stay inside the content folders.
    if (!halcyx::isContentPath(halcyx::normalisePath(path)))
        return false;
    halcyx::soundManager.playSound3D(tableIndex(), path, position.x, position.y, position.z, 0.0f, 0.0f, 0.0f,
                                     minDistance, maxDistance, loop, channel);
    // True means that the path was accepted and handed on, not that a sound is heard, which is why
    // playDeathSound asks the sound manager instead of using this result.
    return true;
}

void Breakable::startIdleSound()
{
    playBreakableSound(itemType_ + WideString("Default"), 7.0f, 20.0f, true, idleSoundChannel);
}

// Tries up to three sounds in turn: the item type's Death file, its Death1 file and a numbered
// explosion. Each fallback plays only when the sound manager reports nothing playing under this
// entity's table index.
void Breakable::playDeathSound(int32_t& lastNumber)
{
    const int32_t owner = tableIndex();
    playBreakableSound(itemType_ + WideString("Death"), 0.0f, 0.0f, false, deathSoundChannel);
    if (!halcyx::soundManager.isSoundPlaying(owner))
        playBreakableSound(itemType_ + WideString("Death1"), 0.0f, 0.0f, false, deathSoundChannel);
    playExplosionSound(lastNumber);
}

void Breakable::playExplosionSound(int32_t& lastNumber)
{
    if (halcyx::soundManager.isSoundPlaying(tableIndex()))
        return;
    // Draws until the number differs from the last one: after a 3, another 3 is thrown away and a
    // 1 is taken. This needs at least two variants, or the loop could not end.
    int32_t n = lastNumber;
    // Which explosion sound plays changes only what is heard: the sound generator, never the world's.
    while (n == lastNumber)
        n = static_cast<int32_t>(halcyx::soundManager.soundRandom().next() % explosionSoundVariants) + 1;
    lastNumber = n;
    const WideString kind(isMetal ? "MetalExplosion" : "DebrisExplosion");
    playBreakableSound(kind + WideString(std::to_string(n).c_str()), 0.0f, 0.0f, false, deathSoundChannel);
}

void Breakable::attachFlash()
{
    EntityHandle flash = loadEntityFile(WideString(FlashLightFile), -1);
    // When no valid entity comes back, the explosion simply goes on without a flash.
    if (flash.isValid())
        flash.get()->setAttached(handle());
}

void Breakable::becomeEthereal()
{
    // The box loses its height but keeps its ground area, from which the new offset is worked out.
    box.maximum.y = box.minimum.y;
    const float width = static_cast<float>(box.maximum.x - box.minimum.x) * 0.25f;
    const float depth = static_cast<float>(box.maximum.z - box.minimum.z) * 0.25f;
    // Half the size back on both axes centres the box on the position. A box 8 map units wide is
    // 2.0 world units wide, which puts the x offset at -1.0.
    offset = Vector3(-width * 0.5f, 0.0f, -depth * 0.5f);
    // Renewed only after the box and the offset have changed, since the placement would otherwise
    // be made from the old shape.
    if (isPlacedOnMap())
        updateMapPlacement();
    flags |= halcyx::MapSearch::FlagEthereal;
}

void Breakable::explode()
{
    // Does nothing for a living object; takeDamage calls it once the hit points have been taken
    // off.
    if (isAlive())
        return;
    setSequence(WideString("Death"));
    playDeathSound(lastExplosionSound);
    attachFlash();
    if (etherealOnDeath)
        becomeEthereal();
    // Comes last because the blast can run the whole explosion of other breakables before it
    // returns; by then this one's sequence, sound and shape are settled.
    if (damageRadius > 0.0f)
        blast();
}

void Breakable::blast()
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return;
    halcyx::MapManager& map = world->entityMap();
    // The corners are in map units, while the centre and radius below stay in world units. The
    // extra 1 on the upper corner makes up for the truncation: 10.1 plus a radius of 2.5 is 12.6,
    // or 50.4 map units, cut to 50 and raised to 51.
    const Integer3 low(mapUnits(position.x - damageRadius), mapUnits(position.y - damageRadius),
                       mapUnits(position.z - damageRadius));
    const Integer3 high(mapUnits(position.x + damageRadius) + 1, mapUnits(position.y + damageRadius) + 1,
                        mapUnits(position.z + damageRadius) + 1);
    halcyx::SphereSearch search(low, high, nullptr);
    search.centre = position;
    search.radius = damageRadius;
    map.runSearch(search);
    // Handles first: a victim's own explosion may destroy entities met later.
    std::vector<EntityHandle> found;
    for (halcyx::MapObjectCore* object : search.results)
        found.push_back(entityOfMapObject(*object).handle());
    for (EntityHandle& victimHandle : found) {
        Entity& victim = *victimHandle.get();
        // The entity at table index 0 is left out of the blast.
        if (victim.tableIndex() == 0)
            continue;
        // The line of sight ends near the victim's top: a box 8 map units high is 2.0 tall, so the
        // aim lies 1.8 above its position.
        const float height = static_cast<float>(victim.box.maximum.y - victim.box.minimum.y) * 0.25f;
        const Vector3 aim = victim.position + Vector3(0.0f, height * 0.9f, 0.0f);
        if (isSegmentBlocked(map, position, aim, victim))
            continue;
        // This also passes over the breakable itself, which is dead by the time it blasts, and
        // victims already killed by a chain explosion earlier in this loop.
        if (!victim.isAlive())
            continue;
        CombatMessage message;
        // The breakable is both attacker and weapon, and the blast's centre serves as origin and
        // impact.
        message.attacker = handle();
        message.target = victimHandle;
        message.weapon = handle();
        message.origin = position;
        message.impact = position;
        message.hits = 1;
        message.location = 0;
        // Rolled anew for each victim, so two of them can take different damage from one blast.
        // Distance plays no part once a victim is found.
        message.damage = blastDamageFor(victim);
        victim.takeDamage(message);
    }
}

// Scales a random roll by the ammo variant, takes off the victim's threshold and then its
// resistance as a percentage, cutting to a whole number after each step. With a roll of 40, both
// factors 1, threshold 5 and resistance 20, a is 40, b is 35 and c is 35 - 7 = 28.
int32_t Breakable::blastDamageFor(Entity& victim)
{
    const int32_t roll =
        wholePart(CombatWorld::rng().range(static_cast<float>(minDamage), static_cast<float>(maxDamage)));
    const float armourFactor = Tables::ammoVariantArmourFactor(ammoVariant);
    const int32_t a = wholePart(static_cast<float>(roll) * Tables::ammoVariantDamageFactor(ammoVariant));
    const Derived& derived = victim.getAttributes()->derived;
    const float threshold = static_cast<float>(derived.valueByName(damageBaseType + WideString("Thresh")));
    const float resistance = static_cast<float>(derived.valueByName(damageBaseType + WideString("Resist")));
    const int32_t b = wholePart(static_cast<float>(a) - threshold * armourFactor);
    const float fb = static_cast<float>(b);
    const int32_t c = wholePart(fb - fb * resistance * armourFactor * 0.01f);
    // A threshold above the scaled roll makes the result negative, as 3 against 10 gives -7
    // without resistance. Taken off the hit points, that would heal the victim.
    return std::max(c, 0);
}

int32_t Breakable::queryQuantity(const QuantityDescription& quantity, const WorldZone& zone)
{
    const WideString& type = quantity.type;
    // Answered before the zone is looked at, so a destroyed object counts as a death whatever zone
    // is asked about.
    if (type.compare(WideString("Deaths")) == 0)
        return isAlive() ? 0 : 1;
    const bool inZone = zone.isAnywhere() || zone.containsEntity(handle());
    if (type.compare(WideString("Alive")) == 0)
        return isAlive() && inZone ? 1 : 0;
    if (type.compare(WideString("Attribute")) == 0) {
        if (!inZone)
            return 0;
        // Only hitPoints is told as a percentage; other subjects give the plain status value.
        if (quantity.subject.compare(WideString("hitPoints")) != 0)
            return status.valueByName(quantity.subject);
        const int32_t maximum = attributes.derived.values[Derived::MaxHitPoints];
        // Without a maximum there is no share to tell.
        if (maximum == 0)
            return 0;
        // 30 of 40 hit points gives 75. The division is done in floats because whole numbers would
        // give 0 for anything below the maximum.
        return wholePart(static_cast<float>(status.hitPoints) / static_cast<float>(maximum) * 100.0f);
    }
    debugMessage("Unknown quantity type %s", type.toUtf8().c_str());
    return 0;
}

void Breakable::describeProperties(EntityStream& s)
{
    // Only the apply and collect passes get the lists of choices; the others work on the field
    // alone and are spared building them.
    const bool sheet = s.mode() == EntityStream::Apply || s.mode() == EntityStream::Collect;
    s.group("Breakables");
    // The names double as keys in stored blocks, so a renamed property no longer finds the entry
    // written under its old name.
    s.floatProperty("Damage Radius", damageRadius, 0.0f, 2, entityEditorOnly);
    s.intProperty("Min Damage", minDamage, 0, 3, entityEditorOnly);
    s.intProperty("Max Damage", maxDamage, 0, 3, entityEditorOnly);
    const size_t baseCount = sizeof(damageBaseTypes) / sizeof(damageBaseTypes[0]);
    const size_t specialCount = sizeof(damageSpecialTypes) / sizeof(damageSpecialTypes[0]);
    s.choiceProperty("Damage Base Type", damageBaseType, "normal",
                     sheet ? namesOf(damageBaseTypes, baseCount) : std::vector<WideString>(), 0, entityEditorOnly);
    s.choiceProperty("Damage Special Type", damageSpecialType, "normal",
                     sheet ? namesOf(damageSpecialTypes, specialCount) : std::vector<WideString>(), 0,
                     entityEditorOnly);
    std::vector<WideString> variants;
    if (sheet)
        Tables::ammoVariantNames(variants);
    s.choiceProperty("Ammo Variant", ammoVariant, "None", variants,
                     choiceRowHeight * static_cast<int32_t>(variants.size()) + choiceListExtra, entityEditorOnly);
    s.boolProperty("Ethereal On Death", etherealOnDeath, true, 1, entityEditorOnly);
    s.group("Sound");
    const std::vector<WideString> sounds = sheet ? soundTypes() : std::vector<WideString>();
    // The height grows with the list: 15 sound types give 18 * 15 + 5 = 275.
    s.choiceProperty("Sound Type", itemType_, "none", sounds,
                     choiceRowHeight * static_cast<int32_t>(sounds.size()) + choiceListExtra, entityEditorOnly);
    s.boolProperty("Is Metal", isMetal, false, 1, entityEditorOnly);
    s.section("Attributes");
    s.structProperty("Attributes", attributes, false);
    s.section("Current Attributes");
    s.structProperty("Current Attributes", status, false);
    // The sequence check below has to follow this call and the status above, because it judges by
    // the values the pass has just put in.
    Entity::describeProperties(s);
    // Only the passes that give the breakable values start its sequence: a checksum or write pass leaves
    // the running animation alone, and a "default" already running goes on where it stood.
    if ((s.mode() == EntityStream::Apply || s.mode() == EntityStream::Read) && isAlive() &&
        sequenceName() != WideString("default"))
        setSequence(WideString("default"));
}

void Breakable::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        // Checked before anything else is read: on a mismatch the fields keep their values, and
        // the Fail state tells the caller.
        if (in.readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, breakableRecordSource, breakableRecordVersionLine,
                                  "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        // From here the reads must match the writes in the other branch in order and type, base
        // record first, since the fields are stored without names.
        Entity::stream(context);
        damageRadius = in.readFloat();
        minDamage = in.readInt();
        maxDamage = in.readInt();
        in.readWideString(damageBaseType);
        in.readWideString(damageSpecialType);
        in.readWideString(ammoVariant);
        readAttributes(in, attributes);
        readActorStatus(in, status);
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeFloat(damageRadius);
        out.writeInt(minDamage);
        out.writeInt(maxDamage);
        out.writeWideString(damageBaseType);
        out.writeWideString(damageSpecialType);
        out.writeWideString(ammoVariant);
        writeAttributes(out, attributes);
        writeActorStatus(out, status);
        // Writing (a saved game, a copy) leaves the running animation alone.
        return;
    }
    // Read back, a running "default" goes on where it stood, as it did in the game that was saved.
    if (isAlive() && sequenceName() != WideString("default"))
        setSequence(WideString("default"));
}

const Entity::ClassType& Breakable::getClassType()
{
    return ClassTypeBreakable;
}

} // namespace kyv
