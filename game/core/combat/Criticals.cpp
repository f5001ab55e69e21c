/*
 * Turns a roll into critical-hit bits by walking a row of weights, then carries those bits out on
 * the entities. The bits live in the message's effects: the roll functions only add to them, while
 * the two apply functions try each effect and clear the bits of those that fail, so that the flags
 * end up telling what really happened. The multiplier reads the same bits but changes nothing in
 * them. Draws are made even where their value may go unused, so moving a draw or putting it behind
 * a condition shifts every later result.
 */
#include "game/core/combat/Criticals.h"

#include <algorithm>
#include <array>

#include "game/core/combat/CombatWorld.h"
#include "game/core/Attributes.h"
#include "game/core/Tables.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

using halcyx::WideString;

namespace {

using WeightTable = std::array<std::array<uint8_t, 9>, 9>;

// Ranged critical-hit weights: row = body location, column = criticalHit bit 0-8.
constexpr WeightTable rangedWeights = {{
    {30, 20, 25, 13, 0, 0, 9, 0, 0},
    {25, 25, 30, 13, 0, 0, 5, 0, 0},
    {25, 25, 13, 15, 0, 0, 18, 0, 1},
    {20, 30, 5, 28, 0, 0, 15, 0, 1},
    {30, 20, 5, 28, 12, 0, 0, 5, 0},
    {30, 20, 5, 28, 0, 12, 0, 5, 0},
    {20, 35, 15, 15, 0, 0, 5, 0, 1},
    {20, 15, 40, 22, 0, 0, 0, 0, 0},
    {20, 15, 40, 22, 0, 0, 0, 0, 0},
}};

// Armed melee weights (no MegaDamage).
constexpr WeightTable armedMeleeWeights = {{
    {15, 0, 30, 10, 20, 20, 5, 5, 0},
    {25, 0, 20, 40, 5, 5, 0, 0, 0},
    {20, 0, 15, 40, 0, 0, 20, 0, 0},
    {20, 0, 10, 45, 0, 0, 20, 0, 0},
    {20, 0, 5, 30, 35, 0, 0, 5, 0},
    {20, 0, 5, 30, 0, 35, 0, 5, 0},
    {20, 0, 40, 30, 0, 0, 5, 0, 0},
    {20, 0, 35, 35, 0, 0, 5, 0, 0},
    {20, 0, 35, 35, 0, 0, 5, 0, 0},
}};

// Unarmed melee weights (no MegaDamage).
constexpr WeightTable unarmedMeleeWeights = {{
    {20, 0, 30, 10, 15, 15, 5, 0, 0},
    {20, 0, 30, 30, 5, 5, 0, 0, 0},
    {20, 0, 10, 30, 0, 0, 30, 0, 0},
    {20, 0, 10, 50, 0, 0, 10, 0, 0},
    {20, 0, 0, 40, 30, 0, 0, 0, 0},
    {20, 0, 0, 40, 0, 30, 0, 0, 0},
    {20, 0, 30, 35, 0, 0, 5, 0, 0},
    {20, 0, 30, 35, 0, 0, 5, 0, 0},
    {20, 0, 30, 35, 0, 0, 5, 0, 0},
}};

// The value of a float truncated toward zero.
int32_t truncated(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value));
}

// A draw of the world generator as the fraction v x 3.0518e-05.
float drawFraction()
{
    return static_cast<float>(CombatWorld::rng().next()) * 0.000030518f;
}

// The effect of a roll on a row: sets the bit of the first column whose running sum exceeds the roll; false when
// the roll reaches the row total.
bool pickColumn(uint16_t& criticalHit, const std::array<uint8_t, 9>& row, int32_t roll)
{
    int32_t sum = 0;
    for (int32_t column = 0; column < 9; ++column) {
        sum += row[static_cast<size_t>(column)];
        // In the first ranged row the sums run 30, 50, 75, so a roll of 60 picks column 2. The
        // test is strict, so a column of weight 0 does not raise the sum and is passed over.
        if (sum > roll) {
            criticalHit = static_cast<uint16_t>(criticalHit | (1u << column));
            return true;
        }
    }
    return false;
}

// Calls itself once at most: the second pass gets a roll that lies below the row total. An invalid
// location prints a message and leaves the flags as they were, without a draw.
void rollOnTable(const WeightTable& table, uint16_t& criticalHit, int32_t location, int32_t roll)
{
    if (location < 0 || location > 8) {
        CombatWorld::printMessage("Invalid Body Location passed into critical roll");
        return;
    }
    const auto& row = table[static_cast<size_t>(location)];
    if (pickColumn(criticalHit, row, roll))
        return;
    // A roll past the row gives two effects: one from the upper part of the row, one from its lower half.
    int32_t total = 0;
    for (uint8_t weight : row)
        total += weight;
    halcyx::Random& rng = CombatWorld::rng();
    // The upper bound keeps the new roll inside the row, which ends the recursion; a row totalling
    // 97 is rolled again between 50 and 92. A higher bound could reach the total and start another
    // pair of draws.
    const int32_t first = truncated(rng.range(50.0f, static_cast<float>(total - 5)));
    rollOnTable(table, criticalHit, location, first);
    // Each row totals at least 90, so this roll finds a column too. If both rolls pick the same
    // column, only one bit is set.
    const int32_t second = truncated(rng.range(1.0f, 49.0f));
    pickColumn(criticalHit, row, second);
}

