// The effective and final blocks, levelling, race set-up, skill purchase and
// point value, over the fixture's race table (statistics 1 / 5 / 10).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/ActorAttributes.h"
#include "game/core/Experience.h"
#include "tests/game/core/RaceTableFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;
using D = Derived;
using S = Skills;
using T = OTraits;

constexpr int32_t kHuman = 0;  // "KYV"
constexpr int32_t kHulker = 9; // maximum 12 in the fixture

class Derivation : public RaceTableFixture {
protected:
    // A base block of a race with every statistic at a value.
    static Attributes baseOf(int32_t race, int32_t stat)
    {
        // Only the race number is set, not a race flag, so blocks from here get no race bonus
        // unless a test sets the flag itself.
        Attributes base;
        base.traits.values[Traits::Race] = race;
        for (int32_t& value : base.stats.values)
            value = stat;
        return base;
    }
    // First stage: race bonuses and starting values on top of the base block, before the formulas
    // that use the statistics.
    static Attributes effectiveOf(const Attributes& base)
    {
        Attributes effective;
        effective.deriveBase(base);
        return effective;
    }
    // Both stages in a row. The effective block is made anew from the base each time, so nothing
    // carries over from an earlier derivation.
    static Attributes finalOf(const Attributes& base, const Attributes& modifiers = Attributes(),
                              bool ignoreRaceLimits = false)
    {
        Attributes final;
        final.deriveFinal(effectiveOf(base), modifiers, ignoreRaceLimits);
        return final;
    }
};

// Flags are stored by index, so their order in a case does not matter. The last two cases set two
// race flags and show which one wins: Human over Hulker, and Hornmaw over Dog.
TEST_F(Derivation, StartingValuesAndRaceBonusesByTheFirstRaceFlag)
{
    struct Case {
        const char* what;
        std::initializer_list<int32_t> flags;
        int32_t hitPoints, levelsPerPerk, skillPerLevel, normalThresh, gasResist, electricalResist, radiation, poison,
            bonusDamage;
    };
    const Case cases[] = {
        {"no race flag", {}, 0, 4, 5, 0, 0, 0, 0, 0, 0},
        {"Human", {T::Human}, 15, 3, 5, 0, 0, 10, 0, 0, 0},
        {"Sallowkin", {T::Sallowkin}, 10, 4, 5, 0, 0, 10, 40, 10, 0},
        {"Hulker", {T::Hulker}, 25, 4, 5, 5, 30, 10, 20, 20, 6},
        {"Hornmaw", {T::Hornmaw}, 30, 4, 5, 5, 25, 10, 10, 0, 3},
        {"RobotHumanoid", {T::RobotHumanoid}, 0, 99, 10, 16, 100, -50, 100, 100, 0},
        {"Dog", {T::Dog}, 8, 2, 5, 0, 0, 10, 0, 0, 0},
        {"Human before Hulker", {T::Hulker, T::Human}, 15, 3, 5, 0, 0, 10, 0, 0, 0},
        {"Hornmaw before Dog", {T::Dog, T::Hornmaw}, 30, 4, 5, 5, 25, 10, 10, 0, 3},
    };
    for (const Case& c : cases) {
        // The statistics stay at 0, and deriveBase applies no formulas, so MaxHitPoints here is
        // the race bonus alone.
        Attributes base;
        for (int32_t flag : c.flags)
            base.otraits.flags[flag] = 1;
        const Attributes e = effectiveOf(base);
        const int32_t* d = e.derived.values;
        EXPECT_EQ(d[D::MaxHitPoints], c.hitPoints) << c.what;
        EXPECT_EQ(d[D::LevelsPerPerk], c.levelsPerPerk) << c.what;
        EXPECT_EQ(d[D::SkillPerLevel], c.skillPerLevel) << c.what;
        EXPECT_EQ(d[D::NormalThresh], c.normalThresh) << c.what;
        EXPECT_EQ(d[D::GasResist], c.gasResist) << c.what;
        EXPECT_EQ(d[D::ElectricalResist], c.electricalResist) << c.what;
        EXPECT_EQ(d[D::RadiationResist], c.radiation) << c.what;
        EXPECT_EQ(d[D::PoisonResist], c.poison) << c.what;
        EXPECT_EQ(d[D::BonusDamage], c.bonusDamage) << c.what;
        // The fixed starting values every character has.
        EXPECT_EQ(d[D::MaxCarryWeight], 25) << c.what;
        EXPECT_EQ(d[D::MaxActionPoints], 5) << c.what;
        EXPECT_EQ(d[D::HealRate], 1) << c.what;
        EXPECT_EQ(d[D::MeleeDamage], 1) << c.what;
        // The same row is expected for all the cases: race bonuses do not touch the skills.
        const int32_t startingSkills[S::Count] = {5, 0, 0, 30, 20, 0, 30, 0, 0, 10, 0, 10, 0, 0, 0, 0, 0, 0};
        for (int32_t i = 0; i < S::Count; ++i)
            EXPECT_EQ(e.skills.values[i], startingSkills[i]) << c.what << " skill " << i;
    }
}

