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

// Adds in place through saturatingAdd, so a sum past either end of the 32-bit range stops at that
// end instead of wrapping. The amount is 64-bit so that callers can pass products such as 25 *
// strength without narrowing them first.
void bump(int32_t& value, int64_t amount)
{
    value = saturatingAdd(value, amount);
}

// One table entry: the slot of a value array and the signed amount added to it.
struct Bonus {
    int32_t index;
    int32_t amount;
};

// N is deduced from the argument, so both the named tables and the braced lists written at the
// call work. Indices are not checked: each must be a valid slot of the array passed, and derived
// and skill indices must not be mixed. An index listed twice would be added twice.
template <size_t N> void addAll(int32_t* values, const Bonus (&bonuses)[N])
{
    for (const Bonus& bonus : bonuses)
        bump(values[bonus.index], bonus.amount);
}

using Dv = Derived;
using Sk = Skills;
using Ot = OTraits;

// Given to every block before the race is looked at, so the race tables hold differences from
// these values. LevelsPerPerk starts at 4: a human's -1 makes it 3, a dog's -2 makes it 2.
constexpr Bonus kStartingDerived[] = {{Dv::MaxCarryWeight, 25}, {Dv::MaxActionPoints, 5}, {Dv::HealRate, 1},
                                      {Dv::MeleeDamage, 1},     {Dv::SkillPerLevel, 5},   {Dv::LevelsPerPerk, 4}};
constexpr Bonus kStartingSkills[] = {{Sk::SmallGuns, 5}, {Sk::Unarmed, 30},  {Sk::MeleeWeapons, 20},
                                     {Sk::FirstAid, 30}, {Sk::Lockpick, 10}, {Sk::Traps, 10}};

constexpr Bonus kHuman[] = {{Dv::MaxHitPoints, 15}, {Dv::LevelsPerPerk, -1}, {Dv::ElectricalResist, 10}};
constexpr Bonus kSallowkin[] = {
    {Dv::MaxHitPoints, 10}, {Dv::RadiationResist, 40}, {Dv::PoisonResist, 10}, {Dv::ElectricalResist, 10}};
constexpr Bonus kHulker[] = {
    {Dv::MaxHitPoints, 25},  {Dv::BonusDamage, 6},       {Dv::NormalThresh, 5},     {Dv::EnergyThresh, 2},
    {Dv::FireThresh, 5},     {Dv::GasThresh, 5},         {Dv::ExplodeThresh, 3},    {Dv::ElectricalThresh, 2},
    {Dv::NormalResist, 25},  {Dv::EnergyResist, 10},     {Dv::FireResist, 15},      {Dv::GasResist, 30},
    {Dv::ExplodeResist, 10}, {Dv::ElectricalResist, 10}, {Dv::RadiationResist, 20}, {Dv::PoisonResist, 20}};
constexpr Bonus kHornmaw[] = {{Dv::MaxHitPoints, 30},    {Dv::BonusDamage, 3},    {Dv::NormalThresh, 5},
                              {Dv::EnergyThresh, 3},     {Dv::GasThresh, 5},      {Dv::ExplodeThresh, 2},
                              {Dv::ElectricalThresh, 2}, {Dv::NormalResist, 15},  {Dv::EnergyResist, 10},
                              {Dv::GasResist, 25},       {Dv::ExplodeResist, 10}, {Dv::ElectricalResist, 10},
                              {Dv::RadiationResist, 10}};
// SkillPerLevel adds to the starting 5 and gives 10. LevelsPerPerk and the radiation and poison
// resistances are absent because addRaceBonuses assigns them outright.
constexpr Bonus kRobot[] = {{Dv::SkillPerLevel, 5},  {Dv::NormalThresh, 16},     {Dv::EnergyThresh, 4},
                            {Dv::FireThresh, 20},    {Dv::ExplodeThresh, 4},     {Dv::NormalResist, 50},
                            {Dv::EnergyResist, 15},  {Dv::FireResist, 55},       {Dv::GasResist, 100},
                            {Dv::ExplodeResist, 15}, {Dv::ElectricalResist, -50}};
constexpr Bonus kDog[] = {{Dv::MaxHitPoints, 8}, {Dv::LevelsPerPerk, -2}, {Dv::ElectricalResist, 10}};

