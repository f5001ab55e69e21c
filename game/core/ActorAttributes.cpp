/*
 * Keeps an actor's computed blocks in step with its own values and applies levels, race choice and
 * skill purchases. Data flows one way, from base to effective and, together with modifiers, to
 * final. Gaining a level and changeRace rederive the computed blocks themselves. After setRace,
 * initForRace or spendSkillPoints those blocks are out of date until the caller recomputes.
 */
#include "game/core/ActorAttributes.h"

#include <algorithm>
#include <limits>

#include "game/core/AttributeArithmetic.h"
#include "game/core/Experience.h"
#include "game/core/GameData.h"
#include "halcyx/string/WideString.h"

namespace kyv {

namespace {

// Totals above this gain no more experience.
constexpr int32_t kExperienceCeiling = 1000000000;
// The most rounds one purchase walks through the price bands.
constexpr int32_t kPurchaseRounds = 6;

} // namespace

void ActorAttributes::recompute()
{
    // Effective has to come first, because final is derived from it.
    effective.deriveBase(base);
    final.deriveFinal(effective, modifiers, false);
}

void ActorAttributes::recomputeFinal()
{
    final.deriveFinal(effective, modifiers, false);
}

bool ActorAttributes::addExperience(int32_t amount)
{
    if (amount < 1)
        return false;
    int32_t& experience = base.traits.values[Traits::Experience];
    // The level is not stored but worked out from the experience, so a gain shows as a difference
    // between the levels before and after the addition.
    const int32_t oldLevel = levelForExperience(experience);
    if (experience > kExperienceCeiling)
        return false;
    experience = saturatingAdd(experience, amount);
    const int32_t newLevel = levelForExperience(experience);
    // The experience is kept in base, but the computed blocks are not rederived on this path.
    if (newLevel == oldLevel)
        return false;

    // Endurance 7 gives 7 / 2 + 3 = 6 hit points per level, or 12 with the perk below. This and
    // the rates that follow are read once, so several levels gained together all use the values
    // from before the gain.
    int64_t gain = effective.stats.values[Stats::Endurance] / 2 + 3;
    if (final.perks.ranks[PerkIndex::BrutishHulk] != 0)
        gain *= 2;
    const int32_t lifegiver = final.perks.ranks[PerkIndex::Lifegiver];
    const int32_t skillPerLevel = final.derived.values[Derived::SkillPerLevel];
    const int32_t levelsPerPerk = final.derived.values[Derived::LevelsPerPerk];
    for (int32_t level = oldLevel; level < newLevel; ++level) {
        base.levSincePerk = saturatingAdd(base.levSincePerk, 1);
        // With 3 levels per perk and a counter at 2, the next level grants a perk and restarts the
        // counter at 0.
        if (base.levSincePerk >= levelsPerPerk) {
            base.levSincePerk = 0;
            base.traits.values[Traits::PerksToTake] = saturatingAdd(base.traits.values[Traits::PerksToTake], 1);
        }
        int32_t& skillPoints = base.traits.values[Traits::SkillPoints];
        skillPoints = saturatingAdd(skillPoints, skillPerLevel);
        int32_t& maxHitPoints = base.derived.values[Derived::MaxHitPoints];
        maxHitPoints = saturatingAdd(maxHitPoints, gain);
        if (lifegiver >= 1)
            maxHitPoints = saturatingAdd(maxHitPoints, 4 * int64_t{lifegiver});
    }
    recompute();
    return true;
}

void ActorAttributes::setRace(const halcyx::WideString& name)
{
    const int32_t race = gameData.raceIndexOf(name);
    base.traits.values[Traits::Race] = race;
    base.otraits.setByName(gameData.getTraitType(race), 1);
}

void ActorAttributes::initForRace(const halcyx::WideString& name)
{
    base = Attributes();
    setRace(name);
    // Needs the race index that setRace has just stored in the fresh block.
    base.stats = gameData.getRaceBaseStats(base.traits.values[Traits::Race]).starting;
    base.traits.values[Traits::Sex] = Traits::Male;
    base.traits.values[Traits::Age] = 19;
    base.traits.values[Traits::StatsAvailable] = 5;
    base.traits.values[Traits::TagsAvailable] = 3;
    base.levSincePerk = 1;
}

void ActorAttributes::changeRace(const halcyx::WideString& name, bool ignoreRaceLimits)
{
    setRace(name);
    effective.deriveBase(base);
    final.deriveFinal(effective, modifiers, ignoreRaceLimits);
}

// Each round buys within one price band. With 10 points and 3 steps left in a band priced 2, it
// buys 3 for 6 and takes 4 points on to the next band. The budget is the points argument; the
// actor's SkillPoints are lowered by the cost but not compared with it.
int32_t ActorAttributes::spendSkillPoints(int32_t skill, int32_t points)
{
    if (skill < 0 || skill >= Skills::Count)
        return points;
    // The price follows the skill without temporary effects.
    Attributes scratch;
    scratch.deriveFinal(effective, Attributes(), false);
    const bool tagged = base.skills.tags[skill] != 0;
    int32_t value = scratch.skills.values[skill];
    int32_t& owned = base.skills.values[skill];
    int32_t& skillPoints = base.traits.values[Traits::SkillPoints];
    for (int32_t round = 0; round < kPurchaseRounds; ++round) {
        const Skills::CostBand band = Skills::skillCostBand(value);
        int32_t room = band.pointsLeft;
        if (room < 1 || band.price < 1)
            break;
        int32_t bought = points / band.price;
        if (bought < 1)
            break;
        // A purchase raises a tagged skill by 2, so it needs half as many to fill the band,
        // rounded up: 5 left means 3 purchases and a rise of 6.
        if (tagged)
            room = room / 2 + room % 2;
        bought = std::min(bought, room);
        const int32_t rise = tagged ? 2 * bought : bought;
        owned = saturatingAdd(owned, rise);
        value = saturatingAdd(value, rise);
        const int32_t price = bought * band.price;
        skillPoints = saturatingAdd(skillPoints, -int64_t{price});
        points -= price;
    }
    // What remains is too little for the next price, or was left when the bands or the rounds ran
    // out.
    return points;
}

} // namespace kyv
