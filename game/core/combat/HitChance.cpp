/*
 * Judges an attack in two stages: a set of flags for whatever forbids it, and a sum of bonuses and
 * penalties that becomes the chance to hit. Both stages start from the attack distance and from
 * one search of the map along the line of fire. hitChance joins them for a single target, and
 * shapeHitChance puts a stricter check in front of it for area attacks. The chance is worked out
 * even when flags are set, so a caller has to look at failureFlags before using it. Searches mark
 * entities through their stamp field, which makes that field shared scratch state.
 */
#include "game/core/combat/HitChance.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "game/core/Attributes.h"
#include "game/core/PerkTable.h"
#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/DifficultyFactor.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "game/search/BlockSearch.h"
#include "halcyx/map/LineSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// Quarter units per world unit, and the size allowance of a box extent (a quarter of a quarter unit).
constexpr float kQuarterUnits = 4.0f;
// Turns width plus depth in quarter units into an average half-width in world units: a 4 by 4 box
// gives 8 x 0.0625 = 0.5, half of its one-unit side.
constexpr float kExtentAllowance = 0.0625f;
// The smallest gap between two boxes.
constexpr float kMinimumGap = 0.001f;
constexpr float kThird = 0.33333334f;
constexpr float kSixth = 0.16666667f;
constexpr float kInversePi = 0.31830987f;

Integer3 toQuarterUnits(const Vector3& v)
{
    return Integer3(halcyx::toIntChecked(v.x * kQuarterUnits), halcyx::toIntChecked(v.y * kQuarterUnits),
                    halcyx::toIntChecked(v.z * kQuarterUnits));
}

// Width plus depth of the entity's box in quarter units.
int32_t footprintExtent(const Entity& entity)
{
    return (entity.box.maximum.x - entity.box.minimum.x) + (entity.box.maximum.z - entity.box.minimum.z);
}

float horizontalDistance(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return halcyx::strictSqrt(dx * dx + dz * dz);
}

// The gap between the boxes of two entities, at least kMinimumGap; 0 when they stand on one point.
float boxGap(Entity& a, Entity& b)
{
    // Taken between the positions, less each box's average half-width. Two 4 by 4 boxes 5 units
    // apart leave 5 - 16 x 0.0625 = 4; overlapping boxes come out at or below zero and are raised
    // to the minimum.
    const float d = (a.position - b.position).length();
    if (d == 0.0f)
        return 0.0f;
    const float gap = d - static_cast<float>(footprintExtent(a) + footprintExtent(b)) * kExtentAllowance;
    return gap < kMinimumGap ? kMinimumGap : gap;
}

// True when a comes first in a search segment: larger x, then larger z, then larger y.
bool comesFirst(const Integer3& a, const Integer3& b)
{
    // A strict order: for equal points it is false both ways, so orderSegment leaves them
    // unswapped.
    if (a.x != b.x)
        return a.x > b.x;
    if (a.z != b.z)
        return a.z > b.z;
    return a.y > b.y;
}

// A segment between two points in quarter units as a search takes it: the points in search order and the box
// they span (each maximum + 1).
struct SearchSegment {
    Integer3 low;
    Integer3 high;
    Integer3 p0;
    Integer3 p1;
};

// One past a box's maximum; a maximum at the end of the range (a point far off the map) stays there.
int32_t pastMaximum(int32_t a, int32_t b)
{
    const int32_t most = std::max(a, b);
    return most < std::numeric_limits<int32_t>::max() ? most + 1 : most;
}

// Gives the same segment whichever end comes first, so a trace from A to B matches one from B to
// A. Points (2, 0, 5) and (7, 3, 1) become p0 = (7, 3, 1) and p1 = (2, 0, 5), with low (2, 0, 1)
// and high (8, 4, 6).
SearchSegment orderSegment(Integer3 p0, Integer3 p1)
{
    if (comesFirst(p1, p0))
        std::swap(p0, p1);
    SearchSegment segment;
    segment.low = Integer3(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z));
    segment.high = Integer3(pastMaximum(p0.x, p1.x), pastMaximum(p0.y, p1.y), pastMaximum(p0.z, p1.z));
    segment.p0 = p0;
    segment.p1 = p1;
    return segment;
}