// The race bonuses of the first race flag set, in the flags' order of precedence.
void addRaceBonuses(Attributes& block)
{
    const uint8_t* flags = block.otraits.flags;
    int32_t* derived = block.derived.values;
    if (flags[Ot::Human]) {
        addAll(derived, kHuman);
    } else if (flags[Ot::Sallowkin]) {
        addAll(derived, kSallowkin);
    } else if (flags[Ot::Hulker]) {
        addAll(derived, kHulker);
    } else if (flags[Ot::Hornmaw]) {
        addAll(derived, kHornmaw);
    } else if (flags[Ot::RobotHumanoid]) {
        addAll(derived, kRobot);
        // These three are assignments, not additions: they discard the starting 4 and whatever the
        // source block carried. Traits are added afterwards and still count, so Skilled turns 99
        // into 100 and Lumwight turns a radiation resistance of 100 into 135.
        derived[Dv::LevelsPerPerk] = 99;
        derived[Dv::RadiationResist] = 100;
        derived[Dv::PoisonResist] = 100;
    } else if (flags[Ot::Dog]) {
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
    if (flags[Ot::Bruiser]) {
        bump(stats[Stats::Strength], 2);
        bump(derived[Dv::MaxActionPoints], -2);
    }
    // The other half of this trait is in deriveFinal, where the flag withholds the endurance share
    // of radiation and poison resistance.
    if (flags[Ot::FastMetabolism])
        bump(derived[Dv::HealRate], 2);
    if (flags[Ot::SmallFrame]) {
        bump(derived[Dv::MaxCarryWeight], -50);
        bump(stats[Stats::Agility], 1);
    }
    if (flags[Ot::Finesse]) {
        bump(derived[Dv::CriticalChance], 10);
        bump(derived[Dv::BonusDamage], -25);
    }
    // Cancels the -25 of Finesse when both are set. deriveFinal also reads this flag and then
    // leaves agility out of the armor class.
    if (flags[Ot::Kamikaze])
        bump(derived[Dv::BonusDamage], 25);
    if (flags[Ot::HeavyHanded])
        bump(derived[Dv::MeleeDamage], 4);
    // Nothing here stops at zero: small guns go from the starting 5 to -5, and the statistics'
    // share is added only later by addFromStats.
    if (flags[Ot::GoodNatured]) {
        addAll(skills,
               {{Sk::SmallGuns, -10},
                {Sk::BigGuns, -10},
                {Sk::EnergyWeapons, -10},
                {Sk::Unarmed, -10},
                {Sk::MeleeWeapons, -10},
                {Sk::Throwing, -10},
                {Sk::FirstAid, 20},
                {Sk::Doctor, 20},
                {Sk::Barter, 20}});
    }
    if (flags[Ot::Skilled]) {
        bump(derived[Dv::SkillPerLevel], 5);
        bump(derived[Dv::LevelsPerPerk], 1);
    }
    // Each point of a statistic comes back through the skill formulas: a skill fed by 4 * agility
    // loses 10 here and regains 4 there, unless the race limit absorbs the extra point. The -5
    // cancels the +5 of Skilled.
    if (flags[Ot::Gifted]) {
        for (int32_t& stat : block.stats.values)
            bump(stat, 1);
        for (int32_t& skill : block.skills.values)
            bump(skill, -10);
        bump(derived[Dv::SkillPerLevel], -5);
    }
    if (flags[Ot::Lumwight])
        bump(derived[Dv::RadiationResist], 35);
    if (flags[Ot::TechWizard]) {
        addAll(skills, {{Sk::Science, 20}, {Sk::Repair, 20}, {Sk::Lockpick, 20}});
        bump(stats[Stats::Perception], -1);
    }
    if (flags[Ot::OneHander])
        addAll(skills, {{Sk::SmallGuns, 10}, {Sk::Throwing, 10}, {Sk::Unarmed, 10}, {Sk::BigGuns, -30}});
    if (flags[Ot::FearTheReaper])
        bump(derived[Dv::LevelsPerPerk], -1);
    if (flags[Ot::VatSkin])
        bump(derived[Dv::ArmorClass], 10);
    if (flags[Ot::HamFisted]) {
        addAll(skills,
               {{Sk::Traps, -10},
                {Sk::Repair, -10},
                {Sk::Lockpick, -10},
                {Sk::Science, -10},
                {Sk::Doctor, -10},
                {Sk::FirstAid, -10}});
        // Only the flag is set here; addFromStats later turns it into 20 points. If the skill is
        // already tagged, nothing is gained.
        block.skills.tags[Sk::Unarmed] = 1;
    }
    if (flags[Ot::Domesticated])
        bump(stats[Stats::Intelligence], 2);
    if (flags[Ot::TightNuts]) {
        addAll(derived,
               {{Dv::NormalThresh, 5},
                {Dv::EnergyThresh, 5},
                {Dv::FireThresh, 5},
                {Dv::GasThresh, 5},
                {Dv::ExplodeThresh, 5}});
    }
    if (flags[Ot::EmpShielding]) {
        bump(stats[Stats::Agility], -2);
        bump(derived[Dv::ElectricalResist], 30);
    }
    if (flags[Ot::BetaSoftware])
        bump(block.traits.values[Traits::TagsAvailable], 1);
}

// The race's maximum of each primary statistic (the third statistic row).
Stats raceMaximum(int32_t race)
{
    return gameData.getRaceBaseStats(race).maximum;
}

} // namespace

