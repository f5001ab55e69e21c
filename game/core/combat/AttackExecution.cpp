/*
 * Carries out one attack, from the message that describes it to the rounds that strike. fireWeapon
 * is the main entry: it tidies the message, rolls for a critical failure and hands over to one
 * fire function by shape. Those functions take message.hits as the number of rounds to fire, and
 * all but fireProjectile leave their outcome in the same field. Spray and burst share their rounds
 * out over the candidates, while cone and radial roll all rounds against each candidate they use.
 * The dice come from the shared CombatWorld generator, so the order of the draws is part of the
 * behaviour.
 */
#include "game/core/combat/AttackExecution.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/AttackArea.h"
#include "game/core/combat/Bystander.h"
#include "game/core/combat/CombatWorld.h"
#include "game/core/combat/DamageResolution.h"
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

// Null until setProjectileLaunch is called; fireProjectile then still makes its draws but launches
// nothing.
ProjectileLaunch projectileLaunch = nullptr;

int32_t shotWhole(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value));
}

// d100: one draw, 0..99.
int32_t rollPercent()
{
    return shotWhole(CombatWorld::rng().range(0.0f, 100.0f));
}

// How many of `rounds` d100 draws fall below the chance (chance - roll > 0).
int32_t countHits(int32_t chance, int32_t rounds)
{
    int32_t hits = 0;
    // One draw per round, even when the chance is 0 or less and no round can hit. With a chance of
    // 30 the rolls 0 to 29 hit.
    for (int32_t round = 0; round < rounds; ++round)
        if (chance - rollPercent() > 0)
            ++hits;
    return hits;
}

bool shotHasTrait(const Attributes& attributes, int32_t trait)
{
    return attributes.otraits.value(trait) != 0;
}

// The chance of a critical failure, 0..25.
int32_t criticalFailureChance(Entity& attacker, Entity& target)
{
    const Attributes& own = *attacker.getAttributes();
    const Attributes& other = *target.getAttributes();
    // Luck 5 gives 6 - 2.5 = 3.5, cut to 3; Luck 10 gives 1; Luck 1 gives 5, held to 4.
    int32_t c = std::clamp(shotWhole(6.0f - static_cast<float>(own.stats.value(Stats::Luck)) * 0.5f), 1, 4);
    // A trait on either side is enough for Jinxed, while FearTheReaper counts for the attacker
    // alone. A chance of 3 becomes 6, and 1 is raised to 5.
    if (shotHasTrait(own, OTraits::Jinxed) || shotHasTrait(other, OTraits::Jinxed) ||
        shotHasTrait(own, OTraits::FearTheReaper))
        c = std::clamp(2 * c, 5, 25);
    // Comes last so that it overrides the traits above: a chance of 0 can never exceed a roll.
    if (shotHasTrait(own, OTraits::RobotHumanoid) && !shotHasTrait(own, OTraits::BetaSoftware))
        c = 0;
    return c;
}

// One critical-failure effect roll with the bound; the result 1..100 bounds the next.
int32_t failureEffectRoll(int32_t bound)
{
    halcyx::Random& rng = CombatWorld::rng();
    // With a bound of 3 the sum runs from 1 to about 104, which is why the caller clamps it before
    // using it as the next bound.
    const float first = rng.range(1.0f, static_cast<float>(bound + 1));
    return shotWhole(first + rng.range(0.0f, 100.0f));
}

// True when a solid object crosses the segment between the two points (the excluded entity aside).
bool segmentIsBlocked(const Vector3& from, const Vector3& to, Entity& excluded)
{
    World* world = CombatWorld::world();
    return world != nullptr && isSegmentBlocked(world->map(), from, to, excluded);
}

// The per-entity copy of a candidate: its rounds, the candidate as target and its position as impact.
CombatMessage copyFor(const CombatMessage& message, Entity& candidate, int32_t hits)
{
    // Works on a copy, so what happens to one candidate does not alter the message the next one
    // starts from.
    CombatMessage copy = message;
    copy.hits = hits;
    copy.target = candidate.handle();
    copy.impact = candidate.position;
    return copy;
}

