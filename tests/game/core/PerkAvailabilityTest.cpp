// The perk table's availability test and what taking a perk does.
#include <gtest/gtest.h>

#include <string>

#include "game/core/Attributes.h"
#include "game/core/PerkChoice.h"
#include "game/core/PerkTable.h"
#include "tests/game/core/RaceTableFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Tests start from the block that character builds, change the few values a rule depends on, and
// ask through available. Race names become indices through the gameData of the base fixture.
class PerkAvailability : public RaceTableFixture {
protected:
    // A final block of a race (by name) with every statistic 5 and every skill 50.
    Attributes character(const char* race)
    {
        Attributes block;
        block.traits.values[Traits::Race] = gameData.raceIndexOf(WideString(race));
        for (int32_t& stat : block.stats.values)
            stat = 5;
        for (int32_t& skill : block.skills.values)
            skill = 50;
        return block;
    }
    // An unknown name gives -1, which isPerkAvailable refuses, so a case that expects false needs
    // its name spelled exactly.
    static int32_t perk(const char* name) { return Perks::indexOf(WideString(name)); }
    // The default of 30 is high enough for the perks expected to be available, so other rules
    // decide unless a test passes its own level.
    bool available(const Attributes& block, const char* name, int32_t level = 30)
    {
        return isPerkAvailable(block, perk(name), level);
    }
};

TEST_F(PerkAvailability, RowsThatAreNeverAvailable)
{
    // Every statistic goes up to 10 so that a low one cannot be the reason for a refusal. The last
    // check of the test is the control: the same block does get an ordinary perk.
    Attributes block = character("KYV");
    for (int32_t& stat : block.stats.values)
        stat = 10;
    for (const char* name :
         {"fortuneFinder", "unexpectedAlly", "cautiousNature", "bendTheRules", "breakTheRules", "twitchGamer"})
        EXPECT_FALSE(available(block, name)) << name;
    for (int32_t index = 101; index < kPerkCount; ++index)
        EXPECT_FALSE(isPerkAvailable(block, index, 50)) << index;
    // Both ends are tried: -1, which is also what a failed name look-up gives, and kPerkCount, the
    // first index past the table.
    EXPECT_FALSE(isPerkAvailable(block, -1, 50));
    EXPECT_FALSE(isPerkAvailable(block, kPerkCount, 50));
    EXPECT_TRUE(available(block, "awareness")) << "the same block takes an ordinary perk";
}

TEST_F(PerkAvailability, LevelsAndRanks)
{
    Attributes block = character("KYV");
    // Strength and Agility are raised above the usual 5 so that level and rank are what decides
    // below.
    block.stats.values[Stats::Strength] = 6;
    block.stats.values[Stats::Agility] = 6;
    EXPECT_FALSE(available(block, "bonusHtHDamage", 2));
    EXPECT_TRUE(available(block, "bonusHtHDamage", 3));
    // The rank held is compared with the perk's limit of three: with 2 held another can be taken,
    // with 3 it cannot.
    block.perks.ranks[perk("bonusHtHDamage")] = 2;
    EXPECT_TRUE(available(block, "bonusHtHDamage")) << "a third rank of three";
    block.perks.ranks[perk("bonusHtHDamage")] = 3;
    EXPECT_FALSE(available(block, "bonusHtHDamage")) << "no fourth rank";
}

// Limits are tried on both sides of the edge: awareness needs Perception 5, heaveHo refuses
// Strength above 8, and loner refuses Charisma above 4. gainStrength stops at the race maximum, so
// 9 passes and 10 does not. Values off the scale, such as 11 and -1, are refused as well.
TEST_F(PerkAvailability, StatisticRequirements)
{
    struct Case {
        const char* perk;
        int32_t stat;
        int32_t value;
        bool available;
    };
    // The fixture's race maximum is 10 for every statistic of "Human".
    const Case cases[] = {
        {"awareness", Stats::Perception, 4, false}, {"awareness", Stats::Perception, 5, true},
        {"heaveHo", Stats::Strength, 8, true},      {"heaveHo", Stats::Strength, 9, false},
        {"loner", Stats::Charisma, 4, true},        {"loner", Stats::Charisma, 5, false},
        {"gainStrength", Stats::Strength, 9, true}, {"gainStrength", Stats::Strength, 10, false},
        {"gainLuck", Stats::Luck, 11, false},       {"explorer", Stats::Strength, -1, false},
    };
    for (const Case& c : cases) {
        // A new block for each case keeps the statistic changed by one case from reaching the
        // next.
        Attributes block = character("KYV");
        block.stats.values[c.stat] = c.value;
        EXPECT_EQ(available(block, c.perk), c.available) << c.perk << " at " << c.value;
    }
}

