/*
 * Turns combat results into what is seen and heard: projectiles in flight, impacts, wound sprays,
 * blood trails and blood pools. One effect changes role through its type: launchProjectile keeps
 * the combat message and sends out an Unusable to fly, onProjectileMoved adds flames or traces on
 * the way, and onProjectileArrived settles damage still open, then shows an impact or ends the
 * effect. Wounds, trails and pools have no flight and enter through their own show methods. The
 * kept message links the steps: it supplies weapon, target and damage later on, and destroy reads
 * it to remove a weapon that is used up.
 */
#include "game/entity/unusable/CombatFX.h"

#include <string>
#include <vector>

#include "game/core/CharacterSprite.h"
#include "game/core/WeaponLightTable.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/AttackExecution.h"
#include "game/core/combat/CombatWorld.h"
#include "game/core/combat/DamageResolution.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/Physics.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/unusable/Unusable.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/map/LineSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sprite/Sprite.h"

namespace kyv {

using halcyx::Matrix3;
using halcyx::Matrix34;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// Where records of another version and missing sprites are reported.
constexpr const char* combatRecordSource = "game/entity/estream";
constexpr long combatRecordVersionLine = 328;
constexpr const char* combatSpriteSource = "game/entity/unusable/combat-fx";

constexpr const char* gaussFlightSprite = "sprites/impactfx/Projectile Invisi.spr";
constexpr const char* bloodGushingSprite = "sprites/impactfx/bloodgushing.spr";
constexpr const char* bloodSprayingSprite = "sprites/impactfx/bloodspraying.spr";
constexpr const char* bloodSpurtingSprite = "sprites/impactfx/bloodspurting.spr";
constexpr const char* robotSparksSprite = "sprites/impactfx/robotsparks.spr";
constexpr const char* bloodTrailSprite = "sprites/impactfx/BloodTrails.spr";
constexpr const char* bloodPoolSprite = "sprites/impactfx/BloodPools.spr";

// The sound cue of an impact's explosion, and the sound channel it plays on.
constexpr int32_t combatExplosionCue = -44;
constexpr int32_t combatExplosionChannel = 2;

// Which light of a weapon light effect.
enum class WeaponLight { Projectile, Impact };

// Loads the light of the weapon mode's "Light FX" effect and attaches it at the frame relative to the entity.
// A name the table does not know, an empty file or a file that does not load gives no light.
void attachWeaponLight(Entity& to, const WeaponMode* mode, WeaponLight which, const Matrix34& attachFrame)
{
    // A missing mode, an unknown effect name and an empty path each end here quietly, so callers
    // can pass whatever the weapon returns without checking it first.
    if (mode == nullptr)
        return;
    const int32_t row = lightEffectIndex(mode->lightFx);
    if (row < 0)
        return;
    const WeaponLightEffect& effect = weaponLightEffects()[static_cast<size_t>(row)];
    const WideString path = weaponLightPath(which == WeaponLight::Projectile ? effect.projectile : effect.impact);
    if (path.isEmpty())
        return;
    EntityHandle light = loadEntityFile(path, -1);
    if (!light.isValid())
        return;
    // The light is tied to the entity by handle, and the frame set next is relative to that
    // entity, not to the world.
    light.get()->setAttached(to.handle());
    light.get()->setAttachFrame(attachFrame);
}

// The attach frame of a projectile's light: half a turn about the vertical axis, one unit behind.
Matrix34 projectileLightFrame()
{
    // Only rows 0 and 2 are negated; row 1 keeps its default, so the vertical axis stays where it
    // was.
    Matrix3 halfTurn;
    halfTurn.setRow(0, Vector3(-1.0f, 0.0f, 0.0f));
    halfTurn.setRow(2, Vector3(0.0f, 0.0f, -1.0f));
    return Matrix34(halfTurn, Vector3(0.0f, 0.0f, -1.0f));
}

// The map's sprite of a file; null when it cannot be had.
halcyx::Sprite* combatSprite(const WideString& file)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return nullptr;
    halcyx::MapManager& map = world->entityMap();
    const uint16_t index = map.getSpriteIndex(file);
    // Index 0 counts as no sprite, and the upper bound keeps an index outside the map's list from
    // being used.
    return index != 0 && index < map.spriteCount() ? map.sprite(index) : nullptr;
}

