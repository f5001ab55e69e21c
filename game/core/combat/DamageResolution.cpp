/*
 * Carries an attack from its impact to the damage each struck entity takes. A weapon without a
 * blast radius works on the caller's message itself; a blast gives everyone in reach a copy, with
 * a factor from distance and a hit roll. In both cases the damage is worked out first, then the
 * side effects of the damage kind, and only then is the message handed to the entity, since each
 * step reads what the one before left in it. Critical rolls happen inside the damage step and
 * share one set of flags, which then decides armour and multiplier.
 */
#include "game/core/combat/DamageResolution.h"

#include <algorithm>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/AttackArea.h"
#include "game/core/combat/CombatWorld.h"
#include "game/core/combat/Criticals.h"
#include "game/core/combat/DifficultyFactor.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/Entity.h"
#include "game/search/BlockSearch.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

int32_t wholePart(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value));
}

// d100: one draw, 0..99.
int32_t percentile()
{
    // With 0..99 and the callers' test for a margin above 0, a chance of 10 succeeds on the rolls
    // 0 to 9, exactly ten of a hundred.
    return wholePart(CombatWorld::rng().range(0.0f, 100.0f));
}

bool hasPerk(const Attributes& attributes, const char* perk)
{
    return attributes.perks.valueByName(WideString(perk)) != 0;
}

// The attacker strikes from behind: the target looks along the direction from the attacker to it.
bool strikesFromBehind(Entity& attacker, Entity& target)
{
    const float angle = halfTurnAngle(target.orientation.row(2), target.position - attacker.position);
    return angle < 0.5f;
}

// The world's critical grace: set early in a single-player game.
bool criticalGrace()
{
    // Without a world there is no grace.
    World* world = CombatWorld::world();
    return world != nullptr && world->earlyDays != 0;
}

// The effect roll of a critical hit with a margin.
int32_t effectRoll(const Attributes& attacker, int32_t margin)
{
    halcyx::Random& rng = CombatWorld::rng();
    // Kept in a variable of its own so that the two draws have a fixed order; inside one
    // expression the language would leave it open.
    const float first = rng.range(1.0f, static_cast<float>(margin + 1));
    // A wide margin shifts the roll upwards: with a first draw of 21.5 and a second of 70 it is
    // 91, and betterCriticals makes that 109, clamped to 100. High rolls matter because those past
    // the end of a weight row give two effects.
    int32_t e = wholePart(first + rng.range(0.0f, 100.0f));
    if (hasPerk(attacker, "betterCriticals"))
        e = wholePart(static_cast<float>(e) * 1.2f);
    // Draws again between 1 and the roll so far, so the result can only stay or fall.
    if (attacker.otraits.value(OTraits::HeavyHanded) != 0)
        e = wholePart(rng.range(1.0f, static_cast<float>(e)));
    return std::clamp(e, 1, 100);
}

// A world point in quarter units, truncated toward zero.
Integer3 quarterPoint(const Vector3& point)
{
    // 2.6 becomes 10 and -0.3 becomes -1.
    auto q = [](float v) { return halcyx::toIntChecked(static_cast<double>(v) * 4.0); };
    return Integer3(q(point.x), q(point.y), q(point.z));
}

} // namespace

// Tells whether anything but the excluded entity stands between two points. The excluded one is
// the entity being aimed at, whose own body would otherwise block the line.
bool isSegmentBlocked(halcyx::MapManager& map, const Vector3& from, const Vector3& to, Entity& excluded)
{
    Integer3 p0 = quarterPoint(from);
    Integer3 p1 = quarterPoint(to);
    // The first end has the larger x (ties: larger z, then larger y).
    const bool swap = p1.x != p0.x ? p1.x > p0.x : p1.z != p0.z ? p1.z > p0.z : p1.y > p0.y;
    // Ordering the ends makes the query the same in both directions, so A to B and B to A get one
    // answer.
    if (swap)
        std::swap(p0, p1);
    const Integer3 low(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z));
    // One unit is added on each axis so that a segment that is flat along it still spans a box of
    // some size.
    const Integer3 high(std::max(p0.x, p1.x) + 1, std::max(p0.y, p1.y) + 1, std::max(p0.z, p1.z) + 1);
    BlockSearch search(low, high, &excluded);
    search.boxMode = 0;
    search.segment.p0 = p0;
    search.segment.p1 = p1;
    search.includeTrellis = 0;
    search.includeEthereal = 0;
    map.runSearch(search);
    return search.done != 0;
}

