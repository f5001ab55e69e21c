// What hurts a vehicle and what mends it: damage and its death, the vehicle
// as a weapon when it runs into something, repair with the repair skill,
// and the sounds it plays.
#include <algorithm>

#include "game/core/CharacterSprite.h"
#include "game/core/GameData.h"
#include "game/core/SkillRoll.h"
#include "game/core/combat/AttackExecution.h"
#include "game/core/combat/Criticals.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/FixtureSound.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::WideString;

namespace {

int32_t damageTrunc(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value));
}

// A null key leaves r.key as the constructor made it, so a caller can choose the text later, as
// applySkill does after its roll.
Reason damageReply(int32_t flags, EntityHandle self, const char* key)
{
    Reason r(flags);
    r.thing = self;
    if (key != nullptr)
        r.key = WideString(key);
    return r;
}

// A dead handle or a unit without attributes yields one shared default set, so callers can keep
// the reference without a null test. The set is static, so the reference stays good after the call
// returns.
const Attributes& damageAttributesOf(EntityHandle unit)
{
    static const Attributes none;
    const Attributes* a = unit.isValid() ? unit.get()->getAttributes() : nullptr;
    return a != nullptr ? *a : none;
}

// The tool rule of skill use: a tool the user holds; for the tool path, one that applies the skill.
bool damageHeldBy(EntityHandle tool, EntityHandle user)
{
    // Carried, or in one of the equipment places (the actor's equipped-item test).
    return tool.isValid() && user.isValid() && (user.get()->holdsItem(tool) || user.get()->actorReserved92(tool));
}

// Rolls come from the current world's generator. The static spare serves only when there is no
// world, and keeps its state from call to call.
halcyx::Random& damageRandom()
{
    if (World::current != nullptr)
        return World::current->rng();
    static halcyx::Random spare;
    return spare;
}

} // namespace

// ---- Damage

void Vehicle::takeDamage(CombatMessage& m)
{
    // A dead vehicle takes no further hits, so the death action, the ejected crew and the credited
    // kill below follow one fatal hit only.
    if (!isAlive())
        return;
    filterCriticalEffects(m.effects, handle(), m.location);
    // A hit on location 2 goes to the driver if there is one: the message is readdressed with
    // location 0 and the vehicle loses no hit points. The handle is tested again afterwards
    // because the damage may have removed the driver. Without a driver the hit falls through to
    // the vehicle itself.
    if (m.location == 2 && driver.isValid()) {
        m.location = 0;
        m.target = driver;
        driver.get()->takeDamage(m);
        if (driver.isValid() && !driver.get()->isAlive())
            ejectDeadDriver();
        return;
    }
    // Stored before the Death action is set, because deathKind reads the weapon of this message to
    // choose between the two kinds of death.
    lastDamage = m;
    // The state before the hit is kept so that Broken is set only by the hit that causes it. If
    // one hit meets both this test and the death test, Death is set second and is the action that
    // remains.
    const bool wasBroken = isBroken();
    status.hitPoints -= m.damage;
    if (isBroken() && !wasBroken) {
        halcyx::soundManager.stopSound(engineKey());
        setAction(WideString("Broken"), false);
    }
    if (!isAlive()) {
        halcyx::soundManager.stopSound(engineKey());
        setAction(WideString("Death"), false);
        // Exactly one of 0x04 and 0x08 is set after this, and 0x10 is left as it was. Flags of
        // 0x10 become 0x18, and flags of 0 become 0x04.
        if ((drawingFlags & (0x08 | 0x10)) != 0)
            drawingFlags = static_cast<uint8_t>((drawingFlags | 0x08) & ~0x04);
        else
            drawingFlags = static_cast<uint8_t>((drawingFlags | 0x04) & ~0x08);
        ejectAllCrew();
    }
    m.post();
    // Tested after the post, when the death is already settled. An attacker with a negative player
    // index, or one whose player is not found, earns no credit.
    if (!isAlive() && World::current != nullptr && m.attacker.isValid()) {
        const int32_t index = m.attacker.get()->playerIndex();
        Player* player = index >= 0 ? World::current->playerAt(index) : nullptr;
        if (player != nullptr) {
            player->creditKill(handle());
            player->killPositions.push_back(position);
        }
    }
}

// Kills without a combat message, so lastDamage keeps the previous hit and deathKind judges by
// that one.
void Vehicle::killOutright(const WideString& /*deathType*/)
{
    if (!isAlive())
        return;
    status.hitPoints = 0;
    setAction(WideString("Death"), false);
}