// A sequence name drawn with the world's generator among the sprite's sequences; empty (and no draw) when the
// sprite has none.
WideString randomSequenceOf(const halcyx::Sprite& sprite)
{
    const int32_t count = sprite.getSequenceCount();
    if (count <= 0)
        return WideString();
    // The remainder keeps the draw within 0 to count - 1: with 3 sequences a draw of 7 picks
    // number 1. The generator belongs to the world, so an added or dropped draw shifts the results
    // of later ones.
    const uint32_t drawn = CombatWorld::rng().next() % static_cast<uint32_t>(count);
    return sprite.getSequence(static_cast<uint16_t>(drawn)).name.toWide();
}

// The drawing flags of a new effect follow the source's: seen (drawn without a sight test) when the source is
// seen or shown now, else hidden until seen.
void setSeenAs(Entity& effect, EntityHandle source)
{
    // An invalid source counts as having no flags, so its effect starts hidden until seen.
    const uint8_t sourceFlags = source.isValid() ? source.get()->drawingFlags : 0;
    const bool seen = (sourceFlags & (halcyx::MapEntity::DrawingSeen | halcyx::MapEntity::DrawingShown)) != 0;
    // Both flags are cleared first so that exactly one of them is set afterwards, whatever the
    // effect carried before.
    effect.drawingFlags = static_cast<uint8_t>(
        effect.drawingFlags & ~(halcyx::MapEntity::DrawingSeen | halcyx::MapEntity::DrawingHiddenUntilSeen));
    effect.drawingFlags |= seen ? halcyx::MapEntity::DrawingSeen : halcyx::MapEntity::DrawingHiddenUntilSeen;
}

// The entity of a handle; null for a stale or null handle.
Entity* liveEntity(EntityHandle handle)
{
    return handle.isValid() ? handle.get() : nullptr;
}

// The world time, the clock "Next Engine Think" is compared with.
float combatWorldTime()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->entityWorldTime() : 0.0f;
}

// The function handed to setProjectileLaunch. When no effect can be made the launch is dropped,
// and with it the resolution that would follow on arrival. The blocked argument becomes the
// collide argument of the flight.
void launchCombatEffect(const CombatMessage& copy, bool blocked)
{
    if (CombatFX* effect = CombatFX::createInWorld())
        effect->launchProjectile(copy, blocked);
}

} // namespace

// Shared by all combat effects. The starting 0 matches neither variant, so the first explosion may
// use 1 or 2.
int32_t CombatFX::lastImpactSound_ = 0;

const CombatFX::ClassType CombatFX::ClassTypeCombatFX;

Entity* CombatFX::ClassType::create(bool inWorld) const
{
    return createEntity<CombatFX>(inWorld);
}

WideString CombatFX::ClassType::name() const
{
    return WideString("CombatFX");
}

int32_t CombatFX::ClassType::kind() const
{
    return 0;
}

// Gives a usable effect or null. The isDestroyed test matters because init destroys the effect at
// once in a world with an editor, and callers would otherwise work on a dead entity.
CombatFX* CombatFX::createInWorld()
{
    auto* effect = static_cast<CombatFX*>(ClassTypeCombatFX.create(true));
    return effect != nullptr && !effect->isDestroyed() ? effect : nullptr;
}

void CombatFX::installProjectileLaunch()
{
    setProjectileLaunch(&launchCombatEffect);
}