// Returns the message's hits if something was struck, else 0. In a blast the caller's message is
// left unchanged, and without a world a blast does nothing.
int32_t resolveImpact(CombatMessage& message, float factor)
{
    Entity& weapon = *message.weapon.get();
    const float radius = weapon.getBlastRadius();
    if (radius <= 0.0f) {
        if (message.hits < 1)
            return 0;
        applyAttackDamage(message, factor);
        applyDamageKinds(message);
        message.target.get()->takeDamage(message);
        return message.hits;
    }
    World* world = CombatWorld::world();
    if (world == nullptr)
        return 0;
    halcyx::MapManager& map = world->map();
    bool struck = false;
    const std::vector<EntityHandle> area =
        attackCandidates(*message.attacker.get(), weapon, message.impact, WideString("Radius"));
    for (EntityHandle handle : area) {
        Entity& entity = *handle.get();
        if (isSegmentBlocked(map, message.impact, eyePoint(entity), entity))
            continue;
        CombatMessage copy = message;
        copy.target = handle;
        const float distance = std::max((message.impact - entity.position).length(), 0.2f);
        // With a radius of 10, an entity 2 away gets about 1.0 and one 8 away the lower limit of
        // 0.75. Only very near the centre does it rise above 1.
        const float falloff = std::clamp(1.2f - distance / radius, 0.75f, 1.2f);
        const int32_t chance =
            hitChance(*message.attacker.get(), entity, message.impact, *message.weapon.get(), WideString()).chance;
        const int32_t margin = chance - percentile();
        // Missing by more than 50 leaves no damage, yet the entity is still told of the hit with
        // one round of 0. Such an entity does not count as struck.
        if (margin < -50) {
            copy.hits = 1;
            copy.damage = 0;
        } else {
            // A near miss does partial damage: chance 30 against a roll of 60 is a margin of -30,
            // so 0.45 of the falloff. At -50 it is 0.25.
            const float f = margin < 0 ? static_cast<float>(margin + 75) * 0.01f * falloff : falloff;
            applyAttackDamage(copy, f * factor);
            struck = true;
        }
        // Halved before the damage kinds are applied, so radiation, poison and stun shrink with
        // it.
        if (hasPerk(*entity.getAttributes(), "hitTheDeck"))
            copy.damage = wholePart(static_cast<float>(copy.damage) * 0.5f);
        applyDamageKinds(copy);
        entity.takeDamage(copy);
    }
    return struck ? message.hits : 0;
}

