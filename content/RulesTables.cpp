#include "content/RulesTables.h"

#include <string>

#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

// Statistic limits per trait type: least, starting and greatest values of
// strength, perception, endurance, charisma, intelligence, agility and luck.
const char* const statBases[][2] = {
    {"Human", "{1,1,1,1,1,1,1} {5,5,5,5,5,5,5} {10,10,10,10,10,10,10}"},
    {"Sallowkin", "{1,1,1,1,1,1,1} {4,6,4,3,6,6,5} {8,13,9,8,12,12,10}"},
    {"Hulker", "{5,1,4,1,1,1,1} {9,5,8,3,3,4,5} {14,10,13,6,7,8,10}"},
    {"Hornmaw", "{3,1,3,1,1,1,1} {7,6,7,1,2,6,5} {12,12,12,3,4,11,10}"},
    {"Critter", "{1,1,1,1,1,1,1} {3,6,3,1,1,7,5} {9,12,9,2,3,14,10}"},
    {"RobotHumanoid", "{4,4,5,1,3,2,1} {8,7,8,1,6,5,5} {13,12,14,4,10,9,5}"},
    {"Dog", "{2,3,2,1,1,3,1} {5,8,5,3,2,8,5} {9,14,10,6,4,13,10}"},
    {"Object", "{1,1,1,1,1,1,1} {1,1,1,1,1,1,1} {1,1,1,1,1,1,1}"},
};

// The body location shown in each row of the aimed-shot window (1 torso, 2
// head, 3 eyes, 4 right arm, 5 left arm, 6 groin, 7 left leg, 8 right leg;
// 0 an empty row), per physical type. The lifter robot's row is read under
// both of its names.
const char* const hitLocationMaps[][2] = {
    {"Humanoid", "2,3,1,4,5,6,8,7"},
    {"Hornmaw", "2,3,1,4,5,0,8,7"},
    {"Cockroach", "2,3,1,0,0,0,8,7"},
    {"RobotHumanoid", "2,3,1,4,5,0,8,7"},
    {"RobotPacification", "2,3,1,4,5,0,0,0"},
    {"RobotLifter", "2,3,1,4,5,0,8,7"},
    {"RobotLoadLifter", "2,3,1,4,5,0,8,7"},
    {"RobotHover", "2,3,1,0,0,0,0,0"},
    {"RobotTank", "2,3,1,4,5,0,0,0"},
    {"RobotBehemoth", "2,3,1,4,5,0,8,7"},
    {"RobotSecurity", "2,3,1,4,5,0,0,0"},
    {"RobotScurry", "2,3,1,0,0,0,8,7"},
    {"Dog", "2,3,1,0,0,6,8,7"},
    {"Wasp", "2,3,1,0,0,0,0,0"},
    {"Glowtail", "2,3,1,4,5,0,8,7"},
    {"GiantRat", "2,3,1,0,0,6,8,7"},
    {"Yakhorn", "2,3,1,0,0,6,8,7"},
    {"Komodo", "2,3,1,0,0,6,8,7"},
    {"GunTurret01", "1,0,0,0,0,0,0,0"},
    {"Tank", "1,0,0,0,0,0,0,0"},
    {"Runabout", "1,0,0,0,0,0,0,0"},
    {"Scouter", "1,0,0,0,0,0,0,0"},
    {"APC", "1,0,0,0,0,0,0,0"},
    {"DuneBuggy", "1,0,0,0,0,0,0,0"},
    {"Object", "1,0,0,0,0,0,0,0"},
};

// The races a player may choose for a character.
const char* const usableRaces = "KYV Sallowkin Hulker RobotHumanoid Dog";