TEST_F(Derivation, FinalBlockOfAHuman)
{
    Attributes base = baseOf(kHuman, 0);
    base.otraits.flags[T::Human] = 1;
    // Seven different numbers, so a formula that reads the wrong statistic gives a visibly wrong
    // result.
    const int32_t stats[] = {6, 7, 5, 4, 8, 9, 3};
    for (int32_t i = 0; i < Stats::Count; ++i)
        base.stats.values[i] = stats[i];
    // The tag adds 20 to Science, which makes 0 + 4 x IN 8 + 20 = 52 in the list of skills below.
    base.skills.tags[S::Science] = 1;
    const Attributes f = finalOf(base);

    const int32_t derived[D::Count] = {
        31,  // maxHitPoints 15 + ST + 2 EN
        175, // maxCarryWeight 25 + 25 ST
        9,   // maxActionPoints 5 + AG / 2
        10,  // radiationResist 2 EN
        25,  // poisonResist 5 EN
        9,   // armorClass AG
        3,   // criticalChance LK
        0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        10, // electricalResist
        0,  // camoflage
        1,  // healRate 1 + (EN - 3) / 3
        1,  // meleeDamage 1 + max(ST - 6, 0)
        0,  // bonusDamage
        21, // skillPerLevel 5 + 2 IN
        3,  // levelsPerPerk
    };
    for (int32_t i = 0; i < D::Count; ++i)
        EXPECT_EQ(f.derived.values[i], derived[i]) << D::names.name(i);
    // Starting value plus the share of the statistics: the first entry is 5 + 4 x AG 9 = 41.
    const int32_t skills[S::Count] = {41, 18, 18, 60, 50, 36, 60, 15, 27, 26, 27, 26, 52, 24, 32, 16, 25, 26};
    for (int32_t i = 0; i < S::Count; ++i)
        EXPECT_EQ(f.skills.values[i], skills[i]) << S::names.name(i);
    // The statistics lie within the race's limits, so they pass through unchanged.
    for (int32_t i = 0; i < Stats::Count; ++i)
        EXPECT_EQ(f.stats.values[i], stats[i]);
}