TEST_F(PerkAvailability, RaceExclusionsAndRequirements)
{
    struct Case {
        const char* perk;
        const char* race;
        bool available;
    };
    // Perks such as moreCriticals and radChild appear with an accepted and a refused race over the
    // same statistics and skills, so the race alone can make the difference.
    const Case cases[] = {
        {"moreCriticals", "KYV", true},
        {"moreCriticals", "Hulker", false},
        {"tipsyBrawler", "KYV", true},
        {"tipsyBrawler", "RobotHumanoid", false},
        {"tipsyBrawler", "RobotLifter", false},
        {"radChild", "Sallowkin", true},
        {"radChild", "KYV", false},
        {"radChild", "Hulker", false},
        {"masterTrader", "KYV", true},
        {"masterTrader", "Wolf", false},
        {"masterTrader", "Hornmaw", false},
        {"deathSense", "HornmawBaby", true},
        {"deathSense", "Dog", false},
        {"harmless", "Dog", true},
        {"radResistance", "Sallowkin", false},
    };
    for (const Case& c : cases) {
        Attributes block = character(c.race);
        for (int32_t& stat : block.stats.values)
            stat = 8;
        // Has to follow the loop, which would otherwise set Charisma back to 8.
        block.stats.values[Stats::Charisma] = 7;
        for (int32_t& skill : block.skills.values)
            skill = 80;
        EXPECT_EQ(available(block, c.perk), c.available) << c.perk << " for " << c.race;
    }
}

TEST_F(PerkAvailability, SkillRules)
{
    struct Case {
        const char* perk;
        int32_t skill1;
        int32_t value1;
        int32_t skill2;
        int32_t value2;
        bool available;
    };
    // Two skills combine in different ways. mrFixit takes either one at 40, so 40 and 0 pass while
    // 39 and 39 fail; masterThief needs both at 50, so 50 and 49 fail. silentRunning looks at
    // Sneak and passes with Steal at 0. The last three perks are available with every skill at 0.
    const Case cases[] = {
        {"mrFixit", Skills::Repair, 40, Skills::Science, 0, true},
        {"mrFixit", Skills::Repair, 0, Skills::Science, 40, true},
        {"mrFixit", Skills::Repair, 39, Skills::Science, 39, false},
        {"masterThief", Skills::Steal, 50, Skills::Lockpick, 50, true},
        {"masterThief", Skills::Steal, 50, Skills::Lockpick, 49, false},
        {"masterThief", Skills::Steal, 49, Skills::Lockpick, 50, false},
        {"silentRunning", Skills::Sneak, 49, Skills::Steal, 0, false},
        {"silentRunning", Skills::Sneak, 50, Skills::Steal, 0, true},
        {"stuntMan", Skills::Pilot, 0, Skills::Steal, 0, true},
        {"brownNoser", Skills::Pilot, 0, Skills::Steal, 0, true},
        {"wayOfTheFruit", Skills::Pilot, 0, Skills::Steal, 0, true},
    };
    for (const Case& c : cases) {
        Attributes block = character("KYV");
        for (int32_t& stat : block.stats.values)
            stat = 6;
        // Cleared before the two values are written, so that no other skill can satisfy a rule.
        for (int32_t& skill : block.skills.values)
            skill = 0;
        block.skills.values[c.skill1] = c.value1;
        block.skills.values[c.skill2] = c.value2;
        EXPECT_EQ(available(block, c.perk), c.available) << c.perk << " " << c.value1 << "/" << c.value2;
    }
}

TEST_F(PerkAvailability, TakingAPerk)
{
    // takePerk changes the block it is given in place, and the checks below build on each other:
    // later expectations hold only after the earlier perks were taken.
    Attributes base;
    base.traits.values[Traits::PerksToTake] = 2;
    takePerk(base, perk("bonusHtHDamage"));
    takePerk(base, perk("bonusHtHDamage"));
    EXPECT_EQ(base.perks.ranks[perk("bonusHtHDamage")], 2);
    EXPECT_EQ(base.derived.values[Derived::MeleeDamage], 4) << "+2 per rank";
    EXPECT_EQ(base.traits.values[Traits::PerksToTake], 0);

    // PerksToTake is already 0 and the perk still takes effect, so takePerk does not use the count
    // as a gate; a caller that wants one has to test it first.
    takePerk(base, perk("toughHide"));
    EXPECT_EQ(base.derived.values[Derived::ArmorClass], 15);
    for (int32_t resist :
         {Derived::NormalResist, Derived::ElectricalResist, Derived::RadiationResist, Derived::PoisonResist})
        EXPECT_EQ(base.derived.values[resist], 10) << resist;
    // The perk raises the four resistances above by 10 each but leaves the threshold alone.
    EXPECT_EQ(base.derived.values[Derived::NormalThresh], 0);

    takePerk(base, perk("survivalist"));
    EXPECT_EQ(base.skills.values[Skills::Outdoorsman], 25);
    takePerk(base, perk("tag"));
    // This perk gives a tag to spend later, counted here, and does not pick a skill by itself.
    EXPECT_EQ(base.traits.values[Traits::TagsAvailable], 1);

    // The two are set equal so that the order of the statistics decides which one is raised.
    base.stats.values[Stats::Strength] = 8;
    base.stats.values[Stats::Charisma] = 8;
    takePerk(base, perk("divineFavour"));
    EXPECT_EQ(base.stats.values[Stats::Strength], 9) << "a tie raises the first";
    EXPECT_EQ(base.stats.values[Stats::Charisma], 8);

    // A copy is needed because takePerk writes into base. An index outside the table must not use
    // up a perk.
    const Attributes before = base;
    takePerk(base, kPerkCount);
    takePerk(base, -1);
    EXPECT_EQ(base.traits.values[Traits::PerksToTake], before.traits.values[Traits::PerksToTake]);
}

