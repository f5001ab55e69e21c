// Skill use on an actor: first aid, doctor and repair. The actor is the
// patient; the user brings a kit, which spends a use before the skill is
// rolled. Every draw comes from the world generator in a fixed order: the
// roll's two draws, then the critical failure's location or damage, or the
// amount healed.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/Attributes.h"
#include "game/core/PerkTable.h"
#include "game/core/SkillRoll.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace an = actorname;
using halcyx::WideString;

namespace {

// The healing base is this percentage of the skill.
constexpr int64_t kBasePercent = 35;
// First aid heals 75..125 percent of the base; doctor and repair 100..166.
constexpr int64_t kFirstAidLow = 75;
constexpr int64_t kFirstAidHigh = 125;
constexpr int64_t kDoctorLow = 100;
constexpr int64_t kDoctorHigh = 166;
// Hit points each rank of the healer perk adds to both bounds.
constexpr int64_t kHealerBonus = 4;
// The skill a doctor needs, above which he wakes an unconscious patient.
constexpr int32_t kWakeSkill = 50;
// Overdose points a successful doctor takes away.
constexpr int32_t kOverdoseRelief = 15;
// Experience: the least and the unit amount, and the most for one heal.
constexpr int32_t kExperienceUnit = 15;
constexpr int32_t kExperienceMost = 150;

int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// percent of a value, truncated toward zero.
int64_t percentOf(int64_t value, int64_t percent)
{
    return value * percent / 100;
}

// The experience a heal earns: what it healed of what was missing, within 15..150.
int32_t healExperience(int32_t healed, int32_t missing)
{
    return std::clamp(std::min(healed, missing), kExperienceUnit, kExperienceMost);
}

// A heal's experience and its message: "healFull" when the patient is whole, else "heal" with the amount.
void noteHeal(Reason& result, int32_t healed, int32_t missing, bool whole)
{
    result.experience += healExperience(healed, missing);
    if (whole) {
        result.key = WideString("healFull");
    } else {
        result.key = WideString("heal");
        result.amount = healed;
    }
}

Reason keyed(Reason result, int32_t flags, const char* key)
{
    result.flags |= flags;
    result.key = WideString(key);
    return result;
}

} // namespace