// The vehicle is its own attacker when endDrive makes it pay for a crash; runOver names the driver
// instead. Against itself a better driving factor lowers the damage: a factor of 1 gives 2, a
// factor of 0 gives 4. Against others it raises the damage: a factor of 1 gives 5, or 10 when
// running.
int32_t Vehicle::getMinDamage(EntityHandle attacker)
{
    const float f = drivingFactor();
    if (attacker == handle())
        return damageTrunc(std::clamp(2.0f - f, 0.5f, 2.0f) * 2.0f);
    return run ? damageTrunc(f * 10.0f) : damageTrunc(f * 5.0f);
}

int32_t Vehicle::getMaxDamage(EntityHandle attacker)
{
    const float f = drivingFactor();
    // The value is made whole before it is multiplied, so this part moves in steps of five: a
    // driving factor of 1 gives 5 and a factor of 0 gives 10.
    if (attacker == handle()) {
        // Never below the least damage: a pilot skill above 100 would turn the range round.
        return std::max(damageTrunc(std::clamp(2.0f - f, 0.5f, 2.0f)) * 5, getMinDamage(attacker));
    }
    return run ? damageTrunc(f * 20.0f) : damageTrunc(f * 10.0f);
}

// Without a valid weapon in lastDamage the answer is Explode. The Death branch of SoundCue picks
// its two sounds by this result.
WideString Vehicle::deathKind()
{
    if (lastDamage.weapon.isValid() &&
        lastDamage.weapon.get()->getBaseDamageType().compare(WideString("electrical")) == 0)
        return WideString("Electrify");
    return WideString("Explode");
}

void Vehicle::endDrive()
{
    destReached = true;
    // In the vehicle's own frame z is the forward axis, so a reversing vehicle has a negative
    // speed here and passes neither test below. The caller must not have stopped the vehicle yet,
    // since stopMoving clears the velocity.
    const float s = toFrame(velocity).z;
    // Only a running vehicle that is faster than the ordinary top speed hurts itself. It is
    // attacker, target and weapon at once, which selects the self-damage branch of getMinDamage
    // and getMaxDamage.
    if (run && s > maxSpeed) {
        CombatMessage m;
        m.attacker = handle();
        m.target = handle();
        m.weapon = handle();
        m.hits = 1;
        m.origin = position;
        m.impact = position;
        fireWeapon(m, WideString("vehicle"));
        takeDamage(m);
    }
    if (s > 0.25f * maxSpeed)
        playSound(SoundCrash);
}

// Keeps the material for the file name of the crash sound. overlapsObject calls this on each
// overlap, so the last object met decides the sound.
void Vehicle::recordHitMaterial(halcyx::MapObjectCore& object)
{
    if (object.isPlacedTile()) {
        const halcyx::Tile* tile = nullptr;
        if (EntityWorld* world = EntityWorld::current()) {
            halcyx::MapManager& map = world->entityMap();
            map.loadTile(object.tileIndex);
            tile = map.tile(object.tileIndex);
        }
        const int32_t material = tile != nullptr ? tile->material : -1;
        // Materials 2 and 3 have their own sounds. For the rest the height decides: a box of
        // exactly 12 cells, which is 3 units, counts as a wall and any other height as junk. A
        // tile that could not be found has material -1 and is judged by height too.
        if (material == 2)
            hitMaterial = WideString("Metal");
        else if (material == 3)
            hitMaterial = WideString("Wood");
        else
            hitMaterial = WideString(object.box.maximum.y - object.box.minimum.y == 12 ? "Wall" : "Junk");
        return;
    }
    Entity& entity = entityOfMapObject(object);
    const Attributes* a = entity.getAttributes();
    // An entity without attributes counts as race 0. Robots and everything that is not an actor
    // sound like metal.
    const int32_t race = a != nullptr ? a->traits.values[Traits::Race] : 0;
    if (entity.isActor() && !isRobotRace(race))
        hitMaterial = WideString(isCritterRace(race) ? "Critter" : "Human");
    else
        hitMaterial = WideString("Metal");
}

// ---- Repair