// The spray and the burst: rounds shared out over the candidates by their chances. A burst judges the target
// by the chance to hit and everyone else by the bystander chance, caps the chances at 70 and fires even when
// nobody has a chance.
void fireShared(CombatMessage& message, bool burst)
{
    Entity& attacker = *message.attacker.get();
    Entity& weapon = *message.weapon.get();
    if (!attacker.isAlive() || !weapon.isWeapon())
        return;
    const std::vector<EntityHandle> candidates =
        attackCandidates(attacker, weapon, message.impact, WideString(burst ? "Burst" : "Spray"));
    Entity& target = *message.target.get();
    // Taken once, before any damage. When the target is already dead, a burst judges everyone but
    // the attacker by the plain chance to hit.
    const bool targetAlive = target.isAlive();
    // The chances are pure queries: one per candidate serves both passes.
    std::vector<AttackCheck> checks(candidates.size());
    const int32_t skill = attacker.getAttributes()->skills.valueByName(weapon.getWeaponMode()->weaponSkill);
    // Starts the total with the skill the attacker lacks. That part belongs to no candidate, so a
    // poor shot loses rounds to it: skill 60 puts 40 in the pot.
    int32_t total = skill >= 100 ? 0 : 100 - skill;
    for (size_t i = 0; i < candidates.size(); ++i) {
        EntityHandle handle = candidates[i];
        Entity& candidate = *handle.get();
        if (!candidate.isAlive())
            continue;
        if (!burst)
            checks[i] = shapeHitChance(attacker, message.impact, candidate, weapon);
        else if (&candidate == &attacker)
            checks[i] = AttackCheck();
        else if (!targetAlive || &candidate == &target)
            checks[i] = hitChance(attacker, candidate, message.impact, weapon, WideString());
        else
            checks[i] = bystanderHitChance(attacker, message.impact, candidate, weapon);
        if (burst && checks[i].failureFlags != 0)
            continue;
        if (checks[i].chance > 0)
            total += checks[i].chance;
    }
    // Reached with 0 only when the skill is at least 100 and no chance was added.
    if (total <= 0 && !burst) {
        message.hits = 0;
        return;
    }
    // Keeps a lone weak candidate from drawing all the rounds: a chance of 40 takes 40 in 100 of
    // them, not 40 in 40.
    total = std::max(total, 100);

    bool struck = false;
    int32_t left = message.hits;
    for (size_t i = 0; i < candidates.size() && left > 0; ++i) {
        EntityHandle handle = candidates[i];
        Entity& candidate = *handle.get();
        if (!candidate.isAlive() || checks[i].failureFlags != 0 || checks[i].chance <= 0)
            continue;
        if (burst && &candidate == &attacker)
            continue;
        const int32_t chance = burst ? std::min<int32_t>(checks[i].chance, 70) : checks[i].chance;
        // The share is rounded to the nearest whole. Ten rounds at skill 80 with chances 60 and 30
        // make a total of 110: the shares are 5 (5.45) and 3 (2.73), and the two rounds left over
        // strike nobody.
        const int32_t share = shotWhole(static_cast<float>(chance * message.hits) / static_cast<float>(total) + 0.5f);
        // A candidate with a chance gets at least one round, but never more than are left. As the
        // nearest come first, the farthest go without when rounds run out.
        const int32_t n = std::max(std::min(share, left), 1);
        left -= n;
        CombatMessage copy = copyFor(message, candidate, countHits(chance, n));
        // A candidate whose rounds all miss, or whose impact resolves to 0, is still told of the
        // attack.
        if (copy.hits > 0 && resolveImpact(copy, 1.0f) != 0)
            struck = true;
        else
            candidate.noticeAttack(message);
    }
    // After a strike, hits keeps the number fired rather than the number that struck.
    if (!struck)
        message.hits = 0;
}

