#include "game/core/GameData.h"

#include <cstring>

namespace kyv {

GameData gameData;

namespace {

struct RaceRow {
    const char* raceType;
    const char* physicalType;
    const char* traitType;
    const char* soundType;
    const char* racialTaunt;
};

constexpr RaceRow kRaces[GameData::RaceCount] = {
    {"KYV", "Humanoid", "Human", "Normal", "Generic"},
    {"Sallowkin", "Humanoid", "Sallowkin", "Sallowkin", "Sallowkin"},
    {"Tribal", "Humanoid", "Human", "Normal", "Tribal"},
    {"TribalLarge", "Humanoid", "Human", "Heavy", "Tribal"},
    {"Raider", "Humanoid", "Human", "Normal", "Generic"},
    {"RaiderLarge", "Humanoid", "Human", "Heavy", "Generic"},
    {"RaiderHuge", "Humanoid", "Human", "Heavy", "Generic"},
    {"Tholvane", "Humanoid", "Human", "Normal", "Tholvane"},
    {"TholvaneHuge", "Humanoid", "Human", "Heavy", "Tholvane"},
    {"Hulker", "Humanoid", "Hulker", "Hulker", "Hulker"},
    {"KYVClerk", "Humanoid", "Human", "Light", "Generic"},
    {"KYVChief", "Humanoid", "Human", "Light", "Generic"},
    {"CitizenAlpha", "Humanoid", "Human", "Light", "Wimpy"},
    {"CitizenThin", "Humanoid", "Human", "Light", "Wimpy"},
    {"CitizenMedium", "Humanoid", "Human", "Light", "Wimpy"},
    {"DeepholdZero", "Humanoid", "Human", "Light", "Wimpy"},
    {"Hornmaw", "Hornmaw", "Hornmaw", "Hornmaw", "Hornmaw"},
    {"HornmawBaby", "Hornmaw", "Hornmaw", "babHornmaw", "None"},
    {"YHMSmall", "Cockroach", "Critter", "lhm", "None"},
    {"YHMLarge", "Cockroach", "Critter", "yhm", "None"},
    {"RobotHumanoid", "RobotHumanoid", "RobotHumanoid", "RBTHum", "Robot"},
    {"RobotPacification", "RobotPacification", "RobotHumanoid", "RBTPac", "None"},
    {"RobotLifter", "RobotLifter", "RobotHumanoid", "RBTLoad", "None"},
    {"RobotHover", "RobotHover", "RobotHumanoid", "RBTHov", "None"},
    {"RobotTank", "RobotTank", "RobotHumanoid", "RBTmtt", "None"},
    {"RobotBehemoth", "RobotBehemoth", "RobotHumanoid", "RBTBeh", "None"},
    {"RobotSecurity", "RobotSecurity", "RobotHumanoid", "RBTSec", "None"},
    {"RobotScurry", "RobotScurry", "RobotHumanoid", "RBTScur", "None"},
    {"Dog", "Dog", "Dog", "Dog", "None"},
    {"Wasp", "Wasp", "Critter", "Wasp", "None"},
    {"Glowtail", "Glowtail", "Critter", "Scorpion", "None"},
    {"Rat", "GiantRat", "Critter", "Rat", "None"},
    {"Yakhorn", "Yakhorn", "Critter", "Yakhorn", "None"},
    {"Komodo", "Komodo", "Critter", "Lizard", "None"},
    {"GunTurret01", "GunTurret01", "Critter", "Turret", "None"},
    {"Tank", "Tank", "Critter", "VehTank", "None"},
    {"Runabout", "Runabout", "Critter", "VehHum", "None"},
    {"Scouter", "Scouter", "Critter", "VehScout", "None"},
    {"APC", "APC", "Critter", "VehAPC", "None"},
    {"DuneBuggy", "DuneBuggy", "Critter", "VehBuggy", "None"},
    {"Kadlet", "Humanoid", "Human", "Light", "None"},
    {"Wolf", "Dog", "Dog", "Wolf", "None"},
    {"Dummy", "Humanoid", "Human", "Dummy", "None"},
    {"Object", "Object", "Object", "Object", "None"},
    {"UniqueHumanoid", "Humanoid", "Human", "Heavy", "Generic"},
    {"UniqueOther", "Object", "Critter", "Heavy", "None"},
};

bool inTable(int32_t race)
{
    return race >= 0 && race < GameData::RaceCount;
}

} // namespace

bool GameData::load()
{
    return true;
}

int32_t GameData::raceIndexOf(const halcyx::WideString& name) const
{
    for (int32_t i = 0; i < RaceCount; ++i) {
        if (name == halcyx::WideString(kRaces[i].raceType))
            return i;
    }
    return -1;
}

halcyx::WideString GameData::getRaceType(int32_t race) const
{
    return halcyx::WideString(inTable(race) ? kRaces[race].raceType : "Humanoid");
}

halcyx::WideString GameData::getTraitType(int32_t race) const
{
    return halcyx::WideString(inTable(race) ? kRaces[race].traitType : "None");
}

const RaceStats& GameData::getRaceBaseStats(int32_t race) const
{
    static const RaceStats none;
    return inTable(race) ? raceStats[static_cast<size_t>(race)] : none;
}

} // namespace kyv