int32_t Vehicle::addStatusAmount(int32_t lo, int32_t hi, const WideString& name)
{
    // The draw is clamped again once it is whole, then raised by one, so limits of 70 and 122 give
    // 71 to 123. The return value is the amount rolled; the status may gain less, because
    // clampToLimits cuts it at the maximum.
    const float x = damageRandom().clampedNormal(static_cast<float>(lo), static_cast<float>(hi), 4.0f);
    const int32_t amount = std::clamp(damageTrunc(x), lo, hi) + 1;
    status.addByName(name, amount);
    status.clampToLimits(vehicleAttributes);
    return amount;
}

bool Vehicle::getApplicableSkill(WideString& skill)
{
    return skill.compare(WideString("repair")) == 0 && status.hitPoints < maxHitPoints() && isAlive();
}

UseResult Vehicle::applySkill(const WideString& skill, EntityHandle user, EntityHandle tool)
{
    const EntityHandle self = handle();
    if (skill.compare(WideString("repair")) != 0)
        return damageReply(Reason::DoesNothing, self, nullptr);
    // A vehicle with full hit points is still accepted while it waits for a part, since fitting
    // the part is a repair of its own.
    if (status.hitPoints >= maxHitPoints() && !requiresRepairObject)
        return damageReply(0x01, self, "repairDoesntNeed");
    const Attributes& a = damageAttributesOf(user);
    const int32_t r = a.skills.value(Skills::Repair);
    const int32_t k = a.derived.values[Derived::CriticalChance];
    // Fitting the part needs a held tool with the same tag name as the required object. The part
    // is used up only on success, and no hit points are restored. If the required object no longer
    // exists, the ordinary repair below applies.
    if (requiresRepairObject && requiredRepairObject.isValid()) {
        if (!damageHeldBy(tool, user) || tool.get()->tagName().compare(requiredRepairObject.get()->tagName()) != 0)
            return damageReply(0x01, self, "repairRequiresItem");
        const int32_t d = requiredRepairObject.get()->getRepairDifficulty();
        if (!rollSkill(damageRandom(), a, r - d, k).succeeded())
            return damageReply(0x01, self, "repairFail");
        tool.get()->destroy();
        requiresRepairObject = false;
        Reason done = damageReply(0, self, "repaired");
        // The margin of skill over difficulty is the reward: skill 80 against difficulty 30 gives
        // 50, while a margin of 5 is raised to 15.
        done.experience = std::clamp(r - d, 15, 150);
        return done;
    }
    // Anything but a repair tool held by the user spends nothing.
    if (!damageHeldBy(tool, user) || !tool.get()->appliesSkill(skill))
        return damageReply(0x01, self, "repairRequiresItem");
    // The result is held back until the tool has been used, so a failed attempt spends the tool
    // just as a successful one does.
    const bool success = rollSkill(damageRandom(), a, r, k).succeeded();
    Reason used = tool.get()->applySkill(WideString(), user, self);
    used.user = user;
    used.post(user);
    // Using the tool may already have destroyed it, so the handle is tested before the remaining
    // count is read.
    if (tool.isValid() && tool.get()->getLoadedAmmoCount() <= 0)
        tool.get()->destroy();
    Reason out = damageReply(0, self, nullptr);
    if (success) {
        // About a third of the skill scales the range, in whole numbers that round down. Skill 100
        // gives a share of 35 and limits of 70 and 122; skill 50 gives 17 and limits of 34 and 59.
        const int32_t share = r * 35 / 100;
        const int32_t amount = addStatusAmount(200 * share / 100, 350 * share / 100, WideString("hitPoints"));
        // Tested after the points were added. Only a repair that leaves the vehicle short of its
        // maximum reports an amount and sets experience here.
        if (status.hitPoints < maxHitPoints()) {
            out.experience = std::clamp(amount, 15, 150);
            out.key = WideString("repair");
            out.amount = amount;
        } else {
            out.key = WideString("repairFull");
        }
    } else {
        out = damageReply(0x01, self, "repairFail");
    }
    onSequenceEnd();
    return out;
}

// ---- Sounds

int32_t Vehicle::engineKey() const
{
    // One key per vehicle lets a later call stop or release its engine sound by number. The gear,
    // skid and crash sounds use key 0 instead.
    return static_cast<int32_t>(handle().index());
}

// Index 5 gives -65541.
int32_t Vehicle::surfaceKey() const
{
    // Past the keys other owners use for their second sounds (-1, -2): the negated index would meet them.
    return -(65536 + static_cast<int32_t>(handle().index()));
}

WideString Vehicle::soundBase()
{
    const int32_t race = vehicleAttributes.traits.values[Traits::Race];
    if (race > 0) {
        const WideString word = gameData.getSoundType(race);
        // A word that would leave the sound folder names no file of ours.
        if (FixtureSound::isPlainName(word))
            return word;
    }
    return WideString("VehAPC");
}