// The cone and the radial blast: every round against every candidate used, damage falling with distance.
void fireAround(CombatMessage& message, bool radial)
{
    Entity& attacker = *message.attacker.get();
    Entity& weapon = *message.weapon.get();
    if (!attacker.isAlive() || !weapon.isWeapon())
        return;
    const std::vector<EntityHandle> candidates =
        attackCandidates(attacker, weapon, message.impact, WideString(radial ? "Radial" : "Cone"));
    Entity& target = *message.target.get();
    const float range = weapon.getRange(message.attacker);
    bool struck = false;
    for (EntityHandle handle : candidates) {
        Entity& candidate = *handle.get();
        if (!candidate.isAlive())
            continue;
        // Spares a friend who is not standing and is close by, unless that friend is the target.
        // The limit is on the squared gap: 2 units give 4 and are spared, 3 give 9 and are not.
        if (&candidate != &target && attacker.getFeelingTowards(handle) > 0 && !candidate.isStanding()) {
            const Vector3 gap = (candidate.position - attacker.position).normalized() * gapBetween(attacker, candidate);
            if (gap.dot(gap) < 6.0f)
                continue;
        }
        const AttackCheck check = hitChance(attacker, candidate, message.impact, weapon, WideString());
        // A radial blast needs a clean check and a positive chance. A cone rules out three
        // failures and the attacker, so someone with no chance is still used: no round hits, but
        // the attack is noticed.
        const bool used = radial
            ? check.failureFlags == 0 && check.chance > 0
            : (check.failureFlags & (AttackCheck::IsBlocked | AttackCheck::BadRange | AttackCheck::BadTarget)) == 0 &&
                &candidate != &attacker;
        if (!used)
            continue;
        const int32_t hits = countHits(check.chance, message.hits);
        // Damage falls in a straight line with distance: 2.5 at the attacker, 1.5 at half range
        // and 0.5 at full range.
        const float factor = 2.5f - 2.0f * (attacker.position - candidate.position).length() / range;
        CombatMessage copy = copyFor(message, candidate, hits);
        if (hits == 0 || resolveImpact(copy, factor) == 0)
            candidate.noticeAttack(message);
        else
            struck = true;
    }
    if (!struck)
        message.hits = 0;
}

} // namespace

void setProjectileLaunch(ProjectileLaunch launch)
{
    // Replaces any earlier function; passing null stops launches.
    projectileLaunch = launch;
}

bool canAimAtBodyPart(EntityHandle target)
{
    Entity& entity = *target.get();
    return entity.isAlive() && (entity.isActor() || entity.isVehicle()) &&
        entity.getTypeName() != WideString("UniqueOther");
}

void fireWeapon(CombatMessage& message, const WideString& shape)
{
    // A dead target is dropped before the impact is set, so the shot goes to the point the message
    // already holds.
    if (!message.target.get()->isAlive())
        message.target = EntityHandle();
    if (World* world = CombatWorld::world())
        world->enterCombatMode(message.attacker, false);
    // Zero or fewer rounds become 1, and 500 is the ceiling.
    message.hits = std::clamp(message.hits, 1, 500);
    if (message.target.isValid())
        message.impact = message.target.get()->position;
    if (!canAimAtBodyPart(message.target))
        message.location = 0;

    Entity& attacker = *message.attacker.get();
    const int32_t c = criticalFailureChance(attacker, *message.target.get());
    // Drawn for vehicles too, although they cannot fail, so the number of draws up to here does
    // not depend on the shape.
    const int32_t roll = rollPercent();
    const bool vehicle = shape == WideString("vehicle");
    if (!vehicle && roll < c) {
        // The effect rolls are drawn, but a failure sets no effect: nothing is fired.
        const int32_t first = failureEffectRoll(c);
        failureEffectRoll(std::clamp(first, 1, 100));
        message.hits = 0;
        return;
    }

    const WeaponMode& mode = *message.weapon.get()->getWeaponMode();
    // Saved now because the fire functions overwrite message.hits, and the ricochet count needs
    // both numbers.
    const int32_t fired = message.hits;
    // The order matters: a named area shape wins over hasProjectile, which is consulted only for
    // the remaining shapes, such as "Straight" or "None".
    if (vehicle)
        applyDirectHit(message);
    else if (shape == WideString("Burst"))
        fireBurst(message);
    else if (shape == WideString("Cone"))
        fireCone(message);
    else if (shape == WideString("Spray"))
        fireSpray(message);
    else if (shape == WideString("Radial"))
        fireRadial(message);
    else if (mode.hasProjectile != 0)
        fireProjectile(message);
    else
        fireSingle(message);

    if (mode.impactSound == WideString("bullet")) {
        // A single miss gives 1. Five rounds without a hit give 1 + 1 + 2 = 4, and five that keep
        // hits at 5 give 1.
        const int32_t count = (message.hits <= 0 ? 1 : 0) + (fired > 3 ? 1 : 0) + (fired - message.hits > 4 ? 2 : 0);
        message.attacker.get()->queueRicochetSounds(count);
    }
}