// Starts from a copy of the source and adds to what it holds, so the source must be a block
// without these bonuses; feeding a result back in would count them twice. The race must come
// before the traits, because the robot's assignments would wipe out trait changes to the same
// values.
void Attributes::deriveBase(const Attributes& source)
{
    assign(source);
    addAll(derived.values, kStartingDerived);
    addAll(skills.values, kStartingSkills);
    addRaceBonuses(*this);
    addTraitEffects(*this);
    // Any nonzero rank takes off exactly one level; higher ranks add nothing.
    if (perks.ranks[PerkIndex::DivineFavour] != 0)
        bump(derived.values[Dv::LevelsPerPerk], -1);
}

// Builds the final block from a copy of the effective one, so nothing carries over from an earlier
// call. The order matters: modifiers first, then the race limits, then the values computed from
// the limited statistics, and the skills last.
void Attributes::deriveFinal(const Attributes& effective, const Attributes& modifiers, bool ignoreRaceLimits)
{
    assign(effective);
    int32_t* st = stats.values;
    int32_t* d = derived.values;
    const uint8_t* flags = otraits.flags;

    // Must run before the modifiers are added, so that a temporary change of intelligence does not
    // alter the skill points per level. Intelligence 6 adds 12.
    bump(d[Dv::SkillPerLevel], 2 * int64_t{st[Stats::Intelligence]});
    stats.addScaled(modifiers.stats, 1.0f);
    derived.addScaled(modifiers.derived, 1.0f);
    skills.addScaled(modifiers.skills, 1.0f);
    chems.addScaled(modifiers.chems, 1.0f);
    // Added before the limits are applied, so the bonus cannot lift strength past the race's cap.
    if (flags[Ot::DoAdrenalineRush])
        bump(st[Stats::Strength], perks.ranks[PerkIndex::AdrenalineRush]);
    if (!ignoreRaceLimits) {
        const Stats maximum = raceMaximum(traits.values[Traits::Race]);
        for (int32_t i = 0; i < Stats::Count; ++i) {
            // A statistic may exceed the race maximum by 2: with a maximum of 10, a 14 becomes 12
            // and a -1 becomes 1. The floor of 1 is applied last and so wins over the cap. With
            // ignoreRaceLimits neither bound holds, and the formulas below may see zero or
            // negative statistics.
            const int32_t high = saturatingAdd(maximum.values[i], 2);
            st[i] = std::max(std::min(st[i], high), 1);
        }
    }

    // Widened to 64 bits so that the products below cannot overflow before bump saturates them.
    const int64_t strength = st[Stats::Strength];
    const int64_t endurance = st[Stats::Endurance];
    const int64_t agility = st[Stats::Agility];
    bump(d[Dv::MaxCarryWeight], 25 * strength);
    bump(d[Dv::CriticalChance], st[Stats::Luck]);
    bump(d[Dv::MaxActionPoints], agility / 2);
    // Endurance 5 adds nothing, 6 adds 1 and 9 adds 2; the floor of 0 keeps an endurance of 0 or
    // less from lowering the rate.
    bump(d[Dv::HealRate], std::max<int64_t>((endurance - 3) / 3, 0));
    bump(d[Dv::MaxHitPoints], strength + 2 * endurance);
    if (!flags[Ot::FastMetabolism]) {
        bump(d[Dv::RadiationResist], 2 * endurance);
        bump(d[Dv::PoisonResist], 5 * endurance);
    }
    if (!flags[Ot::Kamikaze])
        bump(d[Dv::ArmorClass], agility);
    // Reads the skill before the brawler bonus, the statistics and the tag are added, so moving
    // those steps up would raise the armor class. It multiplies before dividing: rank 2 with a
    // skill of 30 gives 60 / 8 = 7.
    if (flags[Ot::DoHthEvade])
        bump(d[Dv::ArmorClass], int64_t{perks.ranks[PerkIndex::HthEvade]} * skills.values[Sk::Unarmed] / 8);
    // Taken straight from the modifiers because their traits are not merged above with the other
    // groups.
    bump(d[Dv::ArmorClass], modifiers.traits.values[Traits::BonusAC]);
    // Strength 8 adds 2, or nothing with Domesticated, whose threshold is 10.
    bump(d[Dv::MeleeDamage], std::max<int64_t>(strength - (flags[Ot::Domesticated] ? 10 : 6), 0));
    if (flags[Ot::DoLastStand]) {
        const int64_t bonus = 10 * int64_t{perks.ranks[PerkIndex::LastStand]};
        // Relies on the resistances being consecutive in Derived; a value inserted between the two
        // ends would receive the bonus too.
        for (int32_t i = Dv::NormalResist; i <= Dv::ElectricalResist; ++i)
            bump(d[i], bonus);
        bump(d[Dv::RadiationResist], bonus);
        bump(d[Dv::PoisonResist], bonus);
    }
    if (flags[Ot::DoTipsyBrawler])
        bump(skills.values[Sk::Unarmed], 20);
    // Comes after the limits, so a statistic can end one point outside them, and after
    // SkillPerLevel, which therefore does not change. It must stay before addFromStats so that the
    // skills follow the shifted statistics.
    if (flags[Ot::NightPerson]) {
        const int32_t change = flags[Ot::DoNightPerson] ? 1 : -1;
        bump(st[Stats::Intelligence], change);
        bump(st[Stats::Perception], change);
    }
    skills.addFromStats(stats);
}

