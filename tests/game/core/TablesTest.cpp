/*
 * Pins down the values handed out by the static game tables: keys and titles chosen by thresholds,
 * entries found by name, action costs after traits and perks, throwing reach, modifier blocks and
 * weapon sounds. Inputs go in as WideStrings and results come back through text() to be compared
 * with plain literals. The threshold, cost and sound tests walk local arrays of cases and print
 * the input of a row that fails. Where a look-up should also warn, a WarningCapture has to exist
 * before the call. No game data is loaded and every Attributes block is built on the spot, so the
 * tests need no order among themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/PerkTable.h"
#include "game/core/Tables.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Turns a WideString into UTF-8 so that it can be compared with, and printed like, an ordinary
// literal.
std::string text(const WideString& s)
{
    return s.toUtf8();
}

TEST(GameTables, HealthStatusKeys)
{
    struct Case {
        float fraction;
        const char* key;
    };
    const Case cases[] = {
        {1.5f, "healthStatus0"},  {1.0f, "healthStatus0"}, {0.99f, "healthStatus1"}, {0.66f, "healthStatus1"},
        {0.65f, "healthStatus2"}, {0.5f, "healthStatus2"}, {0.33f, "healthStatus2"}, {0.32f, "healthStatus3"},
        {0.01f, "healthStatus3"}, {0.0f, "healthStatus4"}, {-2.0f, "healthStatus4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(Tables::healthStatusKey(c.fraction)), c.key) << c.fraction;
}

// The two sides treat their limits differently. A positive limit must be exceeded, so 1000 is
// still GuardianOfTheWastes and 1001 is SaviorOfTheBarrens. A negative limit counts once reached:
// -99 is Warrior, -100 already Betrayer. Everything from -99 to 100 is Warrior.
TEST(GameTables, ReputationTitles)
{
    struct Case {
        int32_t reputation;
        const char* title;
    };
    const Case cases[] = {
        {5000, "SaviorOfTheBarrens"},
        {1001, "SaviorOfTheBarrens"},
        {1000, "GuardianOfTheWastes"},
        {301, "ShieldOfHope"},
        {101, "Defender"},
        {100, "Warrior"},
        {1, "Warrior"},
        {0, "Warrior"},
        {-1, "Warrior"},
        {-99, "Warrior"},
        {-100, "Betrayer"},
        {-101, "Betrayer"},
        {-300, "SwordOfDespair"},
        {-301, "SwordOfDespair"},
        {-600, "ScourgeOfTheWastes"},
        {-999, "ScourgeOfTheWastes"},
        {-1000, "DemonSpawn"},
        {-1001, "DemonSpawn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(Tables::reputationTitle(c.reputation)), c.title) << c.reputation;
}

TEST(GameTables, RankDifferenceAndUnknownRanks)
{
    // The difference is the second rank minus the first, so climbing from Private to Sergeant is
    // positive and falling from General to Civilian negative.
    EXPECT_EQ(Tables::rankDifference(WideString("Private"), WideString("Sergeant")), 3);
    EXPECT_EQ(Tables::rankDifference(WideString("General"), WideString("Civilian")), -13);
    EXPECT_EQ(Tables::rankIndex(WideString("Colonel")), 12);
    // Ranks are matched with their case; an unknown one has index 0.
    EXPECT_EQ(Tables::rankIndex(WideString("colonel")), 0);

    // Set up only now, so that the count covers just the two calls below. Each has one bad rank,
    // the empty name included, and warns once.
    halcyx::test::WarningCapture warnings;
    // One unknown rank makes the whole difference 0; it is not counted as index 0 against General.
    EXPECT_EQ(Tables::rankDifference(WideString("Admiral"), WideString("General")), 0);
    EXPECT_EQ(Tables::rankDifference(WideString("Private"), WideString("")), 0);
    ASSERT_EQ(warnings.count(), 2u);
    EXPECT_TRUE(warnings.saw("Invalid rank given to KYVRank: Admiral"));
}

TEST(GameTables, BodyLocationsAndAmmoVariants)
{
    EXPECT_EQ(Tables::bodyLocationIndex(WideString("Eyes")), 3);
    // Index 0 answers for an unknown name and for an empty one, so a caller cannot tell the two
    // apart by the result.
    EXPECT_EQ(Tables::bodyLocationIndex(WideString("Nose")), 0);
    EXPECT_EQ(Tables::bodyLocationIndex(WideString("")), 0);
    EXPECT_EQ(text(Tables::bodyLocationName(12)), "Right Leg");
    // An index outside the table gives an empty name instead of reading before its start.
    EXPECT_EQ(text(Tables::bodyLocationName(-3)), "");
    EXPECT_EQ(Tables::bodyLocationAimPenalty(WideString("Head")), 20);
    EXPECT_EQ(Tables::bodyLocationCriticalBonus(WideString("Eyes")), 30);
    EXPECT_EQ(Tables::bodyLocationCriticalBonus(WideString("Nose")), 0);

    // Damage and armour factors are separate columns: Non-Lethal takes the damage to 0 and at the
    // same time raises the armour factor to 1.5.
    EXPECT_EQ(Tables::ammoVariantDamageFactor(WideString("Non-Lethal")), 0.0f);
    EXPECT_EQ(Tables::ammoVariantArmourFactor(WideString("Non-Lethal")), 1.5f);
    EXPECT_EQ(Tables::ammoVariantDamageFactor(WideString("Laser")), 1.0f);
    EXPECT_EQ(Tables::ammoVariantArmourFactor(WideString("Depleted Uranuim")), 0.5f);
    std::vector<WideString> names;
    Tables::ammoVariantNames(names);
    // The twelve names include "None", which stands first.
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(text(names.front()), "None");
}

TEST(GameTables, ActionListsAndTimedSkills)
{
    std::vector<WideString> attacks;
    Tables::listAttackActions(attacks);
    // The size is asserted before front() and back() are used, since both are undefined on an
    // empty list.
    ASSERT_EQ(attacks.size(), 18u);
    EXPECT_EQ(text(attacks.front()), "H2H (Jab)");
    EXPECT_EQ(text(attacks.back()), "Throw Expensive");
    for (const char* name : {"firstAid", "doctor", "repair"})
        EXPECT_TRUE(Tables::isTimedSkill(WideString(name))) << name;
    // "Repair" differs from the timed "repair" only in case and is refused, as is the empty name.
    for (const char* name : {"sneak", "Repair", "", "Melee"})
        EXPECT_FALSE(Tables::isTimedSkill(WideString(name))) << name;
    // A tenth of the value in whole numbers: 1999 / 10 drops the remainder and gives 199.
    EXPECT_EQ(Tables::recruitCost(1999), 199);
}

TEST(GameTables, ActionCostsWithTraitAndPerkModifiers)
{
    // The cost is what remains after every listed trait and perk has had its say on the action.
    struct Case {
        const char* action;
        std::initializer_list<int32_t> traits;
        std::initializer_list<std::pair<int32_t, int32_t>> perks;
        int32_t cost;
    };
    // Ranged Single shows how the modifiers add up: 4, less 1 for FastShot is 3, less 1 for
    // BonusRateofFire is 2, plus 1 for TargetingComputer is 3 again. They depend on the kind of
    // action: Melee stays at 4 with both FastShot and BonusRateofFire. The empty action costs 0.
    const Case cases[] = {
        {"Ranged Single", {}, {}, 4},
        {"Ranged Single", {OTraits::FastShot}, {}, 3},
        {"Ranged Single", {OTraits::FastShot}, {{PerkIndex::BonusRateofFire, 1}}, 2},
        {"Ranged Single", {OTraits::FastShot, OTraits::TargetingComputer}, {{PerkIndex::BonusRateofFire, 1}}, 3},
        {"Throw", {OTraits::FastShot}, {}, 2},
        {"Ranged Spray", {}, {{PerkIndex::BonusRateofFire, 1}}, 5},
        {"Melee", {OTraits::FastShot}, {{PerkIndex::BonusRateofFire, 1}}, 4},
        {"H2H (Punch)", {}, {{PerkIndex::BonusHtHAttacks, 1}}, 2},
        {"Melee Expensive", {}, {{PerkIndex::BonusHtHAttacks, 1}}, 4},
        {"Ranged Burst", {}, {{PerkIndex::BonusHtHAttacks, 1}}, 5},
        {"equip", {}, {{PerkIndex::QuickPockets, 1}}, 1},
        {"unEquip", {}, {{PerkIndex::QuickPockets, 1}}, 1},
        {"reload", {}, {{PerkIndex::QuickPockets, 1}}, 2},
        {"stance", {}, {{PerkIndex::Flexible, 1}}, 1},
        {"getup", {}, {{PerkIndex::Flexible, 1}}, 2},
        {"doctor", {}, {{PerkIndex::Stat, 2}}, 11},
        {"firstAid", {}, {{PerkIndex::Stat, 1}}, 8},
        {"repair", {}, {{PerkIndex::Stat, 2}}, 15},
        {"disembark", {OTraits::TargetingComputer}, {}, 1},
        {"", {}, {}, 0},
    };
    for (const Case& c : cases) {
        // A new block for each row, so that no trait or perk carries over into the next.
        Attributes block;
        for (int32_t trait : c.traits)
            block.otraits.flags[trait] = 1;
        for (const auto& [perk, rank] : c.perks)
            block.perks.ranks[perk] = rank;
        EXPECT_EQ(Tables::ActionTypes::getCost(WideString(c.action), block), c.cost) << c.action;
    }

    // An unknown action costs 0 and leaves a warning that quotes it. The look-up minds case:
    // "ranged single" is not "Ranged Single".
    halcyx::test::WarningCapture warnings;
    EXPECT_EQ(Tables::ActionTypes::getCost(WideString("ranged single"), Attributes()), 0);
    EXPECT_TRUE(warnings.saw("Tables::ActionTypes cannot find cost for action: ranged single"));
}

TEST(GameTables, ThrowingAndModifierBlocks)
{
    Attributes block;
    block.stats.values[Stats::Perception] = 6;
    block.stats.values[Stats::Strength] = 7;
    block.perks.ranks[PerkIndex::HeaveHo] = 2;
    halcyx::Vector3 point;
    float range = 0.0f;
    // The last two arguments are results. The point lies 0.4 of the range along the direction from
    // the origin: 0.4 * 17 = 6.8, which takes z from 2 to 8.8 and leaves x and y alone.
    Tables::maxThrowPoint(block, halcyx::Vector3(1.0f, 0.0f, 2.0f), halcyx::Vector3(0.0f, 0.0f, 1.0f), point, range);
    EXPECT_EQ(range, 17.0f);
    EXPECT_EQ(point, halcyx::Vector3(1.0f, 0.0f, 2.0f + 0.4f * 17.0f));
    EXPECT_EQ(Tables::throwDistance(block), 32.0f);

    // A modifier block is an ordinary Attributes whose fields hold signed amounts, so a penalty is
    // simply negative.
    const Attributes prone = Tables::proneModifiers();
    EXPECT_EQ(prone.derived.values[Derived::ArmorClass], 4);
    EXPECT_EQ(prone.skills.values[Skills::EnergyWeapons], 15);
    EXPECT_EQ(prone.skills.values[Skills::MeleeWeapons], -50);
    EXPECT_EQ(prone.temporaryEffect, 1);
    EXPECT_EQ(Tables::crouchModifiers().skills.values[Skills::Unarmed], -30);
    const Attributes stun = Tables::stunModifiers();
    EXPECT_EQ(stun.stats.values[Stats::Perception], -4);
    EXPECT_EQ(stun.stats.values[Stats::Agility], -1);
    EXPECT_EQ(stun.skills.values[Skills::Pilot], -20);
    // Stun does not touch every skill: SmallGuns stays at 0 while Pilot loses 20.
    EXPECT_EQ(stun.skills.values[Skills::SmallGuns], 0);
    for (int32_t i = 0; i < Skills::Count; ++i)
        EXPECT_EQ(Tables::skillBonusModifiers().skills.values[i], 10);
    EXPECT_EQ(Tables::agilityArmourModifiers().derived.values[Derived::ArmorClass], 10);
    EXPECT_EQ(Tables::perceptionPenaltyModifiers().stats.values[Stats::Perception], -2);
}

TEST(GameTables, LivingRacesAndWeaponSkills)
{
    struct Case {
        int32_t race;
        bool living;
    };
    // 0 "KYV", 16 "Hornmaw", 20 "RobotHumanoid", 22 "RobotLifter", 34 "GunTurret01", 35 "Tank", 39 "DuneBuggy",
    // 36 "Runabout", 43 "Object", 41 "Wolf".
    const Case cases[] = {{-1, false}, {0, true},   {16, true},  {20, false}, {22, false}, {34, false},
                          {35, false}, {36, false}, {39, false}, {43, true},  {41, true}};
    for (const Case& c : cases)
        EXPECT_EQ(isLivingRace(c.race), c.living) << c.race;

    const auto& skills = weaponSkillNames();
    EXPECT_EQ(text(skills[0]), "smallGuns");
    EXPECT_EQ(text(skills[5]), "throwing");
    // The array has a slot after the six skills with an empty name, so a loop over it must be
    // ready for one.
    EXPECT_TRUE(skills[6].isEmpty());
}

TEST(GameTables, WeaponSoundNames)
{
    struct Case {
        const char* weapon;
        const char* attack;
        const char* sound;
    };
    // Pairs with a sound of their own come first; otherwise weapon and attack are joined, as
    // "rifle" and "Burst" give "rifleBurst". The match minds case, so "Baton" misses the entry for
    // "baton" and falls through to "BatonSwing".
    const Case cases[] = {
        {"baton", "Swing", "club"},   {"powerFist", "One", "powerFist"}, {"club", "Two", "club"},
        {"prod", "One", "prod"},      {"ripper", "Burst", "single"},     {"knife", "Swing", "Stab"},
        {"spear", "One", "Stab"},     {"knife", "Throw", "knifeThrow"},  {"spear", "Throw", "spearThrow"},
        {"throw", "Single", "Throw"}, {"rifle", "Burst", "rifleBurst"},  {"Baton", "Swing", "BatonSwing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(weaponSoundName(WideString(c.weapon), WideString(c.attack))), c.sound) << c.weapon;
}

} // namespace
} // namespace kyv