void applyDirectHit(CombatMessage& message)
{
    // No chance is rolled: a vehicle lands one blow. The knock-over flag is added to those already
    // set.
    message.hits = 1;
    message.effects.criticalHit = static_cast<uint16_t>(message.effects.criticalHit | CombatMessage::HitKnockOver);
    applyAttackDamage(message, 1.0f);
}

void fireSingle(CombatMessage& message)
{
    // Without a target there is nobody to roll against, so the rounds are shared out around the
    // impact point.
    if (!message.target.isValid()) {
        fireBurst(message);
        return;
    }
    Entity& target = *message.target.get();
    const int32_t chance = hitChance(*message.attacker.get(), target, message.impact, *message.weapon.get(),
                                     Tables::bodyLocationName(message.location))
                               .chance;
    // One roll decides the whole attack, however many rounds it carries.
    if (chance - rollPercent() > 0) {
        message.hits = resolveImpact(message, 1.0f);
    } else {
        message.hits = 0;
        target.noticeAttack(message);
    }
}

void fireProjectile(CombatMessage& message)
{
    Entity& attacker = *message.attacker.get();
    Entity& target = *message.target.get();
    Entity& weapon = *message.weapon.get();
    const int32_t chance =
        hitChance(attacker, target, message.impact, weapon, Tables::bodyLocationName(message.location)).chance;
    // Rolled once for the salvo: either all rounds fly at the impact point or all stray, each in
    // its own direction.
    const int32_t margin = chance - rollPercent();
    const Vector3 eye = eyePoint(attacker);
    // A zero origin counts as unset and is replaced by the eye point.
    if (message.origin == Vector3())
        message.origin = eye;
    halcyx::Random& rng = CombatWorld::rng();
    for (int32_t round = 0; round < message.hits; ++round) {
        CombatMessage copy = message;
        copy.hits = 1;
        bool blocked = false;
        if (margin < 0) {
            // A stray round without a blast can hurt nobody and flies with no hits; one with a
            // blast keeps its hit, since it may still catch someone where it lands.
            if (weapon.getBlastRadius() == 0.0f)
                copy.hits = 0;
            // The worse the miss, the wider the stray: a margin of -40 with a range factor of 10
            // gives 40 * 10 * 0.005 = 2 units, and 20 is the most.
            const float spread =
                std::min(static_cast<float>(-margin) * rangeFactor(attacker, target, message.impact) * 0.005f, 20.0f);
            // Separate statements fix the order of the two draws, which the arguments of one call
            // would not. The stray stays level, as y is 0.
            const float a = rng.range(0.0f, 1.0f);
            const float b = rng.range(0.0f, 1.0f);
            Vector3 direction = Vector3(b, 0.0f, a).normalized();
            if (rng.range(0.0f, 1.0f) > 0.5f)
                direction = direction * -1.0f;
            copy.impact = message.impact + direction * spread;
            // Tested from the eye, not from message.origin, and only for stray rounds; the others
            // are launched with blocked false.
            blocked = segmentIsBlocked(eye, copy.impact, attacker);
        }
        if (projectileLaunch != nullptr)
            projectileLaunch(copy, blocked);
    }
}

void fireSpray(CombatMessage& message)
{
    fireShared(message, false);
}

void fireBurst(CombatMessage& message)
{
    fireShared(message, true);
}

void fireCone(CombatMessage& message)
{
    fireAround(message, false);
}

void fireRadial(CombatMessage& message)
{
    fireAround(message, true);
}

} // namespace kyv