// The angle in degrees between two directions; 0 when it cannot be worked out.
float angleInDegrees(const halcyx::Vector3& a, const halcyx::Vector3& b)
{
    const float lengths = a.length() * b.length();
    if (lengths == 0.0f)
        return 0.0f;
    const float cosine = a.dot(b) / lengths;
    // Written as a negated range test so that a NaN cosine also ends here, before the arc cosine.
    if (!(cosine >= -1.0f && cosine <= 1.0f))
        return 0.0f;
    return halcyx::strictAcos(cosine) * 57.29578f;
}

// Replaces bits 8-23 of extra by the low 16 bits of the amount.
void storeExtraDamage(uint32_t& extra, int32_t amount)
{
    // The mask leaves the injury bits 0-7 and the top byte alone. An amount of 12 is stored as
    // 0x00000C00; of an amount above 65535 only the low 16 bits remain.
    extra = (extra & ~0x00FFFF00u) | ((static_cast<uint32_t>(amount) & 0xFFFFu) << 8);
}

// Keeps a flag only when the effect's Reason reports success.
template <class Flags> void keepOnSuccess(Flags& flags, Flags flag, const Reason& result)
{
    // Nonzero flags in a Reason mean that the effect failed, so its bit is taken out.
    if (result.flags != 0)
        flags = static_cast<Flags>(flags & ~flag);
}

} // namespace

// A sum of independent bonuses on top of the attacker's own critical chance. The target has to
// exist; one that is neither actor nor vehicle gives 0 before its attributes are read.
int32_t criticalChance(EntityHandle attacker, EntityHandle weapon, EntityHandle target, int32_t bonus,
                       int32_t skillValue, const WideString& locationName)
{
    Entity* a = attacker.get();
    Entity* t = target.get();
    if (!t->isActor() && !t->isVehicle())
        return 0;
    const Attributes& own = *a->getAttributes();
    int32_t c = own.derived.value(Derived::CriticalChance);
    // One jinxed side is enough, and two do not add up to more than 20.
    if (own.otraits.value(OTraits::Jinxed) != 0 || t->getAttributes()->otraits.value(OTraits::Jinxed) != 0)
        c += 20;
    c += Tables::bodyLocationCriticalBonus(locationName) + bonus;
    if (t->isProne() && weapon.get()->getRange(attacker) < 3.0f)
        c += 5;
    // From behind: the attacker looks along the target's own facing.
    const halcyx::Vector3 towards = (t->position - a->position).normalized();
    if (angleInDegrees(towards, t->orientation.row(2)) < 90.0f)
        c += 2;
    if (a->isSneaking())
        c += 5;
    const int32_t knowledge = own.skills.value(t->isOrganic() ? Skills::Doctor : Skills::Science);
    // Every full 15 points above 30 add 1: a skill of 90 gives 4, while 44 or less gives 0.
    c += std::max((knowledge - 30) / 15, 0);
    // Skill counts only above 100, 1 for every full 10 points: 135 adds 3.
    if (skillValue > 100)
        c += (skillValue - 100) / 10;
    return c;
}

void rollCriticalHitEffects(uint16_t& criticalHit, int32_t location, int32_t roll)
{
    rollOnTable(rangedWeights, criticalHit, location, roll);
}

void rollMeleeCriticalEffects(uint16_t& criticalHit, int32_t location, int32_t roll, bool unarmed)
{
    rollOnTable(unarmed ? unarmedMeleeWeights : armedMeleeWeights, criticalHit, location, roll);
}