TEST_F(Derivation, RaceLimitsAndTheHealRate)
{
    struct Case {
        int32_t race;
        int32_t strength;
        bool ignoreRaceLimits;
        int32_t finalStrength;
    };
    // The upper limit is the race table's maximum plus 2: 10 gives 12 for the first race, and 12
    // gives 14 for the Hulker. The lower limit is the minimum, 1, itself. Ignoring the limits lets
    // even -4 through.
    const Case cases[] = {
        {kHuman, 12, false, 12}, {kHuman, 15, false, 12}, {kHuman, 15, true, 15},   {kHuman, 0, false, 1},
        {kHuman, -4, false, 1},  {kHuman, -4, true, -4},  {kHulker, 15, false, 14},
    };
    for (const Case& c : cases) {
        Attributes base = baseOf(c.race, 5);
        base.stats.values[Stats::Strength] = c.strength;
        EXPECT_EQ(finalOf(base, Attributes(), c.ignoreRaceLimits).stats.values[Stats::Strength], c.finalStrength)
            << "race " << c.race << " strength " << c.strength;
    }

    // 1 + (EN - 3) / 3 in whole numbers. EN 5 still gives 1 because 2 / 3 is 0, EN 6 gives 2, and
    // EN 10 gives 1 + 7 / 3 = 3. For EN 1 the division rounds toward zero, so the rate does not
    // fall below 1.
    for (const auto& [endurance, healRate] : {std::pair{1, 1}, {3, 1}, {5, 1}, {6, 2}, {10, 3}}) {
        Attributes base = baseOf(kHuman, 5);
        base.stats.values[Stats::Endurance] = endurance;
        EXPECT_EQ(finalOf(base).derived.values[D::HealRate], healRate) << "EN " << endurance;
    }
}