// Blood colour for an entity type. Red is the default, the listed names get yellow-green, and the
// dark grey test comes last, so it wins for any name containing "Robot". Callers pass the plain
// name "Robot" to get the grey for cyborgs.
halcyx::SpriteTint CombatFX::bloodTint(const WideString& typeName)
{
    halcyx::SpriteTint tint;
    tint.colour = halcyx::ColorVector(190.0f / 255.0f, 0.0f, 0.0f);
    for (const char* acid : {"YHMLarge", "YHMSmall", "Wasp", "Komodo", "Glowtail"})
        if (typeName == WideString(acid))
            tint.colour = halcyx::ColorVector(240.0f / 255.0f, 270.0f / 255.0f, 80.0f / 255.0f);
    if (typeName.find(WideString("Robot")) >= 0 || typeName == WideString("GunTurret01"))
        tint.colour = halcyx::ColorVector(45.0f / 255.0f, 45.0f / 255.0f, 45.0f / 255.0f);
    tint.amount = 1.0f;
    tint.desaturation = 1.0f;
    return tint;
}

// Places a wound on the target, facing away from the attacker. Both handles in the message must be
// live, since they are dereferenced without a test.
Matrix34 CombatFX::woundFrame(const CombatMessage& message)
{
    EntityHandle targetHandle = message.target;
    EntityHandle attackerHandle = message.attacker;
    Entity& target = *targetHandle.get();
    Entity& attacker = *attackerHandle.get();
    const Vector3 toAttacker = (attacker.position - target.position).normalized();
    Matrix34 result;
    result.rotation = target.orientation;
    result.rotation.setDirection(toAttacker * -1.0f);
    // One 0.25 turns box units into world units and the other turns the sum of both widths into
    // half their average. A box 4 by 4 units wide gives 8 * 0.0625 = 0.5.
    const float depth = static_cast<float>((target.box.maximum.z - target.box.minimum.z) +
                                           (target.box.maximum.x - target.box.minimum.x)) *
        0.25f * 0.25f;
    // The direction towards the attacker is subtracted, so the point lies on the far side of the
    // target's centre, where a shot would leave the body.
    Vector3 point = target.position - toAttacker * depth;
    const float height = static_cast<float>(target.box.maximum.y - target.box.minimum.y) * 0.25f;
    const int32_t location = message.location;
    // The order of the tests matters: a target lying down gets the low offset whatever location
    // was hit. For a box 8 units tall, height is 2, so locations 2 and 3 sit 1.8 above the
    // target's position and the fallback sits 1.0 above it.
    if (target.isKnockedDown())
        point.y += 0.25f;
    else if (location > 8)
        point.y += 1.5f;
    else if (location == 2 || location == 3)
        point = Vector3(target.position.x, target.position.y + 0.9f * height, target.position.z);
    else if (location == 7 || location == 8)
        point.y += 0.5f;
    else
        point.y = target.position.y + 0.5f * height;
    result.translation = point;
    return result;
}

CombatFX::CombatFX()
{
    className_ = WideString("CombatFX");
}

// Adds the ethereal flag and leaves the others alone. It is called again after loading, editing
// and resolving, because those steps run code that may touch the flags.
void CombatFX::markNotBlocking()
{
    flags |= halcyx::MapSearch::FlagEthereal;
}

void CombatFX::init()
{
    Entity::init();
    markNotBlocking();
    type = TypeImpact;
    // The message is emptied before the editor check below, so a destroy from here finds no weapon
    // to take along.
    message = CombatMessage();
    targetPoint = Vector3();
    numFlames = 0;
    lastFrame = 0;
    EntityWorld* world = EntityWorld::current();
    if (world != nullptr && world->hasWorldEditor())
        destroy();
}

// Ends the effect and, when the weapon's mode has destroyOnUse set, the weapon with it. This holds
// for every role that keeps a message, so ending a wound or trail effect can also remove the
// weapon. The first test makes repeated calls harmless to the weapon.
void CombatFX::destroy()
{
    if (isDestroyed())
        return;
    if (Entity* weapon = liveEntity(message.weapon)) {
        const WeaponMode* mode = weapon->getWeaponMode();
        if (mode != nullptr && mode->destroyOnUse != 0)
            weapon->destroy();
    }
    Entity::destroy();
}

Matrix34 CombatFX::frame() const
{
    return Matrix34(orientation, position);
}

