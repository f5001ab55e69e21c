// The derivation of the effective and final blocks, the skill formulas and
// a character's point value. Every sum is formed in 64 bits and saturated to
// the 32-bit range, so extreme data can never overflow.
#include <algorithm>

#include "game/core/AttributeArithmetic.h"
#include "game/core/Attributes.h"
#include "game/core/GameData.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

namespace {

void add(int32_t& value, int64_t amount)
{
    value = saturatingAdd(value, amount);
}

struct Bonus {
    int32_t index;
    int32_t amount;
};

template <size_t N> void addAll(int32_t* values, const Bonus (&bonuses)[N])
{
    for (const Bonus& bonus : bonuses)
        add(values[bonus.index], bonus.amount);
}

using D = Derived;
using S = Skills;
using T = OTraits;

constexpr Bonus kStartingDerived[] = {{D::MaxCarryWeight, 25}, {D::MaxActionPoints, 5}, {D::HealRate, 1},
                                      {D::MeleeDamage, 1},     {D::SkillPerLevel, 5},   {D::LevelsPerPerk, 4}};
constexpr Bonus kStartingSkills[] = {{S::SmallGuns, 5}, {S::Unarmed, 30},  {S::MeleeWeapons, 20},
                                     {S::FirstAid, 30}, {S::Lockpick, 10}, {S::Traps, 10}};

constexpr Bonus kHuman[] = {{D::MaxHitPoints, 15}, {D::LevelsPerPerk, -1}, {D::ElectricalResist, 10}};
constexpr Bonus kSallowkin[] = {
    {D::MaxHitPoints, 10}, {D::RadiationResist, 40}, {D::PoisonResist, 10}, {D::ElectricalResist, 10}};
constexpr Bonus kHulker[] = {
    {D::MaxHitPoints, 25},  {D::BonusDamage, 6},       {D::NormalThresh, 5},     {D::EnergyThresh, 2},
    {D::FireThresh, 5},     {D::GasThresh, 5},         {D::ExplodeThresh, 3},    {D::ElectricalThresh, 2},
    {D::NormalResist, 25},  {D::EnergyResist, 10},     {D::FireResist, 15},      {D::GasResist, 30},
    {D::ExplodeResist, 10}, {D::ElectricalResist, 10}, {D::RadiationResist, 20}, {D::PoisonResist, 20}};
constexpr Bonus kHornmaw[] = {{D::MaxHitPoints, 30},    {D::BonusDamage, 3},    {D::NormalThresh, 5},
                              {D::EnergyThresh, 3},     {D::GasThresh, 5},      {D::ExplodeThresh, 2},
                              {D::ElectricalThresh, 2}, {D::NormalResist, 15},  {D::EnergyResist, 10},
                              {D::GasResist, 25},       {D::ExplodeResist, 10}, {D::ElectricalResist, 10},
                              {D::RadiationResist, 10}};
constexpr Bonus kRobot[] = {{D::SkillPerLevel, 5},  {D::NormalThresh, 16},     {D::EnergyThresh, 4},
                            {D::FireThresh, 20},    {D::ExplodeThresh, 4},     {D::NormalResist, 50},
                            {D::EnergyResist, 15},  {D::FireResist, 55},       {D::GasResist, 100},
                            {D::ExplodeResist, 15}, {D::ElectricalResist, -50}};
constexpr Bonus kDog[] = {{D::MaxHitPoints, 8}, {D::LevelsPerPerk, -2}, {D::ElectricalResist, 10}};

// The race bonuses of the first race flag set, in the flags' order of precedence.
void addRaceBonuses(Attributes& block)
{
    const uint8_t* flags = block.otraits.flags;
    int32_t* derived = block.derived.values;
    if (flags[T::Human]) {
        addAll(derived, kHuman);
    } else if (flags[T::Sallowkin]) {
        addAll(derived, kSallowkin);
    } else if (flags[T::Hulker]) {
        addAll(derived, kHulker);
    } else if (flags[T::Hornmaw]) {
        addAll(derived, kHornmaw);
    } else if (flags[T::RobotHumanoid]) {
        addAll(derived, kRobot);
        derived[D::LevelsPerPerk] = 99;
        derived[D::RadiationResist] = 100;
        derived[D::PoisonResist] = 100;
    } else if (flags[T::Dog]) {
        addAll(derived, kDog);
    }
}

// The effects of the optional traits, in their fixed order.
void addTraitEffects(Attributes& block)
{
    const uint8_t* flags = block.otraits.flags;
    int32_t* stats = block.stats.values;
    int32_t* derived = block.derived.values;
    int32_t* skills = block.skills.values;
    if (flags[T::Bruiser]) {
        add(stats[Stats::Strength], 2);
        add(derived[D::MaxActionPoints], -2);
    }
    if (flags[T::FastMetabolism])
        add(derived[D::HealRate], 2);
    if (flags[T::SmallFrame]) {
        add(derived[D::MaxCarryWeight], -50);
        add(stats[Stats::Agility], 1);
    }
    if (flags[T::Finesse]) {
        add(derived[D::CriticalChance], 10);
        add(derived[D::BonusDamage], -25);
    }
    if (flags[T::Kamikaze])
        add(derived[D::BonusDamage], 25);
    if (flags[T::HeavyHanded])
        add(derived[D::MeleeDamage], 4);
    if (flags[T::GoodNatured]) {
        addAll(skills,
               {{S::SmallGuns, -10},
                {S::BigGuns, -10},
                {S::EnergyWeapons, -10},
                {S::Unarmed, -10},
                {S::MeleeWeapons, -10},
                {S::Throwing, -10},
                {S::FirstAid, 20},
                {S::Doctor, 20},
                {S::Barter, 20}});
    }
    if (flags[T::Skilled]) {
        add(derived[D::SkillPerLevel], 5);
        add(derived[D::LevelsPerPerk], 1);
    }
    if (flags[T::Gifted]) {
        for (int32_t& stat : block.stats.values)
            add(stat, 1);
        for (int32_t& skill : block.skills.values)
            add(skill, -10);
        add(derived[D::SkillPerLevel], -5);
    }
    if (flags[T::Lumwight])
        add(derived[D::RadiationResist], 35);
    if (flags[T::TechWizard]) {
        addAll(skills, {{S::Science, 20}, {S::Repair, 20}, {S::Lockpick, 20}});
        add(stats[Stats::Perception], -1);
    }
    if (flags[T::OneHander])
        addAll(skills, {{S::SmallGuns, 10}, {S::Throwing, 10}, {S::Unarmed, 10}, {S::BigGuns, -30}});
    if (flags[T::FearTheReaper])
        add(derived[D::LevelsPerPerk], -1);
    if (flags[T::VatSkin])
        add(derived[D::ArmorClass], 10);
    if (flags[T::HamFisted]) {
        addAll(skills,
               {{S::Traps, -10},
                {S::Repair, -10},
                {S::Lockpick, -10},
                {S::Science, -10},
                {S::Doctor, -10},
                {S::FirstAid, -10}});
        block.skills.tags[S::Unarmed] = 1;
    }
    if (flags[T::Domesticated])
        add(stats[Stats::Intelligence], 2);
    if (flags[T::TightNuts]) {
        addAll(
            derived,
            {{D::NormalThresh, 5}, {D::EnergyThresh, 5}, {D::FireThresh, 5}, {D::GasThresh, 5}, {D::ExplodeThresh, 5}});
    }
    if (flags[T::EmpShielding]) {
        add(stats[Stats::Agility], -2);
        add(derived[D::ElectricalResist], 30);
    }
    if (flags[T::BetaSoftware])
        add(block.traits.values[Traits::TagsAvailable], 1);
}

// The race's maximum of each primary statistic (the third statistic row).
Stats raceMaximum(int32_t race)
{
    return gameData.getRaceBaseStats(race).maximum;
}

} // namespace