TEST_F(Derivation, TraitsDoFlagsAndModifiers)
{
    // Each case is measured against this block, so the table holds only what a trait adds or takes
    // away and not the full formula result.
    const Attributes plain = finalOf(baseOf(kHuman, 5));
    struct Case {
        const char* what;
        std::initializer_list<int32_t> flags;
        // The perk whose rank is set, or -1 for a case without one.
        int32_t perk;
        int32_t rank;
        // The value that changes: in the final block, by how much against a plain character.
        enum Record { Stat, Derive, Skill } record;
        // Position within the record chosen above; the same number means something else in the
        // statistics, derived values and skills.
        int32_t index;
        int32_t change;
    };
    // Some changes pass through a formula. Gifted takes 10 from a skill, but its extra point of
    // agility gives 4 back, so -6 remains. Kamikaze removes the whole agility share of 5, and
    // fastMetabolism the radiation share 2 x EN 5. Several perks need their flag as well: last
    // stand at rank 2 changes nothing without it.
    const Case cases[] = {
        {"bruiser strength", {T::Bruiser}, -1, 0, Case::Stat, Stats::Strength, 2},
        {"bruiser action points (AG unchanged)", {T::Bruiser}, -1, 0, Case::Derive, D::MaxActionPoints, -2},
        {"gifted statistics", {T::Gifted}, -1, 0, Case::Stat, Stats::Luck, 1},
        {"gifted skills: -10, then +4 AG", {T::Gifted}, -1, 0, Case::Skill, S::SmallGuns, -6},
        {"hamFisted tags unarmed: -0 + 20 + 2 ST-less", {T::HamFisted}, -1, 0, Case::Skill, S::Unarmed, 20},
        {"hamFisted lowers traps", {T::HamFisted}, -1, 0, Case::Skill, S::Traps, -10},
        {"kamikaze takes AG out of armour", {T::Kamikaze}, -1, 0, Case::Derive, D::ArmorClass, -5},
        {"fastMetabolism: no EN radiation", {T::FastMetabolism}, -1, 0, Case::Derive, D::RadiationResist, -10},
        {"fastMetabolism heals", {T::FastMetabolism}, -1, 0, Case::Derive, D::HealRate, 2},
        {"domesticated: IN +2", {T::Domesticated}, -1, 0, Case::Stat, Stats::Intelligence, 2},
        {"nightPerson by day", {T::NightPerson}, -1, 0, Case::Stat, Stats::Perception, -1},
        {"nightPerson at night", {T::NightPerson, T::DoNightPerson}, -1, 0, Case::Stat, Stats::Intelligence, 1},
        {"tipsy brawler", {T::DoTipsyBrawler}, -1, 0, Case::Skill, S::Unarmed, 20},
        {"last stand rank 2", {T::DoLastStand}, PerkIndex::LastStand, 2, Case::Derive, D::FireResist, 20},
        {"last stand without the flag", {}, PerkIndex::LastStand, 2, Case::Derive, D::FireResist, 0},
        {"adrenaline rush", {T::DoAdrenalineRush}, PerkIndex::AdrenalineRush, 1, Case::Stat, Stats::Strength, 1},
        {"hth evade: rank x unarmed (30, before the formulas) / 8",
         {T::DoHthEvade},
         PerkIndex::HthEvade,
         1,
         Case::Derive,
         D::ArmorClass,
         3},
        {"divine favour", {}, PerkIndex::DivineFavour, 1, Case::Derive, D::LevelsPerPerk, -1},
        {"skilled", {T::Skilled}, -1, 0, Case::Derive, D::SkillPerLevel, 5},
        {"beta software", {T::BetaSoftware}, -1, 0, Case::Derive, D::Camoflage, 0},
    };
    for (const Case& c : cases) {
        Attributes base = baseOf(kHuman, 5);
        for (int32_t flag : c.flags)
            base.otraits.flags[flag] = 1;
        // Without this check a case with no perk would write in front of the ranks array.
        if (c.perk >= 0)
            base.perks.ranks[c.perk] = c.rank;
        const Attributes f = finalOf(base);
        // Reads the one value a case is about, in the same way from the changed and the plain
        // block.
        const auto pick = [&c](const Attributes& block) {
            return c.record == Case::Stat  ? block.stats.values[c.index]
                : c.record == Case::Derive ? block.derived.values[c.index]
                                           : block.skills.values[c.index];
        };
        EXPECT_EQ(pick(f) - pick(plain), c.change) << c.what;
    }

    // The modifiers add their statistics, derived values, skills and chems,
    // and their bonusAC to the armour class; their traits, flags and perks do not count.
    Attributes modifiers;
    modifiers.stats.values[Stats::Agility] = 2;
    modifiers.skills.values[S::Sneak] = 7;
    modifiers.chems.values[Chems::Drunk] = 3;
    modifiers.traits.values[Traits::BonusAC] = 4;
    // This flag and the perk below are set to prove that they are ignored: counted, they would
    // take the agility out of the armour class and a level off LevelsPerPerk.
    modifiers.otraits.flags[T::Kamikaze] = 1;
    modifiers.perks.ranks[PerkIndex::DivineFavour] = 1;
    const Attributes f = finalOf(baseOf(kHuman, 5), modifiers);
    EXPECT_EQ(f.stats.values[Stats::Agility], 7);
    // Agility 5 + 2 from the modifiers, then the bonusAC of 4.
    EXPECT_EQ(f.derived.values[D::ArmorClass], 7 + 4);
    // 7 comes from the skill modifier itself, and the 2 extra points of agility add 3 each.
    EXPECT_EQ(f.skills.values[S::Sneak], plain.skills.values[S::Sneak] + 7 + 3 * 2);
    EXPECT_EQ(f.chems.values[Chems::Drunk], 3);
    EXPECT_EQ(f.derived.values[D::LevelsPerPerk], plain.derived.values[D::LevelsPerPerk]);
}