// Points a search made with the segment's box along the segment, skipping non-blocking and flying objects.
void aimAlong(halcyx::MapSearch& search, const SearchSegment& segment)
{
    search.boxMode = 0;
    search.segment.p0 = segment.p0;
    search.segment.p1 = segment.p1;
    search.includeTrellis = 0;
    search.includeEthereal = 0;
}

// Null when there is no current world; the callers here then report a free line of fire and no
// cover.
halcyx::MapManager* currentMap()
{
    EntityWorld* world = EntityWorld::current();
    return world == nullptr ? nullptr : &world->entityMap();
}

// What the line of fire meets: a solid object blocks it; actors, vehicles and cover are counted.
struct LineOfFire {
    bool blocked = false;
    int32_t count = 0;
};

// Searches from eye to eye, or to a point just above the impact when the target is not alive and
// has no eye height to aim at.
LineOfFire traceLineOfFire(Entity& attacker, Entity& target, const Vector3& impact)
{
    LineOfFire line;
    halcyx::MapManager* map = currentMap();
    if (map == nullptr)
        return line;
    const Vector3 end = target.isAlive() ? eyePoint(target) : Vector3(impact.x, impact.y + 0.25f, impact.z);
    const SearchSegment segment = orderSegment(toQuarterUnits(eyePoint(attacker)), toQuarterUnits(end));
    BlockSearch search(segment.low, segment.high, nullptr);
    aimAlong(search, segment);
    // Both ends carry this search's id so that the search passes over them; otherwise the attacker
    // and target would count as obstructions on their own line. The stamps must be set after the
    // search is built, which supplies the id, and before it runs.
    attacker.stamp = search.searchId;
    target.stamp = search.searchId;
    map->runSearch(search);
    line.blocked = search.done != 0;
    line.count = search.count;
    return line;
}

bool hasOptionalTrait(const Attributes& attributes, int32_t index)
{
    return attributes.otraits.value(index) != 0;
}

int32_t perkRank(const Attributes& attributes, int32_t index)
{
    return attributes.perks.value(index);
}

// OnlyLong and Scoped count as long here, but hitChance still gives plain Long a smaller sight
// multiplier than those two.
bool isLongRangeClass(const WideString& rangeClass)
{
    return rangeClass == WideString("Long") || rangeClass == WideString("Scoped") ||
        rangeClass == WideString("OnlyLong");
}

// The attack check on a line of fire already traced.
AttackCheck checkAttack(Entity& attacker, Entity& target, const Vector3& impact, Entity& weapon, bool skipSequenceTest,
                        bool forgiveDestroyedTarget, const LineOfFire& line)
{
    const float distance = rangeFactor(attacker, target, impact);
    // Forgiveness lifts just the blocked and dead flags, and just for a destroyed target. The
    // tests of weapon, ammunition, range and injuries still apply.
    const bool forgive = forgiveDestroyedTarget && target.isDestroyed();
    const WeaponMode& mode = *weapon.getWeaponMode();
    uint16_t flags = 0;
    if (!forgive && line.blocked)
        flags |= AttackCheck::IsBlocked;
    if (!forgive && (!target.isAlive() || target.footprint.isZero()))
        flags |= AttackCheck::IsDead;
    if (!weapon.isWeapon() || mode.enabled == 0 || attacker.checkWeaponUse(weapon.handle()).flags != 0)
        flags |= AttackCheck::BadWeapon;
    if (attacker.getActionPoints() < static_cast<float>(weapon.getAttackCost(attacker.handle())))
        flags |= AttackCheck::BadAP;
    if (!weapon.canFire())
        flags |= AttackCheck::BadAmmo;
    EntityHandle vehicle = attacker.vehicle();
    // An attacker may not aim at itself, at the weapon in use or at the vehicle it sits in.
    if (&target == &attacker || &target == &weapon || (vehicle.isValid() && vehicle.get() == &target))
        flags |= AttackCheck::BadTarget;
    if (attacker.isClimbing() || (!skipSequenceTest && !attacker.isIdleOrMoving()))
        flags |= AttackCheck::BadSequence;
    if (weapon.getRange(attacker.handle()) < distance)
        flags |= AttackCheck::BadRange;
    // One usable arm is enough to pass; a single injured arm costs chance in attackerInjuryPenalty
    // instead.
    if ((attacker.isRightArmInjured(false) && attacker.isLeftArmInjured(false)) || attacker.isUnconscious())
        flags |= AttackCheck::TooInjured;
    if (distance < weapon.getMinimumRange())
        flags |= AttackCheck::TooClose;
    return AttackCheck(0, 0, flags);
}