// An unknown event gives an empty name. SoundCue has no case here because playSound builds its
// file names itself.
WideString Vehicle::soundFile(int32_t event)
{
    const WideString base = soundBase();
    auto file = [](const WideString& stem) { return WideString("sound/game/") + stem + WideString(".wav"); };
    switch (event) {
    case SoundEngineOn:
        return file(base + WideString("_On"));
    case SoundEngineOff:
        return file(base + WideString("_Off"));
    case SoundIdle:
        return file(base + WideString("_Idle"));
    case SoundGearIn:
        return file(base + WideString(reverse ? "_Revup" : "_ShiftIn"));
    case SoundGearOut:
        return file(base + WideString(reverse ? "_Revdown" : "_ShiftOut"));
    case SoundMove:
        return file(base + WideString(reverse ? "_Reverse" : "_Move"));
    case SoundSkid:
        return file(base + WideString("_TireSkid"));
    case SoundCrash:
        // Depends on the last recordHitMaterial: Metal gives sound/game/VehHitMetal1.wav.
        return file(WideString("VehHit") + hitMaterial + WideString("1"));
    case SoundSurface: {
        // A vehicle without an item type is taken to run on treads, like a tank. On surface 4 it
        // plays VehTreadLp_Snow, where other types play VehTireLp_Snow.
        const bool treads = itemType_.isEmpty() || itemType_.compare(WideString("Tank")) == 0;
        const char* surface = surfaceType == 2     ? "Metal"
            : surfaceType == 3                     ? "Wood"
            : surfaceType == 4 || surfaceType == 5 ? "Snow"
                                                   : "Gravel";
        return file(WideString(treads ? "VehTreadLp_" : "VehTireLp_") + WideString(surface));
    }
    default:
        return WideString();
    }
}

void Vehicle::emitSound(int32_t key, const WideString& name, bool loop, int32_t channel)
{
    halcyx::soundManager.playSound3D(key, name, position.x, position.y, position.z, 0.0f, 0.0f, 0.0f, 7.0f, 50.0f, loop,
                                     channel);
}

void Vehicle::playSound(int32_t event)
{
    const int32_t engine = engineKey();
    switch (event) {
    case SoundEngineOn:
        emitSound(engine, soundFile(event), false, 7);
        return;
    case SoundEngineOff:
        // The surface sound is a loop under a key of its own, so playing the engine-off sound
        // under the engine key would not end it.
        halcyx::soundManager.releaseSound(surfaceKey());
        emitSound(engine, soundFile(event), false, 7);
        return;
    case SoundIdle:
    case SoundMove:
        emitSound(engine, soundFile(event), true, 7);
        return;
    case SoundGearIn:
    case SoundGearOut:
        // The engine sound is stopped by its key, while the gear sound goes out under key 0 and so
        // does not take the engine's place.
        halcyx::soundManager.stopSound(engine);
        emitSound(0, soundFile(event), false, 6);
        return;
    case SoundSkid:
        emitSound(0, soundFile(event), false, 7);
        return;
    case SoundCrash:
        emitSound(0, soundFile(event), false, 4);
        return;
    case SoundSurface:
        emitSound(surfaceKey(), soundFile(event), true, 7);
        return;
    // Speaks only for the Death and Broken actions. Both running sounds are released first. Broken
    // plays one sound; Death plays two, a base sound and a second one for the explosion or the
    // electric death.
    case SoundCue: {
        const bool dead = currentAction.compare(WideString("Death")) == 0;
        if (!dead && currentAction.compare(WideString("Broken")) != 0)
            return;
        halcyx::soundManager.releaseSound(engine);
        halcyx::soundManager.releaseSound(surfaceKey());
        const WideString base = WideString("sound/game/") + soundBase();
        if (!dead) {
            emitSound(engine, base + WideString("_Death1.wav"), false, 4);
            return;
        }
        const bool explode = deathKind().compare(WideString("Explode")) == 0;
        emitSound(engine, base + WideString(explode ? "_Death3.wav" : "_Death1.wav"), false, 4);
        emitSound(engine, WideString(explode ? "sound/game/OvrLyRBTExplode.wav" : "sound/game/OvrLyRBTElectrify.wav"),
                  false, 4);
        return;
    }
    default:
        return;
    }
}

} // namespace kyv