TEST_F(Derivation, RaceSetUp)
{
    ActorAttributes a;
    // This flag and the skill below are leftovers that initForRace has to clear, because it starts
    // the base block afresh.
    a.base.otraits.flags[T::Dog] = 1;
    a.base.skills.values[S::Steal] = 40;
    a.initForRace(WideString("Hulker"));
    EXPECT_EQ(a.base.traits.values[Traits::Race], kHulker);
    EXPECT_EQ(a.base.otraits.flags[T::Hulker], 1);
    EXPECT_EQ(a.base.otraits.flags[T::Dog], 0) << "a new block";
    EXPECT_EQ(a.base.skills.values[S::Steal], 0);
    EXPECT_EQ(a.base.stats.values[Stats::Luck], 5) << "the starting row";
    EXPECT_EQ(a.base.traits.values[Traits::Age], 19);
    EXPECT_EQ(a.base.traits.values[Traits::StatsAvailable], 5);
    EXPECT_EQ(a.base.traits.values[Traits::TagsAvailable], 3);
    // Counting starts at 1, not 0, so with 3 levels per perk the first perk comes at level 3.
    EXPECT_EQ(a.base.levSincePerk, 1);

    // Unlike initForRace this keeps the block: it changes the race number and adds the flag of the
    // new race.
    a.setRace(WideString("Wolf"));
    EXPECT_EQ(a.base.traits.values[Traits::Race], 41);
    EXPECT_EQ(a.base.otraits.flags[T::Dog], 1);
    EXPECT_EQ(a.base.otraits.flags[T::Hulker], 1) << "other race flags stay";

    a.base.stats.values[Stats::Strength] = 20;
    // The second argument lifts the race limits. The final block is read without a call to
    // recompute, so changeRace must derive it itself.
    a.changeRace(WideString("KYV"), true);
    EXPECT_EQ(a.final.stats.values[Stats::Strength], 20);
    a.changeRace(WideString("KYV"), false);
    EXPECT_EQ(a.final.stats.values[Stats::Strength], 12);
}

TEST_F(Derivation, GainingLevels)
{
    ActorAttributes a;
    a.initForRace(WideString("KYV"));
    a.recompute();
    // EN 5: 5 hit points a level; IN 5: 15 skill points a level; a perk every third level.
    EXPECT_FALSE(a.addExperience(0));
    EXPECT_FALSE(a.addExperience(999));
    EXPECT_EQ(a.base.traits.values[Traits::Experience], 999) << "added though no level was gained";
    // Thresholds lie at 1000 and 2000, so both are crossed by one call and the gains must be given
    // twice: 2 x 15 skill points and 2 x 5 hit points.
    EXPECT_TRUE(a.addExperience(1001)); // 2000: levels 2 and 3 at once
    EXPECT_EQ(a.base.traits.values[Traits::SkillPoints], 30);
    EXPECT_EQ(a.base.derived.values[D::MaxHitPoints], 10);
    EXPECT_EQ(a.base.traits.values[Traits::PerksToTake], 1) << "earned in the second round";
    // The counter went 1, 2, 3 over the two levels; reaching 3 earned the perk and set it back to
    // 0.
    EXPECT_EQ(a.base.levSincePerk, 0);
    // Race bonus 15, the 10 gained, ST 5 and 2 x EN 5.
    EXPECT_EQ(a.final.derived.values[D::MaxHitPoints], 15 + 10 + 5 + 10) << "recomputed";

    // Lands exactly on level 10. From 0 at level 3 the counter reaches 3 again at levels 6 and 9,
    // and level 10 leaves it at 1.
    EXPECT_TRUE(a.addExperience(experienceForLevel(10) - 2000));
    EXPECT_EQ(a.base.traits.values[Traits::PerksToTake], 3) << "levels 3, 6 and 9";
    EXPECT_EQ(a.base.levSincePerk, 1);

    // Lifegiver adds 4 per rank, brutishHulk doubles the endurance share.
    ActorAttributes b;
    b.initForRace(WideString("KYV"));
    b.base.perks.ranks[PerkIndex::Lifegiver] = 2;
    b.base.perks.ranks[PerkIndex::BrutishHulk] = 1;
    b.recompute();
    // 1000 is worth exactly one level, so the sum below is a single round: the doubled 5 from
    // endurance and 2 ranks of 4.
    EXPECT_TRUE(b.addExperience(1000));
    EXPECT_EQ(b.base.derived.values[D::MaxHitPoints], 2 * 5 + 8);

    // A robot's 99 levels per perk earns none.
    ActorAttributes robot;
    robot.initForRace(WideString("RobotHumanoid"));
    robot.recompute();
    // Level 20 is 19 levels gained, well short of 99.
    EXPECT_TRUE(robot.addExperience(experienceForLevel(20)));
    EXPECT_EQ(robot.base.traits.values[Traits::PerksToTake], 0);
}