// Makes the entity that carries the visible part. Attached ones are bound to this effect; extra
// flames and gauss traces are made unattached. Returns null when none can be made, and callers
// then stop.
Entity* CombatFX::newUnusable(bool attach, EntityHandle seenAs)
{
    Unusable* flight = Unusable::createInWorld();
    if (flight == nullptr)
        return nullptr;
    if (attach)
        flight->setAttached(handle());
    setSeenAs(*flight, seenAs);
    return flight;
}

// Starts a flight from this effect's own position and orientation to targetPoint, so all three
// must be set before the call. The weapon may be gone by then; the flight goes on without a light.
void CombatFX::flyUnusable(Entity& flight, const WideString& sprite, bool collide, bool endAtDestination)
{
    flight.startFlight(frame(), sprite, targetPoint, collide, 1.0f, endAtDestination);
    Entity* weapon = liveEntity(message.weapon);
    attachWeaponLight(flight, weapon != nullptr ? weapon->getWeaponMode() : nullptr, WeaponLight::Projectile,
                      projectileLightFrame());
}

// Chooses the role from the weapon's ammunition and sends off the first flight. The message must
// hold a live weapon and attacker. Damage is normally left until arrival; flamers are the
// exception.
void CombatFX::launchProjectile(const CombatMessage& launched, bool collide)
{
    if (isDestroyed())
        return;
    message = launched;
    Entity& weapon = *message.weapon.get();
    spriteName_ = weapon.getProjectileSprite();
    type = TypeProjectile;
    const WideString ammo = weapon.getAmmoType();
    if (ammo == WideString("None")) {
        // A weapon without ammunition is itself what flies. If it is used up it stays
        // TypeProjectile and gets an impact; otherwise it becomes TypeThrown and is laid on the
        // ground where it lands.
        const WeaponMode* mode = weapon.getWeaponMode();
        if (mode == nullptr || mode->destroyOnUse == 0)
            type = TypeThrown;
    } else if (ammo == WideString("Flamer Fuel")) {
        type = TypeFlamer;
        // A flamer resolves its cone now, and arrival later only ends the effect. Resolving there
        // as well would apply the damage twice.
        fireWeapon(message, WideString("Cone"));
        if (message.target.isValid())
            message.post();
    } else if (spriteName().find(WideString("Guass")) >= 0) {
        type = TypeGauss;
    }
    targetPoint = message.impact;
    orientation = message.attacker.get()->orientation;
    position = message.origin;

    Entity* flight = newUnusable(true, message.target);
    if (flight == nullptr)
        return;
    // A gauss round flies with its own flight sprite, while the weapon's projectile sprite is kept
    // in spriteName_ for the traces left along the path. Flames are the only flights not told to
    // end at the destination.
    flyUnusable(*flight, type == TypeGauss ? WideString(gaussFlightSprite) : spriteName_, collide, type != TypeFlamer);
}

// Reacts to progress of the flight. Flamers add one flame per call until ExtraFlames is reached;
// gauss rounds leave a trace at the reported point. Other types ignore the call.
void CombatFX::onProjectileMoved(const Vector3& at)
{
    if (type == TypeFlamer) {
        if (numFlames >= ExtraFlames)
            return;
        // Counted before the flame is made, so a failed creation still uses up one of the tries.
        // Position is not updated here, so added flames start from the launch point.
        ++numFlames;
        if (Entity* flame = newUnusable(false, message.target))
            flyUnusable(*flame, spriteName_, true, false);
    } else if (type == TypeGauss) {
        // Must come before frame() is read, or the trace would appear at the previous point.
        position = at;
        if (Entity* trace = newUnusable(false, message.target))
            trace->playEffect(frame(), spriteName_, WideString("default"), 1);
    }
}

// Applies the round's damage and returns how many were struck. When nobody was, a valid target
// still gets the message with hits at 0, and showImpact later reads that 0 as a miss.
int32_t CombatFX::resolveRound()
{
    const int32_t struck = resolveImpact(message, 1.0f);
    if (struck == 0 && message.target.isValid()) {
        message.hits = 0;
        message.post();
    }
    markNotBlocking();
    return struck;
}