// The terms of the chance that depend on the target's and the attacker's injuries.
int32_t targetInjuryBonus(Entity& target)
{
    int32_t bonus = 0;
    if (target.isIncapacitated())
        bonus = 40;
    else if (target.isRightLegInjured(false) || target.isLeftLegInjured(false))
        bonus = 20;
    if (target.isTorsoOrGroinInjured(false) || target.isHeadInjured(false))
        bonus += 10;
    return bonus;
}

// One injured arm costs as much as two. With eyes and torso or head injured as well, the penalty
// reaches its most, 20 + 50 + 30 = 100.
int32_t attackerInjuryPenalty(Entity& attacker)
{
    if (attacker.isIncapacitated())
        attacker.debugMessage("Immobile attacker not allowed?!");
    int32_t penalty = 0;
    if (attacker.isRightArmInjured(false) || attacker.isLeftArmInjured(false))
        penalty = 20;
    if (attacker.isEyesInjured(false))
        penalty += 50;
    if (attacker.isTorsoOrGroinInjured(false) || attacker.isHeadInjured(false))
        penalty += 30;
    return penalty;
}

// The light the attacker sees the target by, 0 .. 1.
float lightOnTarget(Entity& target, Entity& weapon, const Attributes& attackerAttributes)
{
    float light = 1.0f;
    // A night scope, the trait or a glowing target each count as full light, and the world is then
    // not asked at all.
    if (weapon.getScopeName() != WideString("Night Scope") &&
        !hasOptionalTrait(attackerAttributes, OTraits::Lumwight) && !target.isGlowing()) {
        EntityWorld* world = EntityWorld::current();
        light = world == nullptr ? 1.0f : world->getEntityLightLevel(target);
    }
    // Each perk rank makes up 0.2 of missing light, so 0.5 with two ranks is 0.9. The clamp comes
    // after the addition, so ranks gain nothing in full light.
    light += 0.2f * static_cast<float>(perkRank(attackerAttributes, PerkIndex::NightVision));
    return std::clamp(light, 0.0f, 1.0f);
}

// A standing vehicle costs nothing. In a moving one a passenger loses 10 and a driver 20, or 10
// with the road perk and a small gun. The gunner perk then takes 10 off, which can bring the
// penalty to 0 but not below.
int32_t vehiclePenalty(Entity& attacker, const WeaponMode& mode, const Attributes& attackerAttributes)
{
    EntityHandle vehicleHandle = attacker.vehicle();
    Entity& vehicle = *vehicleHandle.get();
    if (!vehicle.isMoving())
        return 0;
    int32_t penalty = 10;
    if (vehicle.isDrivenBy(attacker.handle())) {
        penalty =
            perkRank(attackerAttributes, PerkIndex::RoadHardened) > 0 && mode.weaponSkill == WideString("smallGuns")
            ? 10
            : 20;
    }
    if (perkRank(attackerAttributes, PerkIndex::Gunner) > 0)
        penalty -= 10;
    return penalty;
}