// Adds to the damage already in the message instead of replacing it, and the percentage steps at
// the end work on that whole total. The message needs attacker, target, weapon and hits set.
void applyAttackDamage(CombatMessage& message, float factor)
{
    // The weakest blast, 0.25 x 0.75 = 0.1875, is raised to 0.2 here.
    factor = std::clamp(factor, 0.2f, 2.5f);
    Entity& attacker = *message.attacker.get();
    Entity& target = *message.target.get();
    Entity& weapon = *message.weapon.get();
    const WideString type = weapon.getDamageType();
    const WideString variant = weapon.getAmmoVariant();
    const int32_t low = wholePart(static_cast<float>(weapon.getMinDamage(message.attacker)) * factor);
    const int32_t high = wholePart(static_cast<float>(weapon.getMaxDamage(message.attacker)) * factor);
    float damageMult = Tables::ammoVariantDamageFactor(variant);
    const float armourMult = Tables::ammoVariantArmourFactor(variant);

    float coverFactor = 1.0f;
    if (weapon.getBlastRadius() == 0.0f && target.isAlive() && (message.impact - target.position).length() >= 3.0f)
        coverFactor = 1.0f - static_cast<float>(coverBetween(target, message.impact)) * 0.01f;

    // Both rolls have to come before the armour values are chosen, as their flags can cancel them.
    // A melee weapon goes through both, so effects of the two can combine.
    rollCriticalHit(message);
    rollMeleeCritical(message);

    uint16_t& critical = message.effects.criticalHit;
    // Point blank against a low target the armour is bypassed. The attack distance of a target that is not alive
    // needs a reference point none is given for, so a corpse never gets the bypass this way.
    if ((target.isProne() || target.isCrouching()) && (critical & CombatMessage::HitBypassArmour) == 0 &&
        target.isAlive() && rangeFactor(attacker, target, Vector3()) < 2.0f)
        critical = static_cast<uint16_t>(critical | CombatMessage::HitBypassArmour);

    const Attributes& defence = *target.getAttributes();
    int32_t thresh = defence.derived.valueByName(type + WideString("Thresh"));
    int32_t resist = defence.derived.valueByName(type + WideString("Resist"));
    if (critical != 0) {
        if ((critical & CombatMessage::HitBypassArmour) != 0) {
            thresh = 0;
            resist = 0;
        }
        // Multiplies the ammunition's factor and so acts before the threshold is taken off, not on
        // the finished damage.
        damageMult *= static_cast<float>(criticalDamageMultiplier(critical, message.target));
    }

    halcyx::Random& rng = CombatWorld::rng();
    for (int32_t round = 0; round < message.hits; ++round) {
        // Every round makes its own draw, also when armour then stops it, so the number of draws
        // equals the hits. A roll of 20 with threshold 4, resistance 30, cover factor 0.75 and the
        // other factors 1 gives 16, then 11, then 8.
        const int32_t roll = wholePart(rng.range(static_cast<float>(low), static_cast<float>(high)));
        int32_t v = wholePart(static_cast<float>(roll) * damageMult);
        v = wholePart(static_cast<float>(v) - static_cast<float>(thresh) * armourMult);
        // A round weaker than the threshold is dropped, so that it cannot reduce the damage of the
        // others.
        if (v < 0)
            continue;
        v = wholePart(static_cast<float>(v) - static_cast<float>(v) * static_cast<float>(resist) * armourMult * 0.01f);
        v = wholePart(static_cast<float>(v) * coverFactor);
        if (v > 0)
            message.damage += v;
    }

    const Attributes& own = *attacker.getAttributes();
    const bool organic = target.isOrganic();
    if (type == WideString("electrical"))
        message.damage = wholePart(static_cast<float>(message.damage) * (organic ? 0.5f : 1.5f));
    // Added after the electrical halving but before the percentages: 40 electrical damage to an
    // organic target is 20, then 25, and with a bonus of 10 percent 27.
    if (organic && hasPerk(own, "livingAnatomy"))
        message.damage += 5;
    message.damage = wholePart((1.0f + static_cast<float>(own.derived.value(Derived::BonusDamage)) * 0.01f) *
                               static_cast<float>(message.damage));
    if (weapon.isUnarmedWeapon()) {
        const float rank = static_cast<float>(own.perks.valueByName(WideString("bonusHtHAttacks")));
        message.damage = wholePart((1.0f + 0.15f * rank) * static_cast<float>(message.damage));
        if (attacker.isSneaking() && hasPerk(own, "silentDeath") && strikesFromBehind(attacker, target))
            message.damage *= 2;
    }
    message.damage = wholePart(difficultyDamageFactor(attacker, target) * static_cast<float>(message.damage));
}

// Needs a critical chance above the percentile roll; the amount by which it is passed then
// strengthens the effect roll. Only the flags in the message change.
void rollCriticalHit(CombatMessage& message)
{
    Entity& attacker = *message.attacker.get();
    Entity& target = *message.target.get();
    const WeaponMode& mode = *message.weapon.get()->getWeaponMode();
    const Attributes& own = *attacker.getAttributes();
    const int32_t chance =
        criticalChance(message.attacker, message.weapon, message.target, mode.criticalChance,
                       own.skills.valueByName(mode.weaponSkill), Tables::bodyLocationName(message.location));
    int32_t margin = chance - percentile();
    if (margin <= 0) {
        halcyx::Random& rng = CombatWorld::rng();
        // A failed roll with a Hand2Hand weapon turns into a critical hit without any further
        // test, with a drawn margin of at least 1. The sniper perk below needs a luck roll for the
        // same.
        if (hasPerk(own, "slayer") && mode.rangeClass == WideString("Hand2Hand"))
            margin = wholePart(rng.range(1.0f, 100.0f));
        if (hasPerk(own, "sniper") &&
            (mode.rangeClass == WideString("Long") || mode.rangeClass == WideString("Scoped")) &&
            attacker.rollStat(WideString("luck"), 0))
            margin = wholePart(rng.range(1.0f, 100.0f));
    }
    if (margin <= 0)
        return;
    // Grace drops critical hits on targets that are not AI controlled. It is tested after the
    // percentile draw but before those of the effect roll.
    if (criticalGrace() && !target.isAIControlled())
        return;
    rollCriticalHitEffects(message.effects.criticalHit, message.location, effectRoll(own, margin));
}