// Leaves a thrown weapon at the landing point and attaches a Physics entity to it. The position is
// set first because the map placement that follows depends on it.
void CombatFX::landWeapon(const Vector3& point)
{
    Entity* weapon = liveEntity(message.weapon);
    if (weapon == nullptr)
        return;
    weapon->position = point;
    weapon->animationRotation = animationRotation;
    // A weapon that can be removed is placed on the map; any other is taken off it.
    if (weapon->canBeRemoved()) {
        weapon->updateMapPlacement();
    } else if (EntityWorld* world = EntityWorld::current()) {
        world->entityMap().removeObject(*weapon);
    }
    Entity* physics = Physics::ClassTypePhysics.create(true);
    if (physics == nullptr)
        return;
    physics->setPhysicsFlags(1, 1, 0, 1, 1, 1);
    physics->setMotion(Vector3(), Vector3(), 0, Vector3(), 0, 0);
    physics->setAttached(weapon->handle());
}

void CombatFX::onProjectileArrived(const Vector3& at)
{
    // Origin and impact are both moved to the arrival point before anything is resolved, so damage
    // and visuals use where the round really ended and not where it was aimed.
    position = at;
    targetPoint = at;
    message.impact = at;
    message.origin = at;
    numFlames = 0;
    switch (type) {
    case TypeProjectile:
    case TypeGauss:
        resolveRound();
        // With an impact sprite the effect lives on as TypeImpact until that sprite finishes.
        // Without one nothing would end it later, so it is destroyed here.
        if (!message.weapon.get()->getImpactFx().isEmpty())
            showImpact(message);
        else
            destroy();
        break;
    case TypeThrown:
        resolveRound();
        // The weapon survives the destroy below because TypeThrown is chosen only when
        // destroyOnUse is 0 or there is no mode.
        landWeapon(at);
        destroy();
        break;
    case TypePool:
        break;
    default:
        destroy();
        break;
    }
}

// Shows the weapon's impact sprite in one of three ways: an explosion at the impact point when
// there is a damage radius, the "floor" sequence there for a miss, or the "default" sequence on
// the wound for a hit. The radius is tested first, so an explosive that misses still explodes.
void CombatFX::showImpact(const CombatMessage& shown)
{
    EntityHandle weaponHandle = shown.weapon;
    EntityHandle targetHandle = shown.target;
    Entity& weapon = *weaponHandle.get();
    const WideString impactSprite = weapon.getImpactFx();
    if (impactSprite.isEmpty()) {
        destroy();
        return;
    }
    type = TypeImpact;
    Entity* impact = newUnusable(true, shown.target);
    if (impact == nullptr)
        return;
    Entity& target = *targetHandle.get();
    if (weapon.getDamageRadius() > 0.0f) {
        // An explosion takes a sequence of the flight's own sprite; without one (or without sequences) "default".
        WideString sequence("default");
        if (halcyx::Sprite* own = combatSprite(spriteName_)) {
            const WideString drawn = randomSequenceOf(*own);
            if (!drawn.isEmpty())
                sequence = drawn;
        }
        sequenceName_ = sequence;
        impact->playEffect(Matrix34(target.orientation, shown.impact), impactSprite, sequence, 1);
    } else if (shown.hits < 1) {
        impact->playEffect(Matrix34(target.orientation, shown.impact), impactSprite, WideString("floor"), 1);
    } else {
        impact->playEffect(woundFrame(shown), impactSprite, WideString("default"), 1);
    }
    attachWeaponLight(*impact, weapon.getWeaponMode(), WeaponLight::Impact, Matrix34());
}

// The end of the visible part ends the effect, except for a pool, which stays on the ground.
void CombatFX::onEffectFinished()
{
    if (type != TypePool)
        destroy();
}

