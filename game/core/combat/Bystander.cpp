/*
 * Builds the chance by adding and subtracting whole-number terms for distance, angle, light,
 * cover, posture and the shooter's state, and clamps the sum only at the end. The base check
 * shared with the ordinary chance to hit runs first and supplies the failure flags; its chance is
 * then overwritten. Range failures found here are added to those flags without leaving early, so a
 * caller has to look at the flags before using the chance.
 */
#include "game/core/combat/Bystander.h"

#include <algorithm>

#include "game/core/Attributes.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/DifficultyFactor.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/Entity.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/string/WideString.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

int32_t truncateTerm(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value));
}

// The shooter's injuries: both arms 80, one arm 20, then eyes +50, then torso, groin or head +30.
int32_t shooterInjury(Entity& attacker)
{
    // An incapacitated shooter is only reported in a debug message; the injury term is still
    // worked out.
    if (attacker.isIncapacitated())
        attacker.debugMessage("Immobile attacker not allowed?!");
    const bool right = attacker.isRightArmInjured(false);
    const bool left = attacker.isLeftArmInjured(false);
    int32_t term = right && left ? 80 : (right || left ? 20 : 0);
    if (attacker.isEyesInjured(false))
        term += 50;
    // Torso or groin and head share one +30, so the largest term is 80 + 50 + 30 = 160.
    if (attacker.isTorsoOrGroinInjured(false) || attacker.isHeadInjured(false))
        term += 30;
    return term;
}

} // namespace

AttackCheck bystanderHitChance(Entity& attacker, const Vector3& impact, Entity& bystander, Entity& weapon)
{
    const float dB = rangeFactor(attacker, bystander, impact);
    const float dA = (attacker.position - impact).length();
    AttackCheck check = baseHitChance(attacker, bystander, impact, weapon, WideString(), true, !bystander.isAlive());
    const WeaponMode& mode = *weapon.getWeaponMode();
    const Attributes& a = *attacker.getAttributes();

    const int32_t straySkill = 100 - a.skills.valueByName(mode.weaponSkill);
    const float angle = halfTurnAngle(bystander.position - attacker.position, impact - attacker.position);
    if ((check.failureFlags & AttackCheck::BadRange) == 0 && isOutsideArc(mode.spread, angle))
        check.failureFlags |= AttackCheck::BadRange;
    // A friend close to the aim, not standing and right at the shooter is spared.
    const float gap = gapBetween(attacker, bystander);
    if (std::abs(dB - dA) < 3.0f && attacker.getFeelingTowards(bystander.handle()) > 0 && !bystander.isStanding() &&
        gap * gap < 6.0f)
        check.failureFlags |= AttackCheck::BadRange;
    // With the aim at 10, a bystander at 21 is more than twice as far off and is flagged. Without
    // the flag the ratio below therefore stays at 1 or less.
    if ((check.failureFlags & AttackCheck::BadRange) == 0 && 2.0f * dA < dB)
        check.failureFlags |= AttackCheck::BadRange;

    // Beyond the aim the line term grows with the distance past it; an aim at the shooter's own feet (no
    // distance to divide by) counts as a bystander at the aim point.
    const float ratio = dB > dA && dA > 0.0f ? (dB - dA) / dA : 1.0f;
    // With the aim at 10, a bystander at 15 and an angle of 0.5, the ratio is 0.5 and t is 0.75 x
    // 0.5 = 0.375, a line term of 37. At a distance of 2 or less only the angle counts.
    const float t = dB > 2.0f ? (1.0f - angle * angle) * ratio : 1.0f - angle;
    const int32_t lineTerm = truncateTerm(t * 100.0f);

    const int32_t darkness = truncateTerm((1.0f - lightOnTargetFor(attacker, bystander, weapon)) * 15.0f);
    const int32_t obstruction = std::clamp(5 * lineOfFireCrossings(attacker, bystander, impact), 0, 20);
    const int32_t targeting = a.otraits.value(OTraits::TargetingComputer) != 0 ? 15 : 0;
    const int32_t vehicleTerm = attacker.vehicle().get()->isMoving() ? 15 : 0;
    const int32_t height = std::clamp(truncateTerm(4.0f * (attacker.position.y - impact.y)), 0, 30);
    int32_t cover = 0;
    if (bystander.isAlive() && (attacker.position - bystander.position).length() >= 3.0f)
        cover = coverBetween(bystander, attacker.position);
    const int32_t accuracy = mode.accuracyBonus;
    const int32_t armourClass = armourClassAgainst(bystander);
    const int32_t closeDefence = closeDefenceAt(bystander, weapon, dB);
    int32_t closeTerm = 0;
    if (dB < 2.0f)
        closeTerm = bystander.isCrouching() ? 10 : (bystander.isProne() ? 20 : 0);
    const int32_t calledShot = 0; // the empty body location
    const halcyx::Integer3 extent(bystander.box.maximum.x - bystander.box.minimum.x,
                                  bystander.box.maximum.y - bystander.box.minimum.y,
                                  bystander.box.maximum.z - bystander.box.minimum.z);
    // Widening the first factor keeps the whole product in 64 bits. A box of 4 x 5 x 4 is 80 and
    // adds nothing; 5 x 5 x 4 is 100 and adds 15.
    const int64_t volume = int64_t{extent.x} * extent.y * extent.z;
    const int32_t size = volume > 81 ? 15 : 0;
    const int32_t attackerInjury = shooterInjury(attacker);
    const int32_t difficulty = truncateTerm((difficultyDamageFactor(attacker, bystander) - 1.0f) * 40.0f);
    const int32_t pointBlank = dB < 6.0f ? truncateTerm((1.0f - dB * 0.16666667f) * 30.0f) : 0;

    const int32_t sum = pointBlank - difficulty - calledShot - closeTerm - closeDefence - armourClass - accuracy -
        cover - vehicleTerm - straySkill - obstruction + targeting + attackerInjury + size + height + darkness +
        lineTerm;
    check.rawChance = rawChanceOf(sum);
    // The clamp also keeps the value within uint8_t: a sum of 55 gives 40, a sum of -10 gives 0.
    check.chance = static_cast<uint8_t>(std::clamp(sum, 0, 40));
    return check;
}

} // namespace kyv