// A second, separate critical roll for close combat, with its own chance and weight tables. It
// returns without a draw for longer ranges, other weapons, gun turrets and targets that are not
// actors.
void rollMeleeCritical(CombatMessage& message)
{
    Entity& attacker = *message.attacker.get();
    Entity& target = *message.target.get();
    Entity& weapon = *message.weapon.get();
    const bool unarmed = weapon.isUnarmedWeapon();
    if (weapon.getRange(message.attacker) > 5.0f || !(unarmed || weapon.isMeleeWeapon()) || !target.isActor() ||
        target.isGunTurret())
        return;
    const WeaponMode& mode = *weapon.getWeaponMode();
    const Attributes& own = *attacker.getAttributes();
    const Attributes& other = *target.getAttributes();
    int32_t c = target.isProne() ? 15 : 5;
    if (target.isFallen())
        c += 20;
    if (strikesFromBehind(attacker, target))
        c += 10;
    const int32_t knowledge = own.skills.value(target.isOrganic() ? Skills::Doctor : Skills::Science);
    c += std::max(0, (knowledge - 30) / 15);
    c += own.derived.value(Derived::CriticalChance);
    if (own.otraits.value(OTraits::Jinxed) != 0 || other.otraits.value(OTraits::Jinxed) != 0)
        c += 20;
    c = wholePart(static_cast<float>(c) + static_cast<float>(own.stats.value(Stats::Strength)) * 1.5f);
    c -= other.derived.value(Derived::ArmorClass);
    if (attacker.isSneaking())
        c += 30;
    c += Tables::bodyLocationCriticalBonus(Tables::bodyLocationName(message.location)) + mode.criticalChance;
    // The target defends with the better of its two close-combat skills, but never with less than
    // 30.
    const int32_t defence =
        std::max({other.skills.value(Skills::Unarmed), other.skills.value(Skills::MeleeWeapons), 30});
    // A third of the skill lead counts: skill 100 against a defence of 50 raises a chance of 20 to
    // 36. A target with the better skill lowers it instead.
    c = wholePart(static_cast<float>(c) +
                  static_cast<float>(own.skills.valueByName(mode.weaponSkill) - defence) * 0.33333334f);
    if (unarmed && hasPerk(own, "slayer"))
        c += 50;
    // A negative chance leaves before the percentile draw; a chance of 0 still draws and then
    // fails.
    if (c < 0)
        return;
    if (unarmed)
        c = wholePart(static_cast<float>(c) * 1.2f);
    const int32_t margin = c - percentile();
    if (margin <= 0)
        return;
    // Here grace looks at the attacker: AI-controlled ones land no melee criticals while it lasts.
    if (criticalGrace() && attacker.isAIControlled())
        return;
    rollMeleeCriticalEffects(message.effects.criticalHit, message.location, effectRoll(own, margin), unarmed);
}

// Expects the final damage in the message, as radiation, poison and stun take their strength from
// it. It has to run before the entity takes the damage, so that the flags set here travel along.
void applyDamageKinds(CombatMessage& message)
{
    Entity& target = *message.target.get();
    Entity& weapon = *message.weapon.get();
    const WideString kind = weapon.getDamageKind();
    if (!target.isAlive() || kind.isEmpty() || kind == WideString("normal"))
        return;
    if (kind == WideString("radiation"))
        target.addRadiation(static_cast<float>(message.damage));
    const bool talon = hasPerk(*message.attacker.get()->getAttributes(), "talonOfFear") && weapon.isUnarmedWeapon();
    if (kind == WideString("poison") || talon)
        target.addPoison(static_cast<float>(message.damage));
    if (kind == WideString("knockover")) {
        const float scaled = target.scaleKnockDownChance(weapon.getWeaponMode()->knockOverMultiplier);
        const int32_t chance = wholePart(scaled * 100.0f);
        // A scaled chance of 0.25 becomes 25 and succeeds on the rolls 0 to 24. The flag is added
        // to those the critical rolls left.
        if (chance - percentile() > 0)
            message.effects.criticalHit =
                static_cast<uint16_t>(message.effects.criticalHit | CombatMessage::HitKnockOver);
    }
    if (kind == WideString("stun")) {
        // The damage doubles as the argument for the stun, and the flag is set without a roll.
        target.stunFor(message.damage);
        message.effects.criticalHit = static_cast<uint16_t>(message.effects.criticalHit | CombatMessage::HitStunned);
    }
}

} // namespace kyv