// Reached when the effect's own animation runs out. A trail disappears this way after its last
// step, while a pool remains.
void CombatFX::onSequenceEnd()
{
    if (type != TypePool)
        destroy();
}

void CombatFX::playSound(int32_t event)
{
    if (event != combatExplosionCue || type != TypeImpact)
        return;
    // The choice between the explosion variants changes only what is heard: the sound generator.
    halcyx::Random& random = halcyx::soundManager.soundRandom();
    int32_t variant = 0;
    // Draws 1 or 2 until it differs from the last one. With two variants, explosions therefore
    // alternate after the first: after 1 only 2 can end the loop.
    do
        variant = static_cast<int32_t>(random.next() % 2u) + 1;
    while (variant == lastImpactSound_);
    lastImpactSound_ = variant;
    Entity& weapon = *message.weapon.get();
    // Vehicle weapons use "bigExplode" whatever their own sound is; variant 2 gives
    // "sound/game/bigExplode2.wav". Names without "Explode" play nothing here, although the
    // remembered variant has already changed.
    const WideString name = weapon.isVehicleWeapon() ? WideString("bigExplode") : weapon.getImpactSound();
    if (name.find(WideString("Explode")) < 0)
        return;
    const WideString file =
        WideString("sound/game/") + name + WideString(std::to_string(variant).c_str()) + WideString(".wav");
    halcyx::soundManager.playSound3D(tableIndex(), file, position.x, position.y, position.z, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, false, combatExplosionChannel);
}

// Shows a spray at the wound. Blood needs a target that has blood and is no cyborg; others give
// sparks. Damage picks the blood sprite: 31 and up gushes, 15 to 30 sprays, less spurts.
void CombatFX::showWound(const CombatMessage& wound)
{
    if (isDestroyed())
        return;
    type = TypeImpact;
    const Matrix34 at = woundFrame(wound);
    message = wound;
    Entity& target = *message.target.get();
    const bool bleeds = target.hasBlood() && !target.isCyborg();
    const WideString sprite(!bleeds                  ? robotSparksSprite
                                : wound.damage >= 31 ? bloodGushingSprite
                                : wound.damage >= 15 ? bloodSprayingSprite
                                                     : bloodSpurtingSprite);
    Entity* spray = newUnusable(true, wound.target);
    if (spray == nullptr)
        return;
    // The "default" sequence is started first and stays if the sprite has no sequences; otherwise
    // the random one chosen below replaces it.
    spray->playEffect(at, sprite, WideString("default"), 1);
    if (bleeds)
        spray->tints.layers[TintBase] = bloodTint(target.itemType());
    halcyx::Sprite* found = combatSprite(sprite);
    if (found == nullptr) {
        halcyx::reportErrorAt(halcyx::warningChannel, combatSpriteSource, 0, "could not open sprite %s",
                              sprite.toUtf8().c_str());
        destroy();
        return;
    }
    const WideString sequence = randomSequenceOf(*found);
    if (sequence.isEmpty())
        return;
    sequenceName_ = sequence;
    spray->setSequence(sequence);
}

// Puts a sprite on the effect itself instead of on an Unusable. On false the effect has already
// been destroyed, so callers must return at once.
bool CombatFX::showOwnSprite(const WideString& sprite)
{
    setSprite(sprite);
    halcyx::Sprite* found = combatSprite(sprite);
    if (found == nullptr) {
        halcyx::reportErrorAt(halcyx::warningChannel, combatSpriteSource, 0, "could not open sprite %s",
                              sprite.toUtf8().c_str());
        destroy();
        return false;
    }
    const WideString sequence = randomSequenceOf(*found);
    if (!sequence.isEmpty())
        setSequence(sequence);
    return true;
}