TEST_F(PerkAvailability, ThePickListsViewOfAFinalBlock)
{
    Attributes block = character("Sallowkin");
    block.stats.values[Stats::Endurance] = 6;
    EXPECT_TRUE(PerkChoice(block).isAvailable(perk("radChild"), 30));
    block.perks.ranks[perk("radChild")] = 1;
    // Made after the rank is stored, so that value and isAvailable can be checked against the held
    // rank.
    const PerkChoice choice(block);
    EXPECT_EQ(choice.value(perk("radChild")), 1);
    EXPECT_FALSE(choice.isAvailable(perk("radChild"), 30)) << "the one rank is held";
    EXPECT_TRUE(choice.isAvailable(perk("awareness"), 3));
    EXPECT_FALSE(choice.isAvailable(perk("awareness"), 2));
    // Asked through the Perks type, the answer has to stay the one that PerkChoice gives for the
    // block.
    const Perks& asPerks = choice;
    EXPECT_TRUE(asPerks.isAvailable(perk("awareness"), 3));
}

TEST(PerkTableRows, IndicesNamesAndRecords)
{
    // An index outside the table gives null, so a caller must test the pointer before reading the
    // record unless the index is known to be valid.
    EXPECT_EQ(perkRecord(-1), nullptr);
    EXPECT_EQ(perkRecord(kPerkCount), nullptr);
    EXPECT_TRUE(perkIsNamed(PerkIndex::DivineFavour, WideString("divineFavour")));
    // The comparison is case-sensitive, like the name look-up.
    EXPECT_FALSE(perkIsNamed(PerkIndex::DivineFavour, WideString("DivineFavour")));
    EXPECT_FALSE(perkIsNamed(kPerkCount, WideString("")));
    // The named indices follow the table (a shifted row would show here).
    EXPECT_STREQ(perkTable[PerkIndex::Awareness].name, "awareness");
    EXPECT_STREQ(perkTable[PerkIndex::HthEvade].name, "hthEvade");
    EXPECT_STREQ(perkTable[PerkIndex::LastStand].name, "lastStand");
    EXPECT_STREQ(perkTable[PerkIndex::Stat].name, "stat");
    EXPECT_STREQ(perkTable[PerkIndex::DivineFavour].name, "divineFavour");
    const PerkRecord& stuntMan = *perkRecord(PerkIndex::StuntMan);
    EXPECT_STREQ(stuntMan.skill1, "");
    // The record carries a minimum of 60, yet SkillRules finds the perk available with every skill
    // at 0, so this number alone does not show that a skill is required.
    EXPECT_EQ(stuntMan.skill1Min, 60);
    // Several races share one string, separated by a space.
    EXPECT_STREQ(stuntMan.excludedRaces, "Hornmaw Dog");
}

// A name finds its row only when it is the whole key: not a part of one,
// nor one with more after it, nor one in another case.
TEST(PerkTableRows, NamesFindTheirRows)
{
    const struct {
        const char* name;
        int32_t row;
    } cases[] = {{"awareness", PerkIndex::Awareness}, {"hthEvade", PerkIndex::HthEvade},
                 {"divineFavour", PerkIndex::DivineFavour}, {"stat", PerkIndex::Stat},
                 {"divineFavou", -1}, {"divineFavours", -1}, {"Awareness", -1}, {"noSuchPerk", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Perks::indexOf(WideString(c.name)), c.row) << c.name;
    // Each name is looked up and the row found is checked for carrying that name. The index is not
    // compared with i, so two rows with the same name would still pass.
    for (int32_t i = 0; i < kPerkCount; ++i) {
        const char* name = perkTable[static_cast<size_t>(i)].name;
        // A row with an empty name has nothing to look up and is passed over.
        if (*name != 0) {
            EXPECT_TRUE(perkIsNamed(Perks::indexOf(WideString(name)), WideString(name))) << name;
        }
    }
}

} // namespace
} // namespace kyv
