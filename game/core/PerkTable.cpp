/*
 * Holds the perk records, decides whether a perk may be taken and applies its effects.
 * isPerkAvailable works on a character's final block: it tests the record's rank limit and level
 * first, then the statistics, the race and the skills. takePerk changes a base block and repeats
 * none of these tests, so a caller asks isPerkAvailable first if the rules are to hold. One index
 * addresses perkTable, PerkIndex and the ranks in a block, so the three must keep the same order.
 */
#include "game/core/PerkTable.h"

#include <cstring>
#include <string>

#include "game/core/AttributeArithmetic.h"
#include "game/core/Attributes.h"
#include "game/core/GameData.h"
#include "halcyx/string/WideString.h"

namespace kyv {

namespace {

// An unused record: never available, no requirements.
constexpr PerkRecord kUnused{"", -1, 0, "", 0, "", 0, 0, "", 0, {}, "", ""};

// A race name as the perk rows compare it: every "RobotHumanoid" read as "Robot".
std::string raceKey(std::string name)
{
    static const std::string robot = "RobotHumanoid";
    // The search goes on at + 5, just behind the inserted "Robot", so replaced text is not scanned
    // again. "Dog RobotHumanoid" has its match at 4, becomes "Dog Robot" and is searched again
    // from 9, its end.
    for (size_t at = name.find(robot); at != std::string::npos; at = name.find(robot, at + 5))
        name.replace(at, robot.size(), "Robot");
    return name;
}

// Goes through the requirements in statistic order and stops at the first that fails. The entry
// itself picks the test: 6 asks for 6 or more, -9 lets 8 pass and refuses 9, and kBelowRaceMaximum
// compares with the maximum of the character's race.
bool meetsStatistics(const Attributes& block, const PerkRecord& record)
{
    const int32_t race = block.traits.values[Traits::Race];
    // The race's maximum is fetched when an entry first needs it and kept for the rest of the
    // loop, so a record without kBelowRaceMaximum does not ask gameData for it.
    bool maximumRead = false;
    Stats maximum;
    for (int32_t i = 0; i < Stats::Count; ++i) {
        // The index is not checked, so Stats::Count must not exceed the seven entries of
        // statRequirement.
        const int32_t need = record.statRequirement[static_cast<size_t>(i)];
        const int32_t value = block.stats.values[i];
        if (need >= 0) {
            // An entry of 0 lands here too and is met by a statistic of 0 or more.
            if (value < need)
                return false;
        } else if (need == kBelowRaceMaximum) {
            // This case has to come before the general negative one, which would read -1000 as
            // "below 1000" and so lose the race's limit.
            if (!maximumRead) {
                maximum = gameData.getRaceBaseStats(race).maximum;
                maximumRead = true;
            }
            // A value equal to the maximum is refused: with a maximum of 10, gainStrength, which
            // adds 1, is open at 9 and closed at 10.
            if (value >= maximum.values[i])
                return false;
        } else if (int64_t{value} >= -int64_t{need}) {
            // Here the entry is -n and the value has reached n. The test widens to 64 bits before
            // negating because the negative of the smallest int32_t does not fit in 32 bits.
            return false;
        }
    }
    return true;
}

// Compares race names as text after raceKey has brought both sides to the same form, so Robot and
// RobotHumanoid match each other. Exclusion is tested first and wins over a required race.
bool meetsRace(const Attributes& block, const PerkRecord& record)
{
    const std::string race = raceKey(gameData.getTraitType(block.traits.values[Traits::Race]).toUtf8());
    const std::string excluded = raceKey(record.excludedRaces);
    // The name is looked for anywhere in the blank-separated list: "Dog" is found in "Hornmaw
    // Dog". Parts of words match as well, so no race name may be contained in another.
    if (!excluded.empty() && excluded.find(race) != std::string::npos)
        return false;
    const std::string required = raceKey(record.requiredRace);
    // An empty requirement admits any race that was not excluded above.
    return required.empty() || required.find(race) != std::string::npos;
}

// An empty skill name counts as met and its minimum is not looked at. Otherwise a skill equal to
// the minimum is enough.
bool meetsSkill(const Attributes& block, const char* skill, int32_t minimum)
{
    return skill[0] == '\0' || block.skills.valueByName(halcyx::WideString(skill)) >= minimum;
}

// Evaluates both requirements, then lets the record's rule combine them. mrFixit has rule 1, so
// repair 35 with science 45 passes; masterThief has rule 2, so steal 60 with lockpick 45 fails. A
// record with a single skill must not use Either, since its empty second skill counts as met and
// would cancel the first.
bool meetsSkills(const Attributes& block, const PerkRecord& record)
{
    const bool first = meetsSkill(block, record.skill1, record.skill1Min);
    const bool second = meetsSkill(block, record.skill2, record.skill2Min);
    switch (static_cast<PerkSkillRule>(record.skillRule)) {
    case PerkSkillRule::FirstOnly:
        return first;
    case PerkSkillRule::Either:
        return first || second;
    case PerkSkillRule::Both:
        return first && second;
    }
    // Reached when skillRule is none of the three values; the skills then do not restrict the
    // perk.
    return true;
}

// Adds through saturatingAdd instead of a plain +, whose signed overflow would be undefined. A
// negative amount lowers the value, as takePerk does with PerksToTake.
void raisePerkValue(int32_t& value, int32_t amount)
{
    value = saturatingAdd(value, amount);
}

} // namespace

// Name, ranks, level, added attribute and amount, skill 1 and minimum, skill
// rule, skill 2 and minimum, statistic requirements (ST PE EN CH IN AG LK),
// excluded races, required race.
const std::array<PerkRecord, kPerkCount> perkTable = {{
    PerkRecord{"awareness", 1, 3, "", 0, "", 0, 0, "", 0, {0, 5, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"bonusHtHAttacks", 1, 15, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"bonusHtHDamage", 3, 3, "meleeDamage", 2, "", 0, 0, "", 0, {6, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"bonusMove", 2, 6, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 5, 0}, "", ""},
    PerkRecord{"bonusRangedDamage", 2, 6, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 6, 6}, "", ""},
    PerkRecord{"bonusRateofFire", 1, 15, "", 0, "", 0, 0, "", 0, {0, 6, 0, 0, 6, 7, 0}, "", ""},
    PerkRecord{"fasterHealing", 3, 3, "healRate", 2, "", 0, 0, "", 0, {0, 0, 6, 0, 0, 0, 0}, "", ""},
    PerkRecord{"moreCriticals", 3, 6, "criticalChance", 5, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 6}, "Hulker", ""},
    PerkRecord{"nightVision", 1, 3, "", 0, "", 0, 0, "", 0, {0, 6, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"radResistance", 2, 6, "radiationResist", 15, "", 0, 0, "", 0, {0, 0, 6, 0, 4, 0, 0}, "Sallowkin", ""},
    PerkRecord{"toughness", 3, 3, "normalResist", 10, "", 0, 0, "", 0, {0, 0, 6, 0, 0, 0, 6}, "", ""},
    PerkRecord{"strongBack", 3, 3, "maxCarryWeight", 50, "", 0, 0, "", 0, {6, 0, 6, 0, 0, 0, 0}, "", ""},
    PerkRecord{"sharpshooter", 1, 9, "", 0, "", 0, 0, "", 0, {0, 7, 0, 0, 6, 0, 0}, "", ""},
    PerkRecord{"silentRunning", 1, 6, "", 0, "sneak", 50, 0, "", 0, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"survivalist", 1, 3, "outdoorsman", 25, "outdoorsman", 40, 0, "", 0, {0, 0, 6, 0, 6, 0, 0}, "", ""},
    PerkRecord{"masterTrader", 1, 12, "", 0, "barter", 75, 0, "", 0, {0, 0, 0, 7, 0, 0, 0}, "Hornmaw Dog", ""},
    PerkRecord{"educated", 3, 6, "skillPerLevel", 2, "", 0, 0, "", 0, {0, 0, 0, 0, 6, 0, 0}, "", ""},
    PerkRecord{"healer", 1, 3, "", 0, "firstAid", 40, 0, "", 0, {0, 7, 0, 0, 5, 6, 0}, "", ""},
    PerkRecord{"fortuneFinder", -1, 6, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 8}, "", ""},
    PerkRecord{"betterCriticals", 1, 9, "", 0, "", 0, 0, "", 0, {0, 6, 0, 0, 0, 4, 6}, "Hulker", ""},
    PerkRecord{"slayer", 1, 24, "", 0, "unarmed", 80, 0, "", 0, {8, 0, 0, 0, 0, 8, 0}, "", ""},
    PerkRecord{"sniper", 1, 24, "", 0, "smallGuns", 80, 0, "", 0, {0, 8, 0, 0, 0, 8, 0}, "Hornmaw Dog", ""},
    PerkRecord{"silentDeath", 1, 18, "", 0, "sneak", 80, 2, "unarmed", 80, {0, 0, 0, 0, 0, 10, 0}, "", ""},
    PerkRecord{"actionBoy", 2, 12, "maxActionPoints", 1, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 5, 0}, "", ""},
    PerkRecord{"lifegiver", 2, 12, "", 0, "", 0, 0, "", 0, {0, 0, 4, 0, 0, 0, 0}, "", ""},
    PerkRecord{"dodger", 1, 9, "armorClass", 5, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"snakeater", 2, 6, "poisonResist", 25, "", 0, 0, "", 0, {0, 0, 3, 0, 0, 0, 0}, "", ""},
    PerkRecord{"mrFixit", 1, 12, "", 0, "repair", 40, 1, "science", 40, {0, 0, 0, 0, 0, 0, 0}, "Hornmaw Dog", ""},
    PerkRecord{"medic", 1, 12, "", 0, "firstAid", 40, 1, "doctor", 40, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"masterThief", 1, 12, "", 0, "steal", 50, 2, "lockpick", 50, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"heaveHo", 3, 6, "", 0, "", 0, 0, "", 0, {-9, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"pickpocket", 1, 15, "", 0, "steal", 80, 0, "", 0, {0, 0, 0, 0, 0, 8, 0}, "", ""},
    PerkRecord{"ghost", 1, 6, "", 0, "sneak", 60, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"explorer", 1, 9, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"flowerChild", 1, 3, "", 0, "", 0, 0, "", 0, {0, 0, 5, 0, 0, 0, 0}, "", ""},
    PerkRecord{"pathfinder", 2, 6, "", 0, "outdoorsman", 40, 0, "", 0, {0, 0, 6, 0, 0, 0, 0}, "", ""},
    PerkRecord{"scout", 1, 3, "", 0, "", 0, 0, "", 0, {0, 7, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"unexpectedAlly", -1, 9, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 4}, "", ""},
    PerkRecord{"ranger", 1, 6, "outdoorsman", 15, "", 0, 0, "", 0, {0, 6, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"quickPockets", 1, 3, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 5, 0}, "", ""},
    PerkRecord{"swiftLearner", 3, 3, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 4, 0, 0}, "", ""},
    PerkRecord{"tag", 1, 12, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"mutate", 1, 9, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"adrenalineRush", 1, 6, "", 0, "", 0, 0, "", 0, {-9, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"cautiousNature", -1, 3, "", 0, "", 0, 0, "", 0, {0, 6, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"comprehension", 1, 3, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 6, 0, 0}, "", ""},
    PerkRecord{"demolitionExpert", 1, 9, "", 0, "traps", 75, 0, "", 0, {0, 0, 0, 0, 0, 4, 0}, "", ""},
    PerkRecord{"gambler", 1, 6, "gambling", 20, "gambling", 50, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"gainStrength", 1, 12, "strength", 1, "", 0, 0, "", 0, {-1000, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"gainPerception", 1, 12, "perception", 1, "", 0, 0, "", 0, {0, -1000, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"gainEndurance", 1, 12, "endurance", 1, "", 0, 0, "", 0, {0, 0, -1000, 0, 0, 0, 0}, "", ""},
    PerkRecord{"gainCharisma", 1, 12, "charisma", 1, "", 0, 0, "", 0, {0, 0, 0, -1000, 0, 0, 0}, "", ""},
    PerkRecord{"gainIntelligence", 1, 12, "intelligence", 1, "", 0, 0, "", 0, {0, 0, 0, 0, -1000, 0, 0}, "", ""},
    PerkRecord{"gainAgility", 1, 12, "agility", 1, "", 0, 0, "", 0, {0, 0, 0, 0, 0, -1000, 0}, "", ""},
    PerkRecord{"gainLuck", 1, 12, "luck", 1, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, -1000}, "", ""},
    PerkRecord{"harmless", 1, 6, "steal", 20, "steal", 50, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "Hornmaw", ""},
    PerkRecord{"hereandNow", 1, 3, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"hthEvade", 1, 12, "", 0, "unarmed", 75, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"lightStep", 1, 9, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 5, 5}, "", ""},
    PerkRecord{"livingAnatomy", 1, 12, "doctor", 10, "doctor", 60, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"negotiator", 1, 6, "", 0, "barter", 50, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"packRat", 1, 6, "maxCarryWeight", 50, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"pyromaniac", 1, 9, "", 0, "bigGuns", 75, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"quickRecovery", 1, 6, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 5, 0}, "", ""},
    PerkRecord{"salesman", 1, 6, "barter", 20, "barter", 50, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "Hornmaw Dog", ""},
    PerkRecord{"stonewall", 1, 3, "", 0, "", 0, 0, "", 0, {6, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"thief", 1, 3, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"weaponHandling", 1, 12, "", 0, "", 0, 0, "", 0, {-7, 0, 0, 0, 0, 5, 0}, "Hornmaw Dog", ""},
    PerkRecord{"stuntMan", 1, 6, "pilot", 10, "", 60, 0, "", 0, {6, 0, 6, 0, 0, 6, 0}, "Hornmaw Dog", ""},
    PerkRecord{"crazyBomber", 1, 9, "", 0, "traps", 60, 0, "", 0, {0, 0, 0, 0, 6, 0, 0}, "Hornmaw Dog", ""},
    PerkRecord{"roadHardened", 1, 12, "", 0, "pilot", 60, 0, "", 0, {0, 0, 0, 0, 6, 0, 0}, "Hornmaw Dog", ""},
    PerkRecord{"gunner", 1, 3, "", 0, "smallGuns", 40, 0, "", 0, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"leadFoot", 1, 3, "", 0, "pilot", 60, 0, "", 0, {0, 6, 0, 0, 0, 6, 0}, "Hornmaw Dog", ""},
    PerkRecord{"tunnelRat", 1, 8, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"bracing", 1, 4, "", 0, "bigGuns", 60, 0, "", 0, {0, 0, 5, 0, 0, 0, 0}, "", ""},
    PerkRecord{"flexible", 1, 4, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"bendTheRules", -1, 16, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 6}, "", ""},
    PerkRecord{"breakTheRules", -1, 20, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 6}, "", ""},
    PerkRecord{"loner", 1, 4, "", 0, "outdoorsman", 40, 0, "", 0, {0, 0, 0, -5, 0, 0, 0}, "", ""},
    PerkRecord{"teamPlayer", 1, 3, "", 0, "", 0, 0, "", 0, {0, 0, 0, 4, 0, 0, 0}, "", ""},
    PerkRecord{"leader", 1, 4, "", 0, "", 0, 0, "", 0, {0, 0, 0, 6, 0, 0, 0}, "Hornmaw Dog", ""},
    PerkRecord{"hitTheDeck", 1, 4, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"boneHead", 1, 7, "", 0, "", 0, 0, "", 0, {7, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"brownNoser", 1, 2, "", 0, "", 40, 0, "", 0, {0, 0, 0, 5, 6, 0, 0}, "", ""},
    PerkRecord{"lastStand", 1, 2, "", 0, "firstAid", 40, 0, "", 0, {0, 0, 6, 0, 0, 0, 0}, "", ""},
    PerkRecord{"tipsyBrawler", 1, 3, "", 0, "unarmed", 60, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "RobotHumanoid", ""},
    PerkRecord{"stat", 2, 3, "", 0, "firstAid", 75, 2, "doctor", 50, {0, 0, 0, 0, 0, 6, 0}, "", ""},
    PerkRecord{"radChild", 1, 3, "", 0, "", 0, 0, "", 0, {0, 0, 6, 0, 0, 0, 0}, "", "Sallowkin"},
    PerkRecord{"cancerousGrowth", 1, 6, "healRate", 2, "", 0, 0, "", 0, {-7, 0, 0, 0, 0, 0, 0}, "", "Sallowkin"},
    PerkRecord{"bonsai", 1, 12, "", 0, "outdoorsman", 50, 2, "science", 40, {0, 0, 0, 0, 0, 0, 0}, "", "Sallowkin"},
    PerkRecord{"steadyArm", 1, 4, "", 0, "", 0, 0, "", 0, {6, 0, 0, 0, 0, 0, 0}, "", "Hulker"},
    PerkRecord{"psychotic", 1, 8, "", 0, "", 0, 0, "", 0, {0, 0, 5, 0, 0, 0, 0}, "", "Hulker"},
    PerkRecord{"toughHide", 1, 12, "", 0, "", 0, 0, "", 0, {0, 0, -8, 0, 0, 0, 0}, "", "Hulker"},
    PerkRecord{"deathSense", 1, 4, "perception", 2, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", "Hornmaw"},
    PerkRecord{"brutishHulk", 1, 8, "", 0, "", 0, 0, "", 0, {7, 0, 5, 0, 0, 0, 0}, "", "Hornmaw"},
    PerkRecord{"talonOfFear", 1, 12, "", 0, "unarmed", 60, 0, "", 0, {6, 0, 0, 0, 0, 0, 0}, "", "Hornmaw"},
    PerkRecord{"hideOfScars", 1, 10, "", 0, "", 0, 0, "", 0, {0, 0, 6, 0, 0, 0, 0}, "", "Hornmaw"},
    PerkRecord{"wayOfTheFruit", 1, 6, "", 0, "", 60, 0, "", 0, {0, 0, 0, 6, 0, 0, 0}, "Hornmaw Dog", ""},
    PerkRecord{"twitchGamer", -1, 1, "", 0, "", 0, 0, "", 0, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    PerkRecord{"bluffMaster", 1, 8, "", 0, "", 0, 0, "", 0, {0, 0, 0, 3, 0, 0, 0}, "", ""},
    PerkRecord{"divineFavour", 1, 14, "", 0, "", 0, 0, "", 0, {0, 0, 0, 8, 0, 0, 0}, "", ""},
    kUnused,
    kUnused,
    kUnused,
    kUnused,
    kUnused,
    kUnused,
    kUnused,
    kUnused,
    kUnused,
    kUnused,
}};

// Holds the range check that the functions below rely on before they use the same index on ranks.
// 0 to 100 give named perks, 101 to 110 give an unused record rather than null, and -1 or 111 give
// null. The pointer refers into perkTable, so the caller does not own it.
const PerkRecord* perkRecord(int32_t index)
{
    return index >= 0 && index < kPerkCount ? &perkTable[static_cast<size_t>(index)] : nullptr;
}

// Goes from the plain number tests to the ones that look up names and returns at the first
// failure. PerksToTake is not considered: a true result says that the requirements are met, not
// that the character has a pick left.
bool isPerkAvailable(const Attributes& finalBlock, int32_t index, int32_t level)
{
    const PerkRecord* record = perkRecord(index);
    // A rank limit of -1 shuts out the unused records and also named ones such as fortuneFinder
    // and twitchGamer, whatever the level.
    if (record == nullptr || record->ranks == -1)
        return false;
    // Compares the ranks already held with the limit: bonusHtHDamage allows 3, so it is open at
    // rank 2 and closed at rank 3.
    if (record->ranks >= 1 && finalBlock.perks.ranks[index] >= record->ranks)
        return false;
    // Reaching the lowest level is enough: awareness opens at level 3. The value -1 needs its own
    // test because the comparison alone would let level 1 pass.
    if (record->minLevel == -1 || level < record->minLevel)
        return false;
    // The && stops at the first failed test, so the skill look-ups, which build a WideString from
    // the skill's name, are skipped when the statistics or the race already refuse.
    return meetsStatistics(finalBlock, *record) && meetsRace(finalBlock, *record) && meetsSkills(finalBlock, *record);
}

// Applies the perk in three steps: the rank and the pick count, then the one attribute named by
// the record, then the effects coded in the switch. Each call applies the full effect again, so
// three calls for toughness raise its rank by 3 and ask changeAttribute for 10 normalResist three
// times.
void takePerk(Attributes& base, int32_t index)
{
    const PerkRecord* record = perkRecord(index);
    // An index outside the table leaves the block untouched. Past this point the index also fits
    // ranks, which has one entry per record.
    if (record == nullptr)
        return;
    raisePerkValue(base.perks.ranks[index], 1);
    raisePerkValue(base.traits.values[Traits::PerksToTake], -1);
    // With an empty name or an amount of 0 there is no attribute to change here; such a perk works
    // through the switch below or through rules that ask for its rank.
    if (record->changeName[0] != '\0' && record->changeAmount != 0)
        base.changeAttribute(halcyx::WideString(record->changeName), record->changeAmount);

    int32_t* skills = base.skills.values;
    int32_t* derived = base.derived.values;
    // The perks with a case here have an empty changeName in their records, so their effects come
    // from this switch alone. Filling in changeName for one of them would add that change on top
    // of its case.
    switch (index) {
    case PerkIndex::MrFixit:
        raisePerkValue(skills[Skills::Repair], 10);
        raisePerkValue(skills[Skills::Science], 10);
        break;
    case PerkIndex::Medic:
        raisePerkValue(skills[Skills::FirstAid], 10);
        raisePerkValue(skills[Skills::Doctor], 10);
        break;
    case PerkIndex::Thief:
        for (int32_t skill : {Skills::Sneak, Skills::Lockpick, Skills::Steal, Skills::Traps})
            raisePerkValue(skills[skill], 10);
        break;
    case PerkIndex::MasterThief:
        raisePerkValue(skills[Skills::Lockpick], 15);
        raisePerkValue(skills[Skills::Steal], 15);
        break;
    case PerkIndex::Negotiator:
        raisePerkValue(skills[Skills::Barter], 20);
        break;
    case PerkIndex::ToughHide:
        raisePerkValue(derived[Derived::ArmorClass], 15);
        // Depends on the numbering of Derived: whatever lies from NormalResist to
        // ElectricalResist, both included, is raised. A new value placed between the two would be
        // raised as well.
        for (int32_t i = Derived::NormalResist; i <= Derived::ElectricalResist; ++i)
            raisePerkValue(derived[i], 10);
        raisePerkValue(derived[Derived::RadiationResist], 10);
        raisePerkValue(derived[Derived::PoisonResist], 10);
        break;
    case PerkIndex::HideOfScars:
        // The resistances are named one by one instead of as a range, which leaves NormalResist
        // out.
        for (int32_t resist :
             {Derived::EnergyResist, Derived::GasResist, Derived::ExplodeResist, Derived::ElectricalResist})
            raisePerkValue(derived[resist], 15);
        break;
    // Picks the statistic from the base block, so values found only in the final block have no
    // say. The braces are needed because highest is initialised here and a later case label may
    // not jump past that.
    case PerkIndex::DivineFavour: {
        int32_t highest = 0;
        for (int32_t i = 1; i < Stats::Count; ++i) {
            // The strict > keeps the earlier statistic on a tie: with 5, 7, 6, 7, 4, 5, 5 the
            // choice is index 1, which goes from 7 to 8.
            if (base.stats.values[i] > base.stats.values[highest])
                highest = i;
        }
        raisePerkValue(base.stats.values[highest], 1);
        break;
    }
    // Grants one more tag to spend; no skill value changes here.
    case PerkIndex::Tag:
        raisePerkValue(base.traits.values[Traits::TagsAvailable], 1);
        break;
    default:
        break;
    }
}

// The null test comes first, so an index outside the table gives false without reading a name.
bool perkIsNamed(int32_t index, const halcyx::WideString& name)
{
    const PerkRecord* record = perkRecord(index);
    return record != nullptr && name == halcyx::WideString(record->name);
}

} // namespace kyv