void Attributes::deriveBase(const Attributes& source)
{
    assign(source);
    addAll(derived.values, kStartingDerived);
    addAll(skills.values, kStartingSkills);
    addRaceBonuses(*this);
    addTraitEffects(*this);
    if (perks.ranks[PerkIndex::DivineFavour] != 0)
        add(derived.values[D::LevelsPerPerk], -1);
}

void Attributes::deriveFinal(const Attributes& effective, const Attributes& modifiers, bool ignoreRaceLimits)
{
    assign(effective);
    int32_t* st = stats.values;
    int32_t* d = derived.values;
    const uint8_t* flags = otraits.flags;

    add(d[D::SkillPerLevel], 2 * int64_t{st[Stats::Intelligence]});
    stats.addScaled(modifiers.stats, 1.0f);
    derived.addScaled(modifiers.derived, 1.0f);
    skills.addScaled(modifiers.skills, 1.0f);
    chems.addScaled(modifiers.chems, 1.0f);
    if (flags[T::DoAdrenalineRush])
        add(st[Stats::Strength], perks.ranks[PerkIndex::AdrenalineRush]);
    if (!ignoreRaceLimits) {
        const Stats maximum = raceMaximum(traits.values[Traits::Race]);
        for (int32_t i = 0; i < Stats::Count; ++i) {
            const int32_t high = saturatingAdd(maximum.values[i], 2);
            st[i] = std::max(std::min(st[i], high), 1);
        }
    }

    const int64_t strength = st[Stats::Strength];
    const int64_t endurance = st[Stats::Endurance];
    const int64_t agility = st[Stats::Agility];
    add(d[D::MaxCarryWeight], 25 * strength);
    add(d[D::CriticalChance], st[Stats::Luck]);
    add(d[D::MaxActionPoints], agility / 2);
    add(d[D::HealRate], std::max<int64_t>((endurance - 3) / 3, 0));
    add(d[D::MaxHitPoints], strength + 2 * endurance);
    if (!flags[T::FastMetabolism]) {
        add(d[D::RadiationResist], 2 * endurance);
        add(d[D::PoisonResist], 5 * endurance);
    }
    if (!flags[T::Kamikaze])
        add(d[D::ArmorClass], agility);
    if (flags[T::DoHthEvade])
        add(d[D::ArmorClass], int64_t{perks.ranks[PerkIndex::HthEvade]} * skills.values[S::Unarmed] / 8);
    add(d[D::ArmorClass], modifiers.traits.values[Traits::BonusAC]);
    add(d[D::MeleeDamage], std::max<int64_t>(strength - (flags[T::Domesticated] ? 10 : 6), 0));
    if (flags[T::DoLastStand]) {
        const int64_t bonus = 10 * int64_t{perks.ranks[PerkIndex::LastStand]};
        for (int32_t i = D::NormalResist; i <= D::ElectricalResist; ++i)
            add(d[i], bonus);
        add(d[D::RadiationResist], bonus);
        add(d[D::PoisonResist], bonus);
    }
    if (flags[T::DoTipsyBrawler])
        add(skills.values[S::Unarmed], 20);
    if (flags[T::NightPerson]) {
        const int32_t change = flags[T::DoNightPerson] ? 1 : -1;
        add(st[Stats::Intelligence], change);
        add(st[Stats::Perception], change);
    }
    skills.addFromStats(stats);
}