// Counts just against weapons that are neither unarmed nor melee, and fades to nothing at a scaled
// distance of 3. A skill of 90 at 1.5 gives 0.5 x 90 x 0.33 = 14.85, cut to 14. A target holding
// anything but a melee or unarmed weapon defends with skill 0.
int32_t closeDefence(Entity& target, Entity& weapon, float scaledDistance)
{
    if (scaledDistance >= 3.0f || weapon.isUnarmedWeapon() || weapon.isMeleeWeapon())
        return 0;
    EntityHandle itemHandle = target.getActiveItem();
    Entity& item = *itemHandle.get();
    const Skills& skills = target.getAttributes()->skills;
    int32_t skill = 0;
    if (item.isUnarmedWeapon())
        skill = skills.value(Skills::Unarmed);
    else if (item.isMeleeWeapon())
        skill = skills.value(Skills::MeleeWeapons);
    return halcyx::toIntChecked((1.0f - scaledDistance * kThird) * static_cast<float>(skill) * 0.33f);
}

// Held to 80 for every kind of target, unlike armourClassAgainst, which leaves actors and vehicles
// uncapped.
int32_t armourClassOf(Entity& target)
{
    const int32_t armour = target.isActor() || target.isVehicle()
        ? target.getAttributes()->derived.value(Derived::ArmorClass)
        : target.getArmourClass();
    return std::min(armour, 80);
}