// Leaves a stain at the target or splashed behind it, as seen from the attacker. The attacker must
// be live only when atTarget is false.
void CombatFX::showBloodTrail(const CombatMessage& wound, bool atTarget)
{
    if (isDestroyed())
        return;
    type = TypeTrail;
    message = wound;
    setSeenAs(*this, wound.target);
    setAttached(wound.target);
    if (!showOwnSprite(WideString(bloodTrailSprite)))
        return;
    Entity& target = *message.target.get();
    halcyx::Random& rng = CombatWorld::rng();
    if (atTarget) {
        position = target.position;
    } else {
        const Vector3 away = (target.position - message.attacker.get()->position).normalized();
        const float u1 = rng.range(-0.5f, 0.5f);
        const float u2 = rng.range(-0.5f, 0.5f);
        // Two units beyond the target plus up to 0.75 either way in x and z. With the attacker at
        // z 0 and the target at z 10, the stain falls between z 11.25 and 12.75.
        const Vector3 candidate(target.position.x + 2.0f * away.x + 1.5f * u2, target.position.y + 2.0f * away.y,
                                target.position.z + 2.0f * away.z + 1.5f * u1);
        // Map searches work in quarter units: 2.5 world units become 10.
        const auto quarter = [](const Vector3& v) {
            return halcyx::Integer3(halcyx::toIntChecked(static_cast<double>(v.x) * 4.0),
                                    halcyx::toIntChecked(static_cast<double>(v.y) * 4.0),
                                    halcyx::toIntChecked(static_cast<double>(v.z) * 4.0));
        };
        const halcyx::Integer3 from = quarter(target.position);
        const halcyx::Integer3 to = quarter(candidate);
        halcyx::LineSearch search(from, to, this);
        target.stamp = search.searchId;
        search.boxMode = 0;
        search.segment.p0 = from;
        search.segment.p1 = to;
        search.anyKind = 1;
        search.includeTrellis = 1;
        search.includeEthereal = 1;
        if (EntityWorld* world = EntityWorld::current())
            world->entityMap().runSearch(search);
        // Anything found between target and stain puts it back at the target's position, so blood
        // does not appear beyond an obstacle.
        position = search.result != nullptr ? target.position : candidate;
    }
    updateMapPlacement();
    tints.layers[TintBase] = bloodTint(target.isCyborg() ? WideString("Robot") : target.itemType());
    const bool small = spriteSizeClass(target.itemType()) == WideString("small");
    const bool heavy = wound.damage >= 20;
    // Damage of 20 or more draws from lower frame numbers, and small targets from higher ones. A
    // small target with 25 damage draws between 2 and 4, a larger one between 0 and 3.
    const float low = small ? (heavy ? 2.0f : 4.0f) : (heavy ? 0.0f : 2.0f);
    const float high = small ? (heavy ? 4.0f : 6.0f) : (heavy ? 3.0f : 5.0f);
    sequenceFrame = static_cast<uint16_t>(halcyx::toIntChecked(rng.range(low, high), 0, 0xFFFE, 0));
    // The drawn number counts steps of the sequence, and the frame list maps it to a sprite frame.
    // A number past the list or a negative entry leaves the current frame alone.
    if (sequenceFrame < frameList().size() && frameList()[sequenceFrame] >= 0)
        animationFrame = static_cast<uint16_t>(frameList()[sequenceFrame]);
    // The random wait keeps trails from all changing at the same moment.
    nextEngineThink_ = combatWorldTime() + rng.range(10.0f, 20.0f);
    updateMapPlacement();
    updateFacing();
}

// Spreads a pool under a dead victim, whose handle must be live. A victim still alive ends the
// effect. No message is stored, so a pool made this way takes no weapon along when destroyed.
void CombatFX::showBloodPool(EntityHandle victim)
{
    if (isDestroyed())
        return;
    type = TypePool;
    setSeenAs(*this, victim);
    Entity& body = *victim.get();
    if (body.isAlive()) {
        destroy();
        return;
    }
    setAttached(victim);
    if (!showOwnSprite(WideString(bloodPoolSprite)))
        return;
    const WideString size = spriteSizeClass(body.itemType());
    // The frame at which growth stops: 3 for small bodies, 6 for normal ones. For other sizes 0
    // means no limit, and the sequence runs to its end.
    lastFrame = size == WideString("small") ? 3 : size == WideString("normal") ? 6 : 0;
    tints.layers[TintBase] = bloodTint(body.isCyborg() ? WideString("Robot") : body.itemType());
    orientation = body.orientation;
    position = body.position;
    updateMapPlacement();
}