// The amount is handed by reference to each effect in turn, and the order of the calls fixes the
// order of any draws they make. With no bits set on entry it returns at once, without a draw and
// without touching the extra field.
int32_t filterCriticalEffects(CombatEffects& effects, EntityHandle target, int32_t location)
{
    uint16_t& hit = effects.criticalHit;
    if (hit == 0)
        return 0;
    int32_t amount = 0;
    if ((hit & CombatMessage::HitKnockOver) != 0 && (target.get()->isFallen() || target.get()->isVehicle()))
        hit = static_cast<uint16_t>(hit & ~CombatMessage::HitKnockOver);
    if ((hit & CombatMessage::HitDropWeapon) != 0)
        keepOnSuccess(hit, CombatMessage::HitDropWeapon, target.get()->dropWeaponInSlot(1, amount));
    if ((hit & CombatMessage::HitDropWeaponToo) != 0)
        keepOnSuccess(hit, CombatMessage::HitDropWeaponToo, target.get()->dropWeaponInSlot(0, amount));
    if ((hit & CombatMessage::HitKnockout) != 0)
        keepOnSuccess(hit, CombatMessage::HitKnockout, target.get()->knockOut(amount, false, false));
    if ((hit & CombatMessage::HitWeaponDamage) != 0) {
        const int32_t hand = target.get()->getActiveHand();
        keepOnSuccess(hit, CombatMessage::HitWeaponDamage, target.get()->damageWeaponInSlot(hand, amount));
    }
    // Location 0 names no single part to injure, so one from 1 to 7 is drawn; a remainder of 0 or
    // 1 both give 1. The draw is made even when no injury was rolled.
    if (location == 0)
        location = std::max(static_cast<int32_t>(CombatWorld::rng().next() % 8), 1);
    if ((hit & CombatMessage::HitInjury) != 0)
        keepOnSuccess(hit, CombatMessage::HitInjury, target.get()->injure(location, amount));
    storeExtraDamage(effects.extra, amount);
    // Runs only if the injury took effect. Location 3 sets bit 2, the value 0x04, so the location
    // must be at least 1 here.
    if ((hit & CombatMessage::HitInjury) != 0)
        effects.extra = (effects.extra & ~0xFFu) | (1u << (location - 1));
    // The stored amount stays whole while the returned one is capped: with 25 and a draw of 7.8,
    // 25 is stored and 7 returned.
    int32_t result = std::min(amount, truncated(CombatWorld::rng().range(3.0f, 10.0f)));
    // When none of the rolled effects took hold, the hit still stays critical: one more draw
    // chooses between bypassing armour and double damage.
    if (hit == 0) {
        if (drawFraction() > 0.5f) {
            hit = CombatMessage::HitBypassArmour;
        } else {
            hit = CombatMessage::HitDoubleDamage;
            result *= 2;
        }
    }
    return result;
}

// Works like the critical-hit filter, but on the attacker, and returns the full amount without a
// cap.
int32_t applyCriticalMissEffects(CombatEffects& effects, EntityHandle attacker)
{
    uint8_t& miss = effects.criticalMiss;
    if (miss == 0)
        return 0;
    int32_t amount = 0;
    // The item is fetched before any effect runs, because dropping the weapon further down can
    // change what the attacker holds.
    EntityHandle item = attacker.get()->getActiveItem();
    if ((miss & CombatMessage::MissLoseAmmo) != 0 && !item.get()->hasAmmoToFire())
        miss = static_cast<uint8_t>(miss & ~CombatMessage::MissLoseAmmo);
    if ((miss & CombatMessage::MissDropAmmo) != 0) {
        EntityHandle ammo = item.get()->getLoadedAmmo(attacker, false);
        const int32_t quantity = ammo.get()->getQuantity();
        if (quantity != 0) {
            if (World* world = CombatWorld::world())
                world->dropItemAt(ammo, quantity, attacker.get()->position);
        } else {
            miss = static_cast<uint8_t>(miss & ~CombatMessage::MissDropAmmo);
        }
    }
    if ((miss & CombatMessage::MissLoseAP) != 0)
        attacker.get()->changeActionPoints(-100.0f);
    if ((miss & CombatMessage::MissDropWeapon) != 0) {
        const int32_t hand = attacker.get()->getActiveHand();
        keepOnSuccess(miss, CombatMessage::MissDropWeapon, attacker.get()->dropWeaponInSlot(hand, amount));
    }
    if ((miss & CombatMessage::MissHitSelf) != 0)
        keepOnSuccess(miss, CombatMessage::MissHitSelf, attacker.get()->hitSelf(amount));
    if ((miss & CombatMessage::MissWeaponDamage) != 0) {
        const int32_t hand = attacker.get()->getActiveHand();
        keepOnSuccess(miss, CombatMessage::MissWeaponDamage, attacker.get()->damageWeaponInSlot(hand, amount));
    }
    if ((miss & CombatMessage::MissCriticalSelf) != 0)
        keepOnSuccess(miss, CombatMessage::MissCriticalSelf, attacker.get()->criticalSelf(amount));
    storeExtraDamage(effects.extra, amount);
    return amount;
}

int32_t criticalDamageMultiplier(uint16_t criticalHit, EntityHandle target)
{
    const int32_t m = (criticalHit & CombatMessage::HitDoubleDamage) != 0 ? 2 : 1;
    if ((criticalHit & CombatMessage::HitMegaDamage) == 0)
        return m;
    // Drawn before the player and luck tests, so it is used up whatever they decide.
    const float u = drawFraction();
    // The fourth power keeps most values low: u = 0.5 gives 100 x 0.0625 + 4 = 10.25, so 10, or 20
    // together with double damage. The smallest value is 4.
    const int32_t value = truncated((100.0f * (u * u * u * u) + 4.0f) * static_cast<float>(m));
    Entity* t = target.get();
    // A player character or a lucky target takes a fixed 4, even with double damage set. For a
    // player character the luck roll is skipped.
    if (t->isPlayerCharacter() || t->rollStat(WideString("luck"), 0))
        return 4;
    return value;
}

} // namespace kyv