// The sum is clamped before it is narrowed, since a value beyond 16 bits would otherwise wrap and
// could change its sign.
int16_t toRawChance(int32_t value)
{
    return static_cast<int16_t>(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

Vector3 eyePoint(Entity& entity)
{
    // The box is in quarter units, hence the 0.25: a box 8 high is 2 world units, which puts the
    // eye 1.8 above the position.
    const float height = static_cast<float>(entity.box.maximum.y - entity.box.minimum.y) * 0.25f;
    return Vector3(entity.position.x, entity.position.y + height * 0.9f, entity.position.z);
}

float rangeFactor(Entity& attacker, Entity& target, const Vector3& point)
{
    float result = 0.0f;
    Vector3 reference;
    if (target.isAlive()) {
        result = boxGap(attacker, target);
        reference = target.position;
    } else {
        // The origin stands for no point given, so a target that is not alive is then at distance
        // 0 and in reach.
        if (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f)
            return 0.0f;
        const Vector3 toAttacker = (attacker.position - point).normalized();
        const float reach = static_cast<float>(footprintExtent(attacker)) * kExtentAllowance;
        // Measures from the attacker's edge: its position is first moved toward the point by its
        // average half-width.
        result = (attacker.position - toAttacker * reach - point).length();
        reference = point;
    }
    // Shooting down from a height is not charged for the drop. This distance runs between the
    // positions, with no box allowance taken off: 8 across and 3 down gives 8, where the slanted
    // line would be about 8.54.
    if (result > 6.0f && attacker.position.y - reference.y > 2.0f)
        result = horizontalDistance(attacker.position, reference);
    return result;
}

float halfTurnAngle(const Vector3& a, const Vector3& b)
{
    const Vector3 u = a.normalized();
    const Vector3 v = b.normalized();
    if (u.length() == 0.0f || v.length() == 0.0f)
        return 0.0f;
    const float cosine = u.dot(v);
    // Written as a negated range test so that a NaN fails it too, along with a cosine that
    // rounding has pushed past 1, where the arc cosine has no value.
    if (!(cosine >= -1.0f && cosine <= 1.0f))
        return 0.0f;
    return halcyx::strictAcos(cosine) * kInversePi;
}

// Angles are in half turns, so 0.17 is about 31 degrees and 0.12 about 22. At 25 degrees, or
// 0.139, a target is inside a Spray or Cone but outside any other spread except Radial, which has
// no limit.
bool isOutsideArc(const WideString& spread, float angle)
{
    if (spread == WideString("Radial"))
        return false;
    if (angle > 0.17f)
        return true;
    if (spread == WideString("Spray") || spread == WideString("Cone"))
        return false;
    return angle > 0.12f;
}

int32_t coverBetween(Entity& target, const Vector3& from)
{
    halcyx::MapManager* map = currentMap();
    if (map == nullptr)
        return 0;
    const Vector3 toward = (from - target.position).normalized();
    // All four searches run toward this point, 3 units from the target, so cover farther away than
    // that does not count.
    const Integer3 p = toQuarterUnits(target.position + toward * 3.0f);
    const Integer3& low = target.box.minimum;
    const Integer3& high = target.box.maximum;
    const int32_t third = (high.y - low.y) / 3;
    const int32_t middleX = (low.x + high.x) / 2;
    const int32_t middleZ = (low.z + high.z) / 2;
    const Integer3 upper(p.x, low.y + 2 * third, p.z);
    // Two lines start one quarter unit outside the box's low corners on the low z side, at foot
    // height. The other two start at its centre, one and two thirds of the way up, and end at the
    // upper height. For a box from y 0 to 8 the third is 2, so they start at 2 and 4 and both end
    // at 4.
    const std::pair<Integer3, Integer3> segments[] = {
        {Integer3(low.x - 1, low.y, low.z - 1), p},
        {Integer3(high.x + 1, low.y, low.z - 1), p},
        {Integer3(middleX, low.y + third, middleZ), upper},
        {Integer3(middleX, low.y + 2 * third, middleZ), upper},
    };
    int32_t hits = 0;
    for (const auto& segment : segments) {
        const SearchSegment ordered = orderSegment(segment.first, segment.second);
        halcyx::LineSearch search(ordered.low, ordered.high, nullptr);
        aimAlong(search, ordered);
        // The stamp holds one search's id, so it is set again for each of the four searches to
        // keep the target from covering itself.
        target.stamp = search.searchId;
        map->runSearch(search);
        if (search.result != nullptr)
            ++hits;
    }
    return hits * 30 / 4;
}

// Makes its own trace, so a caller that also needs the crossing count should go through
// checkAttack with one shared line, as hitChance does. The body location has no influence on the
// flags.
AttackCheck baseHitChance(Entity& attacker, Entity& target, const Vector3& impact, Entity& weapon,
                          const WideString& /*bodyLocation*/, bool skipSequenceTest, bool forgiveDestroyedTarget)
{
    return checkAttack(attacker, target, impact, weapon, skipSequenceTest, forgiveDestroyedTarget,
                       traceLineOfFire(attacker, target, impact));
}

AttackCheck hitChance(Entity& attacker, Entity& target, const Vector3& impact, Entity& weapon,
                      const WideString& bodyLocation)
{
    const float distance = rangeFactor(attacker, target, impact);
    // The terms for range, close defence, crouching and point-blank fire use this stretched
    // distance. The check and the fall-off near maximum range use the plain one.
    const float scaled = 1.5f * distance;
    // One trace serves the check's line of fire and the obstruction count.
    const LineOfFire line = traceLineOfFire(attacker, target, impact);
    // The sequence test is skipped, so a chance can be asked for while the attacker is busy;
    // shapeHitChance makes that test itself.
    AttackCheck check = checkAttack(attacker, target, impact, weapon, true, !target.isAlive(), line);
    const WeaponMode& mode = *weapon.getWeaponMode();
    // A target outside the weapon's arc is reported as out of range, as there is no separate flag
    // for it here.
    if ((check.failureFlags & AttackCheck::BadRange) == 0 &&
        isOutsideArc(mode.spread, halfTurnAngle(target.position - attacker.position, impact - attacker.position)))
        check.failureFlags |= AttackCheck::BadRange;

    const Attributes& a = *attacker.getAttributes();
    const int32_t skill = a.skills.valueByName(mode.weaponSkill);
    const float light = lightOnTarget(target, weapon, a);

    const bool longClass = isLongRangeClass(mode.rangeClass);
    const float multiplier = mode.rangeClass == WideString("Long") ? 4.0f : (longClass ? 5.0f : 2.0f);
    // Each Sharpshooter rank is worth two points of Perception.
    const float sight = static_cast<float>(a.stats.value(Stats::Perception) + 2 * perkRank(a, PerkIndex::Sharpshooter));
    // The first multiplier x light x sight units are free, and each one beyond costs 4. With
    // multiplier 2, full light and Perception 6 that is 12 free, so a distance of 10, scaled to
    // 15, costs 4 x 3 = 12. Poor light shortens the free range.
    const int32_t rangePenalty = std::max(0, halcyx::toIntChecked(4.0f * (scaled - multiplier * light * sight)));

    // Four crossing entities already reach the limit of 20.
    const int32_t obstruction = std::clamp(5 * line.count, 0, 20);
    int32_t targeting = 0;
    // The computer helps against enemies and hinders equally against everyone else.
    if (hasOptionalTrait(a, OTraits::TargetingComputer))
        targeting = attacker.isEnemyOf(target.handle()) ? 15 : -15;
    const int32_t inVehicle = vehiclePenalty(attacker, mode, a);
    // Each unit of height over the impact is worth 4, up to 30 from 7.5 units on. An attacker
    // below it loses nothing.
    const int32_t height = std::clamp(halcyx::toIntChecked(4.0f * (attacker.position.y - impact.y)), 0, 30);
    int32_t cover = 0;
    // coverBetween looks 3 units out from the target; with the attacker nearer than that, it would
    // count objects behind the attacker as cover.
    if (target.isAlive() && (attacker.position - target.position).length() >= 3.0f)
        cover = coverBetween(target, attacker.position);
    const int32_t accuracy = mode.accuracyBonus;
    const int32_t armourClass = armourClassOf(target);
    const int32_t defence = closeDefence(target, weapon, scaled);
    int32_t closeBonus = 0;
    if (scaled < 2.0f)
        closeBonus = target.isCrouching() ? 10 : (target.isProne() ? 20 : 0);
    const int32_t calledShot = bodyLocation.isEmpty() ? 0 : Tables::bodyLocationAimPenalty(bodyLocation);
    // The first factor is widened so that the whole product is taken in 64 bits. A 4 by 5 by 4 box
    // has volume 80 and gets no bonus, while 4 by 6 by 4 has 96 and gets 15.
    const int64_t volume = int64_t{target.box.maximum.x - target.box.minimum.x} *
        (target.box.maximum.y - target.box.minimum.y) * (target.box.maximum.z - target.box.minimum.z);
    const int32_t size = volume > 81 ? 15 : 0;
    const int32_t targetInjury = targetInjuryBonus(target);
    const int32_t attackerInjury = attackerInjuryPenalty(attacker);
    // A factor of 2.0 adds 40 and its inverse 0.5 takes 20 off, so the two directions do not shift
    // the chance equally.
    const int32_t difficulty = halcyx::toIntChecked((difficultyDamageFactor(attacker, target) - 1.0f) * 40.0f);
    // Falls from 30 at no distance to 0 at a scaled 6: at 1.5 it is 0.75 x 30 = 22.5, cut to 22.
    // Long-range classes get none.
    const int32_t pointBlank = scaled < 6.0f && !longClass ? halcyx::toIntChecked((1.0f - scaled * kSixth) * 30.0f) : 0;

    const int32_t sum = pointBlank - attackerInjury - calledShot - defence - armourClass - cover - inVehicle -
        obstruction - rangePenalty + difficulty + targetInjury + size + closeBonus + accuracy + height + targeting +
        skill;
    // The raw chance keeps how far the sum lies below 0 or above 95, which the clamped chance
    // loses.
    check.rawChance = toRawChance(sum);
    int32_t chance = std::clamp(sum, 0, 95);

    const float range = weapon.getRange(attacker.handle());
    // For ranges above 15 the chance fades over the last fifth. At distance 14 of 16 the ratio is
    // 0.875, so a chance of 80 becomes 0.125 x 80 x 5 = 50. The upper bound just past 1 leaves
    // room for rounding at full range. The raw chance takes the faded value too.
    if (range > 15.0f) {
        const float ratio = distance / range;
        if (ratio > 0.8f && ratio < 1.001f) {
            chance = halcyx::toIntChecked((1.0f - ratio) * static_cast<float>(chance) * 5.0f, 0, 95, 0);
            check.rawChance = static_cast<int16_t>(chance);
        }
    }
    check.chance = static_cast<uint8_t>(chance);
    return check;
}

AttackCheck attackHitChance(Entity& attacker, Entity& target)
{
    EntityHandle item = attacker.getActiveItem();
    // Aiming at the target's own position makes the arc angle 0, so the weapon's spread cannot
    // rule the target out.
    return hitChance(attacker, target, target.position, *item.get(), WideString());
}

AttackCheck shapeHitChance(Entity& attacker, const Vector3& impact, Entity& candidate, Entity& weapon)
{
    // This check runs with the sequence test on, so a busy attacker is refused here although
    // hitChance would let it pass.
    AttackCheck check = baseHitChance(attacker, candidate, impact, weapon, WideString(), false, !candidate.isAlive());
    const Vector3 gap = (candidate.position - attacker.position).normalized() * boxGap(attacker, candidate);
    // The squared gap is compared, so 6 means a gap of about 2.45 units. A liked candidate that is
    // not standing is spared by marking it out of range.
    if (attacker.getFeelingTowards(candidate.handle()) > 0 && !candidate.isStanding() && gap.dot(gap) < 6.0f)
        check.failureFlags |= AttackCheck::BadRange;
    const WeaponMode& mode = *weapon.getWeaponMode();
    if ((check.failureFlags & AttackCheck::BadRange) == 0 &&
        isOutsideArc(mode.spread, halfTurnAngle(candidate.position - attacker.position, impact - attacker.position)))
        check.failureFlags |= AttackCheck::BadRange;
    if (check.failureFlags != 0)
        return AttackCheck(0, 0, check.failureFlags);
    AttackCheck result = hitChance(attacker, candidate, impact, weapon, WideString());
    // Just the chance is capped; the raw chance passes through as hitChance left it.
    result.chance = std::min<uint8_t>(result.chance, 70);
    return result;
}

// ---- Terms the bystander chance shares

int32_t lineOfFireCrossings(Entity& attacker, Entity& target, const Vector3& impact)
{
    return traceLineOfFire(attacker, target, impact).count;
}

float lightOnTargetFor(Entity& attacker, Entity& target, Entity& weapon)
{
    return lightOnTarget(target, weapon, *attacker.getAttributes());
}

int32_t closeDefenceAt(Entity& target, Entity& weapon, float distance)
{
    return closeDefence(target, weapon, distance);
}

int32_t armourClassAgainst(Entity& target)
{
    // A stray round meets an actor's or vehicle's whole armour class; only
    // another thing's is held to 80.
    if (target.isActor() || target.isVehicle())
        return target.getAttributes()->derived.value(Derived::ArmorClass);
    return std::min(target.getArmourClass(), 80);
}

float gapBetween(Entity& a, Entity& b)
{
    return boxGap(a, b);
}

int16_t rawChanceOf(int32_t sum)
{
    return toRawChance(sum);
}

} // namespace kyv
