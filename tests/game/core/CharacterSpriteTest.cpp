/*
 * Checks the rules that turn a character's words into a sprite path and into what that character
 * may do. Gender, race and armour words choose the path, the race word alone gives the size class,
 * and race together with a stance or item word decides what is allowed. A separate group of checks
 * sorts numeric race indices into humanoids, robots and critters. The tests are tables of literal
 * rows run through free functions, with no state shared between them, so the rows can be read as
 * the rule book.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/CharacterSprite.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Plain literals go in and UTF-8 comes out, so that a table row can be compared and printed
// directly.
std::string spriteFor(const char* gender, const char* race, const char* armour)
{
    return characterSpriteName(WideString(gender), WideString(race), WideString(armour)).toUtf8();
}

// The race is matched first and decides whether armour and gender matter at all. For the armoured
// humans, Leather, Metal, Raider and Tholvane build the file name from armour plus gender, while
// Power and Environmental have one sprite for both genders. Other armour falls back to the race's
// own look, which for KYV is the Tribal one.
TEST(CharacterSprite, PathForEveryRaceAndArmourRow)
{
    struct Case {
        const char* gender;
        const char* race;
        const char* armour;
        const char* path;
    };
    // The gender word is appended without being checked, so "Thing" gives TribalThing. Some races
    // have a fixed file whatever the gender: a female TribalLarge still gets TribalMaleLarge. Race
    // words and file names often differ, as with YHMSmall and LHM or Komodo and HulkerLizard, so a
    // path cannot be built from the race word alone. A race without a sprite answers an empty
    // path.
    const Case cases[] = {
        // The four armoured human races, every armour row.
        {"Female", "Raider", "Leather", "sprites/characters/LeatherFemale.spr"},
        {"Male", "KYV", "Metal", "sprites/characters/MetalMale.spr"},
        {"Male", "Tribal", "Raider", "sprites/characters/RaiderMale.spr"},
        {"Female", "Tholvane", "Tholvane", "sprites/characters/TholvaneFemale.spr"},
        {"Female", "Raider", "Power", "sprites/characters/Power.spr"},
        {"Male", "KYV", "Environmental", "sprites/characters/Environmental.spr"},
        {"Male", "Tribal", "Yakhorn", "sprites/critters/TwoHeadedYakhorn.spr"},
        {"Male", "KYV", "", "sprites/characters/TribalMale.spr"},
        {"Female", "KYV", "Hulker", "sprites/characters/TribalFemale.spr"},
        {"Female", "Raider", "", "sprites/characters/RaiderFemale.spr"},
        {"Male", "Tholvane", "Sallowkin", "sprites/characters/TholvaneMale.spr"},
        {"Thing", "Tribal", "None", "sprites/characters/TribalThing.spr"},
        // Words match exactly: a lower-case armour is "anything else".
        {"Male", "Raider", "leather", "sprites/characters/RaiderMale.spr"},
        {"Male", "Sallowkin", "Sallowkin", "sprites/characters/SallowkinArmour.spr"},
        {"Male", "Sallowkin", "Power", "sprites/characters/Power.spr"},
        {"Male", "Sallowkin", "Environmental", "sprites/characters/Environmental.spr"},
        {"Male", "Sallowkin", "Leather", "sprites/characters/Sallowkin.spr"},
        {"Male", "Hulker", "Hulker", "sprites/characters/HulkerArmour.spr"},
        {"Male", "Hulker", "Power", "sprites/characters/Hulker.spr"},
        // The races drawn whatever the armour.
        {"Female", "TribalLarge", "Power", "sprites/characters/TribalMaleLarge.spr"},
        {"Male", "RaiderLarge", "", "sprites/characters/RaiderMaleLarge.spr"},
        {"Male", "RaiderHuge", "", "sprites/characters/RaiderMaleHuge.spr"},
        {"Female", "TholvaneHuge", "Metal", "sprites/characters/TholvaneFemale.spr"},
        {"Male", "KYVClerk", "", "sprites/characters/KYVClerk.spr"},
        {"Male", "KYVChief", "", "sprites/characters/KYVChief.spr"},
        {"Female", "CitizenAlpha", "", "sprites/characters/CitizenAlpha.spr"},
        {"Thing", "Kadlet", "", "sprites/characters/Kadlet.spr"},
        {"Thing", "Dummy", "Metal", "sprites/characters/Dummy.spr"},
        {"Female", "CitizenThin", "", "sprites/characters/CitizenThinFemale.spr"},
        {"Male", "CitizenMedium", "Leather", "sprites/characters/CitizenMediumMale.spr"},
        {"Female", "DeepholdZero", "", "sprites/characters/DeepholdFemale.spr"},
        {"Thing", "Hornmaw", "", "sprites/critters/Hornmaw.spr"},
        {"Thing", "HornmawBaby", "", "sprites/critters/HornmawBaby.spr"},
        {"Thing", "Wasp", "", "sprites/critters/Wasp.spr"},
        {"Thing", "Wolf", "", "sprites/critters/Wolf.spr"},
        {"Thing", "YHMSmall", "", "sprites/critters/LHM.spr"},
        {"Thing", "YHMLarge", "", "sprites/critters/YHM.spr"},
        {"Thing", "Dog", "", "sprites/critters/HulkerDog.spr"},
        {"Thing", "Glowtail", "", "sprites/critters/GlowTail.spr"},
        {"Thing", "Rat", "", "sprites/critters/GiantRat.spr"},
        {"Thing", "Yakhorn", "", "sprites/critters/TwoHeadedYakhorn.spr"},
        {"Thing", "Komodo", "", "sprites/critters/HulkerLizard.spr"},
        {"Thing", "RobotHumanoid", "Metal", "sprites/robots/Humanoid.spr"},
        {"Thing", "RobotPacification", "", "sprites/robots/Pacification.spr"},
        {"Thing", "RobotLifter", "", "sprites/robots/LoadLifter.spr"},
        {"Thing", "RobotHover", "", "sprites/robots/SmallHover.spr"},
        {"Thing", "RobotTank", "", "sprites/robots/MTT.spr"},
        {"Thing", "RobotBehemoth", "", "sprites/robots/Behemoth.spr"},
        {"Thing", "RobotSecurity", "", "sprites/robots/Security.spr"},
        {"Thing", "RobotScurry", "", "sprites/robots/Scurry.spr"},
        // No sprite: unknown races, and race words match exactly too.
        {"Thing", "GunTurret01", "", ""},
        {"Male", "raider", "Leather", ""},
        {"Male", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spriteFor(c.gender, c.race, c.armour), c.path) << c.gender << " " << c.race << " " << c.armour;
}

// Stance and size are independent answers: Kadlet can only stand and is large, while CitizenThin
// can only stand and is normal. The critters and robots in the table refuse all three stances.
TEST(CharacterSprite, StanceSupportAndSizeClass)
{
    struct Case {
        const char* race;
        bool stand;
        bool crouch;
        bool prone;
        const char* size;
    };
    // A race word that is not known gets the most permissive answer, all three stances and normal
    // size. A new race that needs limits must therefore be added to these rules explicitly, or it
    // will be allowed to crouch and lie prone.
    const Case cases[] = {
        {"KYV", true, true, true, "normal"},
        {"Hulker", true, true, true, "normal"},
        {"Wolf", false, false, false, "small"},
        {"GunTurret01", false, false, false, "large"},
        {"RobotHover", false, false, false, "small"},
        {"RobotTank", false, false, false, "large"},
        {"YHMLarge", false, false, false, "normal"},
        {"YHMSmall", false, false, false, "small"},
        {"CitizenThin", true, false, false, "normal"},
        {"Kadlet", true, false, false, "large"},
        {"DeepholdZero", true, false, false, "normal"},
        {"Unheard", true, true, true, "normal"},
    };
    for (const Case& c : cases) {
        const WideString race(c.race);
        EXPECT_EQ(spriteSupportsStance(race, WideString("Stand")), c.stand) << c.race;
        EXPECT_EQ(spriteSupportsStance(race, WideString("Crouch")), c.crouch) << c.race;
        EXPECT_EQ(spriteSupportsStance(race, WideString("Prone")), c.prone) << c.race;
        EXPECT_EQ(spriteSizeClass(race).toUtf8(), c.size) << c.race;
    }
    // A non-stance word is not restricted for the citizens.
    EXPECT_TRUE(spriteSupportsStance(WideString("CitizenThin"), WideString("Death")));
}

// Weapons and armour pass through the same question, so the item word may be either. The posture
// matters for some pairs only: Tribal may use a Minigun standing but not prone, while a Pistol
// works in both.
TEST(CharacterSprite, ItemTypePermissions)
{
    struct Case {
        const char* race;
        const char* item;
        const char* posture;
        bool allowed;
    };
    // Armour is tied to the race: KYV may wear Power but not Raider, Tholvane may wear Raider, and
    // Sallowkin refuses Leather but accepts its own armour and Power. Among the citizens,
    // CitizenAlpha may hold a Pistol but no Rifle, and CitizenThin not even the Pistol. For Wolf
    // the empty word and "None" are allowed, and "None" passes even when prone, although "Unarmed"
    // is refused there.
    const Case cases[] = {
        {"Hulker", "Pistol", "Stand", false},
        {"Hulker", "Heavy", "Stand", true},
        {"Hulker", "Hulker", "Stand", true},
        {"Hulker", "Metal", "Crouch", false},
        {"RobotHumanoid", "Leather", "Stand", false},
        {"RobotHumanoid", "Rifle", "Prone", true},
        {"RobotHumanoid", "Pistol", "Stand", true},
        {"RobotHumanoid", "Grenade", "Stand", true},
        {"RaiderLarge", "Knife", "Prone", false},
        {"RaiderLarge", "Knife", "Stand", true},
        {"Tribal", "Minigun", "Stand", true},
        {"Tribal", "Minigun", "Prone", false},
        {"Tribal", "Hulker", "Stand", false},
        {"Raider", "Sallowkin", "Stand", false},
        {"Tholvane", "Raider", "Stand", true},
        {"KYV", "Raider", "Stand", false},
        {"KYV", "Power", "Stand", true},
        {"Sallowkin", "Leather", "Stand", false},
        {"Sallowkin", "Sallowkin", "Stand", true},
        {"Sallowkin", "Power", "Stand", true},
        {"Kadlet", "Hulker", "Stand", true},
        {"UniqueOther", "Minigun", "Stand", true},
        {"UniqueOther", "Minigun", "Prone", false},
        {"CitizenAlpha", "Pistol", "Stand", true},
        {"CitizenAlpha", "Rifle", "Stand", false},
        {"CitizenThin", "Pistol", "Stand", false},
        {"Wolf", "Unarmed", "Stand", true},
        {"Wolf", "None", "Prone", true},
        {"Wolf", "", "Stand", true},
        {"Wolf", "Unarmed", "Prone", false},
        {"Wolf", "Leather", "Stand", false},
        {"Hulker", "Pistol", "Prone", false},
        {"Hulker", "Spear", "Prone", false},
        {"Tribal", "Pistol", "Prone", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canUseItemType(WideString(c.race), WideString(c.item), WideString(c.posture)), c.allowed)
            << c.race << " " << c.item << " " << c.posture;
    // The two-word form leaves out the posture and agrees with the Prone rows above for the same
    // Hulker and Tribal pistols.
    EXPECT_FALSE(canUseItemProne(WideString("Hulker"), WideString("Pistol")));
    EXPECT_TRUE(canUseItemProne(WideString("Tribal"), WideString("Pistol")));
    EXPECT_FALSE(canUseItemProne(WideString("Tribal"), WideString("Club")));
}

// The kinds are not one block each. Humanoids run from 0 to 15 and return at 40 and 44, critters
// cover 16 to 19, 28 to 33 and 41, and robots 20 to 27. Indices such as 34, 39, 42 and 45 belong
// to no kind, and neither do -1 and 1000.
TEST(CharacterSprite, RaceIndexKinds)
{
    struct Case {
        int32_t race;
        bool humanoid;
        bool robot;
        bool critter;
    };
    // The edges of every range, and the lone rows between them.
    const Case cases[] = {
        {-1, false, false, false}, {0, true, false, false},     {15, true, false, false},  {16, false, false, true},
        {19, false, false, true},  {20, false, true, false},    {27, false, true, false},  {28, false, false, true},
        {33, false, false, true},  {34, false, false, false},   {39, false, false, false}, {40, true, false, false},
        {41, false, false, true},  {42, false, false, false},   {44, true, false, false},  {45, false, false, false},
        {46, false, false, false}, {1000, false, false, false},
    };
    // All three questions are asked for every row, so an index that slipped into two kinds at once
    // would be noticed. Code that tests only one kind must not take a "no" as proof of another,
    // because some indices answer "no" three times.
    for (const Case& c : cases) {
        EXPECT_EQ(isHumanoidRace(c.race), c.humanoid) << c.race;
        EXPECT_EQ(isRobotRace(c.race), c.robot) << c.race;
        EXPECT_EQ(isCritterRace(c.race), c.critter) << c.race;
    }
}

} // namespace
} // namespace kyv
