#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Tables.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace {

using halcyx::WideString;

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
    EXPECT_EQ(Tables::rankDifference(WideString("Private"), WideString("Sergeant")), 3);
    EXPECT_EQ(Tables::rankDifference(WideString("General"), WideString("Civilian")), -13);
    EXPECT_EQ(Tables::rankIndex(WideString("Colonel")), 12);
    EXPECT_EQ(Tables::rankIndex(WideString("colonel")), 0);

    halcyx::test::WarningCapture warnings;
    EXPECT_EQ(Tables::rankDifference(WideString("Admiral"), WideString("General")), 0);
    EXPECT_EQ(Tables::rankDifference(WideString("Private"), WideString("")), 0);
    ASSERT_EQ(warnings.count(), 2u);
    EXPECT_TRUE(warnings.saw("Invalid rank given to KYVRank: Admiral"));
}

TEST(GameTables, BodyLocationsAndAmmoVariants)
{
    EXPECT_EQ(Tables::bodyLocationIndex(WideString("Eyes")), 3);
    EXPECT_EQ(Tables::bodyLocationIndex(WideString("Nose")), 0);
    EXPECT_EQ(Tables::bodyLocationIndex(WideString("")), 0);
    EXPECT_EQ(text(Tables::bodyLocationName(12)), "Right Leg");
    EXPECT_EQ(text(Tables::bodyLocationName(-3)), "");
    EXPECT_EQ(Tables::bodyLocationAimPenalty(WideString("Head")), 20);
    EXPECT_EQ(Tables::bodyLocationCriticalBonus(WideString("Eyes")), 30);
    EXPECT_EQ(Tables::bodyLocationCriticalBonus(WideString("Nose")), 0);

    EXPECT_EQ(Tables::ammoVariantDamageFactor(WideString("Non-Lethal")), 0.0f);
    EXPECT_EQ(Tables::ammoVariantArmourFactor(WideString("Non-Lethal")), 1.5f);
    EXPECT_EQ(Tables::ammoVariantDamageFactor(WideString("Laser")), 1.0f);
    EXPECT_EQ(Tables::ammoVariantArmourFactor(WideString("Depleted Uranuim")), 0.5f);
    std::vector<WideString> names;
    Tables::ammoVariantNames(names);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(text(names.front()), "None");
}

TEST(GameTables, ActionListsAndTimedSkills)
{
    std::vector<WideString> attacks;
    Tables::listAttackActions(attacks);
    ASSERT_EQ(attacks.size(), 18u);
    EXPECT_EQ(text(attacks.front()), "H2H (Jab)");
    EXPECT_EQ(text(attacks.back()), "Throw Expensive");
    for (const char* name : {"firstAid", "doctor", "repair"})
        EXPECT_TRUE(Tables::isTimedSkill(WideString(name))) << name;
    for (const char* name : {"sneak", "Repair", "", "Melee"})
        EXPECT_FALSE(Tables::isTimedSkill(WideString(name))) << name;
    EXPECT_EQ(Tables::recruitCost(1999), 199);
}

TEST(GameTables, WeaponSoundNames)
{
    struct Case {
        const char* weapon;
        const char* attack;
        const char* sound;
    };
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
