/*
 * Chooses sprite files and item permissions by comparing words with fixed lists, and sorts race
 * numbers into ranges. In each function the first matching rule returns, so special cases must
 * stay above the general ones. When nothing matches, the sprite path is empty, the stance counts
 * as shown, the size is normal and the item is refused. Only raceBaseStats reads shared data, the
 * others depend on their arguments alone.
 */
#include "game/core/CharacterSprite.h"

#include <initializer_list>

using halcyx::WideString;

namespace kyv {

namespace {

bool isOneOf(const WideString& word, std::initializer_list<const char*> words)
{
    for (const char* candidate : words)
        if (word == WideString(candidate))
            return true;
    return false;
}

// Nothing is put between folder and name, so the folder must end in a slash: "sprites/critters/"
// and "Wolf" give "sprites/critters/Wolf.spr".
WideString spritePath(const char* folder, const WideString& name)
{
    return WideString(folder) + name + WideString(".spr");
}

WideString characterPath(const WideString& name)
{
    return spritePath("sprites/characters/", name);
}
WideString critterPath(const WideString& name)
{
    return spritePath("sprites/critters/", name);
}

// The races whose sprite is one file under a fixed name, whatever gender or armour.
struct FixedSprite {
    const char* race;
    const char* folder;
    const char* name;
};

// The file name often differs from the race word: "Dog" loads "sprites/critters/HulkerDog.spr".
// The scan stops at the first match, so a second row for a race would never be reached.
constexpr FixedSprite fixedSprites[] = {
    {"TribalLarge", "sprites/characters/", "TribalMaleLarge"},
    {"RaiderLarge", "sprites/characters/", "RaiderMaleLarge"},
    {"RaiderHuge", "sprites/characters/", "RaiderMaleHuge"},
    {"YHMSmall", "sprites/critters/", "LHM"},
    {"YHMLarge", "sprites/critters/", "YHM"},
    {"Dog", "sprites/critters/", "HulkerDog"},
    {"Glowtail", "sprites/critters/", "GlowTail"},
    {"Rat", "sprites/critters/", "GiantRat"},
    {"Yakhorn", "sprites/critters/", "TwoHeadedYakhorn"},
    {"Komodo", "sprites/critters/", "HulkerLizard"},
    {"RobotHumanoid", "sprites/robots/", "Humanoid"},
    {"RobotPacification", "sprites/robots/", "Pacification"},
    {"RobotLifter", "sprites/robots/", "LoadLifter"},
    {"RobotHover", "sprites/robots/", "SmallHover"},
    {"RobotTank", "sprites/robots/", "MTT"},
    {"RobotBehemoth", "sprites/robots/", "Behemoth"},
    {"RobotSecurity", "sprites/robots/", "Security"},
    {"RobotScurry", "sprites/robots/", "Scurry"},
};

// The races that fight with the weapons of a soldier although no humanoid rule names them.
bool isArmedSpecial(const WideString& race)
{
    return isOneOf(race, {"RobotHumanoid", "TribalLarge", "RaiderLarge", "RaiderHuge", "TholvaneHuge"});
}

} // namespace

WideString characterSpriteName(const WideString& gender, const WideString& race, const WideString& armour)
{
    if (isOneOf(race, {"KYV", "Raider", "Tholvane", "Tribal"})) {
        // Armour is tested before race, so a Raider and a Tribal in "Metal" with gender "Male"
        // share "sprites/characters/MetalMale.spr".
        if (isOneOf(armour, {"Leather", "Metal", "Raider", "Tholvane"}))
            return characterPath(armour + gender);
        // These suits have one sprite for every gender, so the gender word is left out.
        if (isOneOf(armour, {"Environmental", "Power"}))
            return characterPath(armour);
        if (armour == WideString("Yakhorn"))
            return critterPath(WideString("TwoHeadedYakhorn"));
        // KYV has no unarmoured sprite under its own name and borrows the Tribal one, for example
        // TribalFemale.
        if (race == WideString("KYV"))
            return characterPath(WideString("Tribal") + gender);
        return characterPath(race + gender);
    }
    if (race == WideString("Sallowkin")) {
        // A race's own armour word selects a file with the suffix "Armour", here SallowkinArmour.
        // Hulker below follows the same pattern.
        if (armour == WideString("Sallowkin"))
            return characterPath(race + WideString("Armour"));
        if (isOneOf(armour, {"Environmental", "Power"}))
            return characterPath(armour);
        return characterPath(race);
    }
    if (race == WideString("Hulker")) {
        if (armour == WideString("Hulker"))
            return characterPath(race + WideString("Armour"));
        return characterPath(race);
    }
    for (const FixedSprite& entry : fixedSprites)
        if (race == WideString(entry.race))
            return spritePath(entry.folder, WideString(entry.name));
    // Shares the file of a Tholvane without matching armour, such as TholvaneMale.
    if (race == WideString("TholvaneHuge"))
        return characterPath(WideString("Tholvane") + gender);
    if (isOneOf(race, {"KYVClerk", "KYVChief", "CitizenAlpha", "Kadlet", "Dummy"}))
        return characterPath(race);
    if (isOneOf(race, {"CitizenThin", "CitizenMedium"}))
        return characterPath(race + gender);
    if (race == WideString("DeepholdZero"))
        return characterPath(WideString("Deephold") + gender);
    if (isOneOf(race, {"Hornmaw", "HornmawBaby", "Wasp", "Wolf"}))
        return critterPath(race);
    // Reached by races such as "GunTurret01" and "UniqueHumanoid", which no rule above names.
    return WideString();
}

bool spriteSupportsStance(const WideString& race, const WideString& stance)
{
    // These races are refused whatever the stance word is.
    if (isOneOf(race,
                {"HornmawBaby", "YHMSmall", "YHMLarge", "Dog", "Wolf", "Wasp", "Glowtail", "Rat", "Yakhorn", "Komodo",
                 "GunTurret01", "RobotPacification", "RobotLifter", "RobotHover", "RobotTank", "RobotBehemoth",
                 "RobotSecurity", "RobotScurry"}))
        return false;
    // These races lose only the two low stances, and any other stance word passes.
    if (isOneOf(stance, {"Prone", "Crouch"}) &&
        isOneOf(race,
                {"KYVClerk", "KYVChief", "CitizenAlpha", "CitizenThin", "CitizenMedium", "DeepholdZero", "Kadlet"}))
        return false;
    return true;
}

WideString spriteSizeClass(const WideString& race)
{
    if (isOneOf(race, {"HornmawBaby", "YHMSmall", "RobotHover", "Dog", "Wasp", "Glowtail", "Rat", "Komodo", "Wolf"}))
        return WideString("small");
    if (isOneOf(race,
                {"RobotPacification", "RobotLifter", "RobotTank", "RobotBehemoth", "Yakhorn", "GunTurret01", "Kadlet"}))
        return WideString("large");
    return WideString("normal");
}

bool canUseItemProne(const WideString& race, const WideString& item)
{
    if (isOneOf(item, {"Unarmed", "Knife", "Club", "Spear", "Minigun"}))
        return false;
    // Matters to direct callers only, since canUseItemType refuses a Hulker the Pistol in every
    // posture.
    return !(race == WideString("Hulker") && item == WideString("Pistol"));
}

bool canUseItemType(const WideString& race, const WideString& item, const WideString& posture)
{
    // Must come before the empty-hand shortcut: a prone actor is refused "Unarmed" here, while
    // "None" and an empty item pass on and are allowed.
    if (posture == WideString("Prone") && !canUseItemProne(race, item))
        return false;
    if (item.isEmpty() || isOneOf(item, {"None", "Unarmed"}))
        return true;
    // For the main races the lists name what is refused, so an item word missing from them is
    // allowed: a Raider may use "Rocket".
    if (isOneOf(race, {"Tribal", "Raider", "Tholvane"}))
        return !isOneOf(item, {"Sallowkin", "Hulker"});
    if (race == WideString("KYV"))
        return !isOneOf(item, {"Sallowkin", "Raider", "Tholvane", "Hulker"});
    if (race == WideString("Hulker"))
        return !isOneOf(item,
                        {"Leather", "Metal", "Environmental", "Power", "Raider", "Tholvane", "Sallowkin", "Pistol",
                         "SMG", "Rifle"});
    if (race == WideString("Sallowkin"))
        return !isOneOf(item, {"Leather", "Metal", "Raider", "Tholvane", "Hulker"});
    if (isOneOf(race, {"UniqueHumanoid", "UniqueOther", "Kadlet"}))
        return true;
    // From here on the remaining races are refused unless a rule allows the item, so a Dog gets
    // false for "Knife".
    if (isOneOf(item, {"Knife", "Club", "Spear", "SMG", "Rifle", "Heavy", "Minigun", "Rocket", "firstAid"}))
        return isArmedSpecial(race);
    if (item == WideString("Pistol"))
        return isArmedSpecial(race) || race == WideString("CitizenAlpha");
    // Weapons were settled above, so this list only has to exclude armour words.
    if (race == WideString("RobotHumanoid"))
        return !isOneOf(item,
                        {"Leather", "Metal", "Environmental", "Power", "Raider", "Tholvane", "Sallowkin", "Hulker"});
    return false;
}

bool isHumanoidRace(int32_t race)
{
    return (race >= 0 && race <= 15) || race == 40 || race == 44;
}

bool isRobotRace(int32_t race)
{
    return race >= 20 && race <= 27;
}

// The three tests do not overlap. Indexes 34 to 39, 42, 43, negative ones and those above 44
// belong to no group.
bool isCritterRace(int32_t race)
{
    return (race >= 16 && race <= 19) || (race >= 28 && race <= 33) || race == 41;
}

GameData::RaceStats raceBaseStats(int32_t race)
{
    return gameData.getRaceBaseStats(race);
}

} // namespace kyv