TEST_F(Derivation, ExperienceAndPointSumsSaturate)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    ActorAttributes a;
    a.initForRace(WideString("KYV"));
    // One below a thousand million, so the next gain is still accepted. It would overflow when
    // added to this and must stop at the largest value instead.
    a.base.traits.values[Traits::Experience] = 999999999;
    a.recompute();
    EXPECT_FALSE(a.addExperience(kMax)) << "level 50 already";
    EXPECT_EQ(a.base.traits.values[Traits::Experience], kMax);
    EXPECT_FALSE(a.addExperience(1)) << "above a thousand million nothing is added";
    EXPECT_EQ(a.base.traits.values[Traits::Experience], kMax);

    ActorAttributes b;
    b.initForRace(WideString("KYV"));
    // Both totals start closer to the limit than one level's gain of 15 skill points and 5 hit
    // points, so the first round already has to saturate.
    b.base.traits.values[Traits::SkillPoints] = kMax - 10;
    b.base.derived.values[D::MaxHitPoints] = kMax - 3;
    b.recompute();
    EXPECT_TRUE(b.addExperience(kMax));
    EXPECT_EQ(b.base.traits.values[Traits::Experience], kMax);
    EXPECT_EQ(b.base.traits.values[Traits::SkillPoints], kMax);
    EXPECT_EQ(b.base.derived.values[D::MaxHitPoints], kMax);
    // Deriving adds the race bonus and the statistics to hit points that are already at the limit,
    // so this sum must saturate too.
    EXPECT_EQ(b.final.derived.values[D::MaxHitPoints], kMax);

    // Extreme statistics without race limits stay within the 32-bit range.
    Attributes base;
    for (int32_t& stat : base.stats.values)
        stat = std::numeric_limits<int32_t>::max();
    Attributes extreme;
    // The same block serves as effective block and as modifiers, so each statistic is the largest
    // value added to itself before the formulas multiply it. With race limits on, the statistics
    // would be cut down first and the range never tested.
    extreme.deriveFinal(base, base, true);
    EXPECT_EQ(extreme.derived.values[D::MaxCarryWeight], kMax);
    EXPECT_EQ(extreme.skills.values[S::Outdoorsman], kMax);
}

TEST_F(Derivation, SpendingSkillPoints)
{
    struct Case {
        const char* what;
        int32_t startValue; // the skill's final value without modifiers
        bool tagged;
        int32_t points;
        int32_t left;
        int32_t endValue;
    };
    // A price holds until the band ends: from 99 one point buys 100, then 2 points each buy 101
    // and 102. A tagged skill rises by 2 for each purchase. From 298 two steps at 6 cost 12 of the
    // 20 points, and nothing is sold above 300, however many points are offered.
    const Case cases[] = {
        {"tagged from 98: 1 point for 2, then 2 for 4", 98, true, 5, 0, 104},
        {"from 99: 1 at price 1, then 2 at price 2", 99, false, 5, 0, 102},
        {"one point short of the price", 100, false, 1, 1, 100},
        {"the last band sells nothing", 300, false, 5000, 5000, 300},
        {"from 298: 2 at 6", 298, false, 20, 8, 300},
    };
    for (const Case& c : cases) {
        ActorAttributes a;
        a.initForRace(WideString("KYV"));
        // science = base + 4 IN (20) + 20 when tagged.
        a.base.skills.tags[S::Science] = c.tagged ? 1 : 0;
        // Works back from the wanted final value: tagged 98 needs a base of 98 - 20 - 20 = 58.
        a.base.skills.values[S::Science] = c.startValue - 20 - (c.tagged ? 20 : 0);
        a.base.traits.values[Traits::SkillPoints] = c.points;
        a.modifiers.skills.values[S::Science] = 50; // temporary effects leave the price alone
        a.recompute();
        // Checks the set-up before anything is bought: a wrong start would make the prices below
        // meaningless.
        ASSERT_EQ(a.final.skills.values[S::Science], c.startValue + 50) << c.what;
        // The return value is what could not be spent, and the character's own stock must show the
        // same number.
        EXPECT_EQ(a.spendSkillPoints(S::Science, c.points), c.left) << c.what;
        EXPECT_EQ(a.base.traits.values[Traits::SkillPoints], c.left) << c.what;
        // The purchase is kept in the base block, so the final value is derived again before it is
        // compared; the 50 from the modifiers is taken off.
        a.recompute();
        EXPECT_EQ(a.final.skills.values[S::Science] - 50, c.endValue) << c.what;
    }
    ActorAttributes a;
    // An index just outside the skills on either side buys nothing and returns the points in full.
    EXPECT_EQ(a.spendSkillPoints(-1, 7), 7);
    EXPECT_EQ(a.spendSkillPoints(S::Count, 7), 7);
}