// The natural weapons and, per race index, the rows that choose among them:
// race, weapon, least level, unarmed skill, strength and agility. Within one
// race the rows run from the weakest to the strongest weapon. The gun turret
// (race 34) rams and tramples what comes right up to it.
const char* const punchEntities = "Punch HeavyPunch IronFist Smash Claw Bite Sting Ram";
const char* const punchTable = R"({
    {0 0 0 0 0 0} {0 1 3 55 6 0} {0 2 8 100 7 6}
    {1 0 0 0 0 0} {1 1 3 55 6 0}
    {2 0 0 0 0 0} {2 1 3 55 6 0}
    {3 0 0 0 0 0} {3 1 0 0 0 0}
    {4 0 0 0 0 0} {4 1 3 55 6 0}
    {5 0 0 0 0 0} {5 1 0 0 0 0}
    {6 1 0 0 0 0} {6 2 6 80 8 0}
    {7 0 0 0 0 0} {7 1 3 55 6 0}
    {8 1 0 0 0 0} {8 2 6 80 8 0}
    {9 1 0 0 0 0} {9 3 4 60 9 0}
    {10 0 0 0 0 0} {11 0 0 0 0 0} {12 0 0 0 0 0} {13 0 0 0 0 0} {14 0 0 0 0 0} {15 0 0 0 0 0}
    {16 4 0 0 0 0} {17 4 0 0 0 0} {18 5 0 0 0 0} {19 5 0 0 0 0}
    {20 2 0 0 0 0} {21 2 0 0 0 0} {22 3 0 0 0 0} {23 7 0 0 0 0} {24 7 0 0 0 0} {25 3 0 0 0 0}
    {26 2 0 0 0 0} {27 5 0 0 0 0}
    {28 5 0 0 0 0} {29 6 0 0 0 0} {30 6 0 0 0 0} {31 5 0 0 0 0} {32 7 0 0 0 0} {33 5 0 0 0 0}
    {34 7 0 0 0 0}
    {40 0 0 0 0 0} {41 5 0 0 0 0} {42 0 0 0 0 0} {44 0 0 0 0 0} {44 1 3 55 6 0} {45 7 0 0 0 0}
})";
const char* const kickEntities = "Kick HeavyKick Stomp Trample";
const char* const kickTable = R"({
    {0 0 0 0 0 0} {0 1 4 60 0 7}
    {1 0 0 0 0 0} {1 1 4 60 0 7}
    {2 0 0 0 0 0} {2 1 4 60 0 7}
    {3 0 0 0 0 0} {3 1 0 0 0 0}
    {4 0 0 0 0 0} {4 1 4 60 0 7}
    {5 0 0 0 0 0} {5 1 0 0 0 0}
    {6 1 0 0 0 0} {7 0 0 0 0 0} {7 1 4 60 0 7} {8 1 0 0 0 0}
    {9 1 0 0 0 0} {9 2 4 60 9 0}
    {10 0 0 0 0 0} {11 0 0 0 0 0} {12 0 0 0 0 0} {13 0 0 0 0 0} {14 0 0 0 0 0} {15 0 0 0 0 0}
    {16 3 0 0 0 0} {17 2 0 0 0 0}
    {20 0 0 0 0 0} {21 2 0 0 0 0} {22 2 0 0 0 0} {25 3 0 0 0 0} {26 1 0 0 0 0}
    {28 2 0 0 0 0} {32 3 0 0 0 0} {34 3 0 0 0 0} {40 0 0 0 0 0} {42 0 0 0 0 0} {44 0 0 0 0 0} {44 1 4 60 0 7}
})";

std::string racesText()
{
    std::string text = "// Per-race numbers of the character rules.\r\n"
                       "// statbase_<trait type> = {{least} {starting} {greatest}} statistics.\r\n";
    for (const auto& row : statBases)
        text += std::string("statbase_") + row[0] + " = {" + row[1] + "}\r\n";
    text += "// locmap_<physical type> = {the body location of each aimed-shot row}.\r\n";
    for (const auto& row : hitLocationMaps)
        text += std::string("locmap_") + row[0] + " = {" + row[1] + "}\r\n";
    text += std::string("usable_races = {") + usableRaces + "}\r\n";
    text += std::string("punch_entities = {") + punchEntities + "}\r\n";
    text += std::string("punch_table = ") + punchTable + "\r\n";
    text += std::string("kick_entities = {") + kickEntities + "}\r\n";
    text += std::string("kick_table = ") + kickTable + "\r\n";
    return text;
}

} // namespace

std::vector<std::string> naturalWeaponPaths()
{
    std::vector<std::string> paths;
    const auto addAll = [&paths](const char* names, const char* folder) {
        std::string word;
        for (const char* c = names;; ++c) {
            if (*c == ' ' || *c == '\0') {
                if (!word.empty())
                    paths.push_back(std::string("entities/weapons/") + folder + word + ".ent");
                word.clear();
                if (*c == '\0')
                    break;
            } else {
                word += *c;
            }
        }
    };
    addAll(punchEntities, "Punches/");
    addAll(kickEntities, "Kicks/");
    return paths;
}

int generateRulesTables(const GeneratorContext& context)
{
    const std::filesystem::path folder = context.output / "core" / "tables";
    if (!writeFile(folder / "races.txt", racesText()))
        return fail("cannot write " + (folder / "races.txt").string());
    return 0;
}

} // namespace kyvcontent