void CombatFX::think()
{
    if (type == TypeTrail) {
        advanceSequence();
        // The step may have reached the end of the sequence and destroyed the trail, so the next
        // wait is set only if it still exists.
        if (!isDestroyed())
            nextEngineThink_ = combatWorldTime() + CombatWorld::rng().range(10.0f, 20.0f);
    } else if (type == TypePool) {
        // The limit is inclusive: with lastFrame 3 a pool at frame 3 still advances, and at frame
        // 4 it stops. BeforeFirstFrame is tested by itself so that a sequence not yet started is
        // always let through.
        if (lastFrame == 0 || sequenceFrame == BeforeFirstFrame || sequenceFrame <= lastFrame)
            advanceSequence();
        else
            nextEngineThink_ = 0.0f;
    }
}

// Lists the simple values only. The combat message has no property and goes through writeExtra and
// readExtra instead.
void CombatFX::describeProperties(EntityStream& stream)
{
    Entity::describeProperties(stream);
    stream.intProperty("Type", type, 0, 3, 0);
    stream.floatProperty("X", targetPoint.x, 0.0f, 2, 0);
    stream.floatProperty("Y", targetPoint.y, 0.0f, 2, 0);
    stream.floatProperty("Z", targetPoint.z, 0.0f, 2, 0);
    stream.intProperty("NumFlames", numFlames, 0, 3, 0);
    stream.intProperty("LastFrame", lastFrame, 0, 3, 0);
    markNotBlocking();
}

// Reads or writes the binary record. Both branches must keep the same order: version, Entity's
// record, type, target point, message, flames, last frame. A wrong version marks the stream failed
// before anything else is read.
void CombatFX::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (in.readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, combatRecordSource, combatRecordVersionLine,
                                  "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        Entity::stream(context);
        // Values are read into locals and taken over together, so a failure cannot leave a new
        // type beside an old message. Entity's part has been read by then and is not undone.
        const int32_t readType = in.readInt();
        Vector3 readPoint;
        readPoint.x = in.readFloat();
        readPoint.y = in.readFloat();
        readPoint.z = in.readFloat();
        CombatMessage readMessage;
        if (!readMessage.readBinary(in))
            in.addState(halcyx::Stream::Fail);
        const int32_t readFlames = in.readInt();
        const int32_t readLast = in.readInt();
        // A record cut short keeps the effect's values.
        if (!in.failed()) {
            type = readType;
            targetPoint = readPoint;
            message = readMessage;
            numFlames = readFlames;
            lastFrame = readLast;
        }
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeInt(type);
        out.writeFloat(targetPoint.x);
        out.writeFloat(targetPoint.y);
        out.writeFloat(targetPoint.z);
        message.writeBinary(out);
        out.writeInt(numFlames);
        out.writeInt(lastFrame);
    }
    markNotBlocking();
}

// Writes the message behind a tagged header, so that readExtra can tell whether the data that
// follows belongs to it.
void CombatFX::writeExtra(halcyx::BOStream& out)
{
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(ExtraTag);
    header.version = ExtraVersion;
    halcyx::writeTaggedHeader(header, out);
    message.writeBinary(out);
}

// A foreign tag returns without marking the stream failed, but its header has been consumed. A
// message that cannot be read does fail the stream, and the effect keeps the one it had.
void CombatFX::readExtra(halcyx::BIStream& in)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // The message is read only under its own tag, whatever the version.
    if (in.failed() || header.tag != halcyx::String(ExtraTag))
        return;
    CombatMessage readMessage;
    if (readMessage.readBinary(in))
        message = readMessage;
    else
        in.addState(halcyx::Stream::Fail);
}

const Entity::ClassType& CombatFX::getClassType()
{
    return ClassTypeCombatFX;
}

} // namespace kyv