TEST_F(Derivation, PointValue)
{
    struct Case {
        std::initializer_list<int32_t> flags;
        int32_t experience;
        int32_t value;
    };
    // Race values add up, so Human and Hulker give 1000 + 5000, and no race flag counts as 1000.
    // The experience share fits the root of 1000 x experience, cut to a whole number: a million
    // gives 31622, and a Dog gets half of it. Negative experience adds nothing.
    const Case cases[] = {
        {{T::Human}, 0, 1000},
        {{T::Human}, 1000000, 1000 + 31622},
        {{}, 0, 1000},
        {{T::RobotHumanoid}, 0, 20000},
        {{T::Dog}, 1000000, 250 + 15811},
        {{T::Human, T::Hulker}, 0, 6000},
        {{T::Hornmaw}, -5, 4000},
        {{T::Hulker}, std::numeric_limits<int32_t>::max(), 5000 + 1465429},
    };
    for (const Case& c : cases) {
        Attributes block;
        for (int32_t flag : c.flags)
            block.otraits.flags[flag] = 1;
        block.traits.values[Traits::Experience] = c.experience;
        EXPECT_EQ(block.pointValue(), c.value) << c.experience;
    }
}

TEST(AttributeArithmetic, PriceBandsAndScaledSums)
{
    struct Band {
        int32_t value, price, left;
    };
    // The third number is the distance to the next band: 99 has 1 step to 100, and -20 has 120. At
    // 300 no steps are left, and that 0 is what stops a purchase even when the price of 1000 could
    // be paid.
    for (const Band& b : {Band{99, 1, 1}, Band{100, 2, 25}, Band{124, 2, 1}, Band{125, 3, 25}, Band{199, 5, 1},
                          Band{299, 6, 1}, Band{300, 1000, 0}, Band{-20, 1, 120}}) {
        const Skills::CostBand band = Skills::skillCostBand(b.value);
        EXPECT_EQ(band.price, b.price) << b.value;
        EXPECT_EQ(band.pointsLeft, b.left) << b.value;
        EXPECT_EQ(Skills::skillCost(b.value), b.price) << b.value;
    }

    Stats effect;
    effect.values[0] = 3;
    effect.values[1] = -3;
    Stats sum;
    // 3 x 0.5 is 1.5 and is cut toward zero, so +3 gives 1 and -3 gives -1, where rounding down
    // would give -2. Subtracting the same effect gives the exact opposite, so an effect can be
    // taken back without a remainder.
    sum.addScaled(effect, 0.5f);
    EXPECT_EQ(sum.values[0], 1);
    EXPECT_EQ(sum.values[1], -1);
    Stats difference;
    difference.subtractScaled(effect, 0.5f);
    EXPECT_EQ(difference.values[0], -1);
    EXPECT_EQ(difference.values[1], 1);
}

} // namespace
} // namespace kyv