void Skills::addFromStats(const Stats& stats)
{
    const int64_t st = stats.values[Stats::Strength];
    const int64_t pe = stats.values[Stats::Perception];
    const int64_t en = stats.values[Stats::Endurance];
    const int64_t ch = stats.values[Stats::Charisma];
    const int64_t in = stats.values[Stats::Intelligence];
    const int64_t ag = stats.values[Stats::Agility];
    const int64_t lk = stats.values[Stats::Luck];
    const int64_t added[Count] = {
        4 * ag, 2 * ag,  2 * ag, 2 * (st + ag), 2 * (st + ag), 4 * ag, 2 * (pe + in),   pe + in,       3 * ag, pe + ag,
        3 * ag, pe + ag, 4 * in, 3 * in,        2 * (pe + ag), 4 * ch, 3 * lk + 2 * in, 2 * (en + in),
    };
    for (int32_t i = 0; i < Count; ++i)
        values[i] = saturatingAdd(values[i], added[i] + (tags[i] ? 20 : 0));
}

int32_t Attributes::pointValue() const
{
    struct RaceWeight {
        int32_t flag;
        int32_t weight;
    };
    constexpr RaceWeight kWeights[] = {{T::Hulker, 5000},  {T::RobotHumanoid, 20000}, {T::Dog, 250},
                                       {T::Hornmaw, 4000}, {T::Human, 1000},          {T::Sallowkin, 1000}};
    int64_t total = 0;
    bool anyRace = false;
    for (const RaceWeight& race : kWeights) {
        if (otraits.flags[race.flag]) {
            total += race.weight;
            anyRace = true;
        }
    }
    if (!anyRace)
        total = 1000;
    const float scaled = static_cast<float>(traits.values[Traits::Experience]) * 0.001f;
    int64_t e = halcyx::toIntChecked(halcyx::strictSqrt(scaled) * 1000.0f);
    if (otraits.flags[T::Dog])
        e /= 2;
    return saturatingAdd(0, total + e);
}

} // namespace kyv