UseResult Actor::applySkill(const WideString& skill, EntityHandle user, EntityHandle tool)
{
    Reason result;
    result.thing = handle();
    if (!isAlive()) {
        result.flags |= Reason::InvalidTarget;
        return result;
    }

    const Attributes& userBlock = *user.get()->getAttributes();
    const bool organic = isOrganic();
    const bool firstAid = skill == WideString("firstAid") && organic;
    int32_t s = 0;
    if (firstAid) {
        s = userBlock.skills.value(Skills::FirstAid);
    } else if (skill == WideString("doctor") && organic) {
        s = userBlock.skills.value(Skills::Doctor);
    } else if (skill == WideString("repair") && !organic) {
        s = userBlock.skills.value(Skills::Repair);
        if (attributes_.final.otraits.value(OTraits::TightNuts) != 0)
            s /= 2;
    } else {
        result.flags |= Reason::DoesNothing;
        return result;
    }

    const int64_t base = percentOf(s, kBasePercent);
    const int64_t healerBonus = kHealerBonus * userBlock.perks.value(PerkIndex::Healer);
    const int32_t criticalBonus = userBlock.derived.value(Derived::CriticalChance);
    const int32_t missing = attributes_.final.derived.value(Derived::MaxHitPoints) - status_.hitPoints;

    // The kit spends one use before the roll, whatever the roll gives. One unit is split off a carried
    // stack; it goes back into the user's inventory unless its last use was spent.
    auto useKit = [&]() {
        EntityHandle unit = tool;
        bool splitOff = false;
        if (user.get()->holdsItem(tool) && tool.get()->getQuantity() > 1) {
            EntityHandle part;
            user.get()->removeItem(tool, part, 1, 0);
            if (part.isValid()) {
                unit = part;
                splitOff = true;
            }
        }
        Reason spent = unit.get()->applySkill(WideString(), user, handle());
        spent.post(user);
        // A kit read with no uses left, or fewer, is spent too: it never heals again.
        if (unit.get()->getLoadedAmmoCount() <= 0) {
            unit.get()->destroy();
        } else if (splitOff) {
            EntityHandle stack;
            user.get()->addItem(unit, stack, 1, true);
        }
    };

    if (firstAid) {
        if (missing <= 0)
            return keyed(result, 0x001, "healDoesntNeed");
        if (isFullyBandaged())
            return keyed(result, 0x001, "healBandaged");
        if (!tool.isValid())
            return keyed(result, 0x001, "healRequiresFirstAid");
        useKit();
        const RollResult roll = rollSkill(worldRandom(), userBlock, s, criticalBonus);
        if (roll.succeeded()) {
            ++status_.bandageLevel;
            status_.clampToLimits(attributes_.final);
            int64_t low = percentOf(base, kFirstAidLow) + healerBonus;
            int64_t high = percentOf(base, kFirstAidHigh) + healerBonus;
            if (roll.critical()) {
                low *= 2;
                high *= 2;
            }
            const int32_t healed = addStatusRandom(WideString("hitPoints"), clampToInt32(low), clampToInt32(high));
            noteHeal(result, healed, missing,
                     status_.hitPoints >= attributes_.final.derived.value(Derived::MaxHitPoints));
            return result;
        }
        if (roll.critical()) {
            const int32_t location = halcyx::toIntChecked(worldRandom().range(1.0f, 8.0f));
            int32_t extra = 0;
            if (injure(location, extra).flags != 0)
                return keyed(result, 0x001, "healFail");
            result.location = location;
            return keyed(result, 0x001, "healCriticalFail");
        }
        return keyed(result, 0x001, "healFail");
    }

    // Doctor, and repair on a machine.
    bool marked = status_.bandageLevel > 0;
    for (uint8_t flag : injured_)
        marked = marked || flag != 0;
    if (missing <= 0 && !isUnconscious() && !marked)
        return keyed(result, 0x001, "healDoesntNeed");
    if (!tool.isValid())
        return keyed(result, 0x001, organic ? "healRequiresDoctor" : "repairRequiresItem");
    useKit();

    // Waking needs no roll.
    if (isUnconscious() && s > kWakeSkill) {
        unconscious_ = 0;
        unconsciousTime_ = 0.0f;
        if (!mustStayDown()) {
            setPosture(currentAction_ == an::Fallenforward ? an::Getupforward : an::Getupback, WideString());
            fitBoxToPosture(false);
        }
        result.experience += kExperienceUnit;
    }

    const RollResult roll = rollSkill(worldRandom(), userBlock, s, criticalBonus);
    if (roll.succeeded()) {
        bool healedLimb = false;
        for (int32_t location = 1; location < BodyLocationCount; ++location) {
            if (!healLocation(location, result))
                continue;
            healedLimb = true;
            result.experience += kExperienceUnit;
            if (!roll.critical())
                break;
        }
        if (healedLimb) {
            if (roll.critical())
                result.key = WideString("healAllCripples");
            // The limbs are told at once. The experience stays with the Reason this operation returns,
            // which the caller posts: granting it with this message too would grant it twice.
            if (result.flags == 0) {
                Reason told = result;
                told.experience = 0;
                told.post(user);
            }
        }
        if (roll.critical() && !marked) {
            result.experience += 2 * kExperienceUnit;
            --status_.bandageLevel;
            status_.clampToLimits(attributes_.final);
            status_.hitPoints = attributes_.final.derived.value(Derived::MaxHitPoints);
            result.key = WideString("healFull");
            return result;
        }
        --status_.bandageLevel;
        status_.overdosePoints -= kOverdoseRelief;
        status_.clampToLimits(attributes_.final);
        const int64_t low = percentOf(base, kDoctorLow) + healerBonus;
        const int64_t high = percentOf(base, kDoctorHigh) + healerBonus;
        const int32_t healed = addStatusRandom(WideString("hitPoints"), clampToInt32(low), clampToInt32(high));
        noteHeal(result, healed, missing, status_.hitPoints >= attributes_.final.derived.value(Derived::MaxHitPoints));
        return result;
    }
    if (roll.critical()) {
        const int32_t damage = 1 + static_cast<int32_t>(worldRandom().next() % 9);
        applyDamage(user, 1, damage, 0, WideString("normal"), halcyx::Vector3());
        result.amount = damage;
        return keyed(result, 0x001, "tookDamage");
    }
    return keyed(result, 0x001, "healFail");
}

bool Actor::getApplicableSkill(WideString& skill)
{
    if (!isAlive())
        return false;
    if (skill == WideString("steal"))
        return true;
    const bool organic = isOrganic();
    const bool hurt = status_.hitPoints < attributes_.final.derived.value(Derived::MaxHitPoints);
    if ((skill == WideString("doctor") && organic) || (skill == WideString("repair") && !organic)) {
        bool injured = false;
        for (uint8_t flag : injured_)
            injured = injured || flag != 0;
        return hurt || isUnconscious() || injured || status_.bandageLevel > 0;
    }
    if (skill == WideString("firstAid") && organic)
        return hurt;
    return false;
}

WideString Actor::getActiveSkillName()
{
    if (sneakLink_.isValid())
        return WideString("sneak");
    // The reach parameter also counts a pending pick-up: it names a skill only while a skill target is set.
    if (!reachTarget_.isNull() && reachParam_ >= 0 && reachParam_ < Skills::Count)
        return WideString(Skills::names.name(reachParam_));
    return WideString();
}

bool Actor::healLocation(int32_t location, Reason& result)
{
    if (location < 0 || location >= BodyLocationCount || injured_[static_cast<size_t>(location)] == 0)
        return false;
    injured_[static_cast<size_t>(location)] = 0;
    // The head and the eyes took attribute modifiers with the injury.
    if (location == 2)
        removeAttributeEffect(headInjuryModifiers(), false, 1.0f);
    else if (location == 3)
        removeAttributeEffect(eyeInjuryModifiers(), false, 1.0f);
    result.key = WideString("healLocation");
    result.location = location;
    return true;
}

} // namespace kyv