// Adds to the skills already present, so it must run once per derivation, after the statistics are
// final.
void Skills::addFromStats(const Stats& stats)
{
    const int64_t st = stats.values[Stats::Strength];
    const int64_t pe = stats.values[Stats::Perception];
    const int64_t en = stats.values[Stats::Endurance];
    const int64_t ch = stats.values[Stats::Charisma];
    const int64_t in = stats.values[Stats::Intelligence];
    const int64_t ag = stats.values[Stats::Agility];
    const int64_t lk = stats.values[Stats::Luck];
    // Entries are matched to skills by position, so reordering the skill indices means reordering
    // this list. With agility 5 the first entry gives 20, and a tag raises that to 40.
    const int64_t added[Count] = {
        4 * ag, 2 * ag,  2 * ag, 2 * (st + ag), 2 * (st + ag), 4 * ag, 2 * (pe + in),   pe + in,       3 * ag, pe + ag,
        3 * ag, pe + ag, 4 * in, 3 * in,        2 * (pe + ag), 4 * ch, 3 * lk + 2 * in, 2 * (en + in),
    };
    for (int32_t i = 0; i < Count; ++i)
        values[i] = saturatingAdd(values[i], added[i] + (tags[i] ? 20 : 0));
}

// Adds a race weight to a share that grows with the square root of experience: a human with 4000
// experience scores 1000 + sqrt(4) * 1000 = 3000. Unlike addRaceBonuses, it sums the weights of
// all race flags set; a block with none counts as 1000.
int32_t Attributes::pointValue() const
{
    struct RaceWeight {
        int32_t flag;
        int32_t weight;
    };
    constexpr RaceWeight kWeights[] = {{Ot::Hulker, 5000},  {Ot::RobotHumanoid, 20000}, {Ot::Dog, 250},
                                       {Ot::Hornmaw, 4000}, {Ot::Human, 1000},          {Ot::Sallowkin, 1000}};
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
    // Halves only the experience share: a dog with 4000 experience scores 250 + 1000 = 1250.
    if (otraits.flags[Ot::Dog])
        e /= 2;
    // Adding to 0 serves to clamp the 64-bit total to the 32-bit result.
    return saturatingAdd(0, total + e);
}

} // namespace kyv
