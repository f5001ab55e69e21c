/*
 * Joins a compiled-in race table with numbers and word lists read from two text files, and answers
 * look-ups by race index, name or table cell. Loading first empties everything, then reads the AI
 * file and, only if that succeeds, the race file. The race rows supply the key suffixes under
 * which statistics and hit-location maps are found, so races with the same suffix get equal
 * values. Unarmed look-ups go from race name to race index, then to a row of the punch or kick
 * table, and end in an index into the matching entity list.
 */
#include "game/core/GameData.h"

#include "game/core/NameList.h"
#include "game/core/TextSeparator.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/text/TIStringStream.h"

using halcyx::Dictionary;
using halcyx::WideString;

namespace kyv {

// The constructor only sizes two vectors, so it does not depend on raceTypeList, which is defined
// further down and therefore initialised later.
GameData gameData;

namespace {

// A macro rather than a function, so that __LINE__ gives the line of the warning's own call.
#define GAME_DATA_WARNING(...)                                                                                         \
    ::halcyx::reportErrorAt(::halcyx::warningChannel, "game/core/game_data", __LINE__, __VA_ARGS__)

// The compiled-in race table: own name, body, trait type, sound name, taunt set.
struct RaceRow {
    const char* raceType;
    // Also the suffix of the "locmap_" key, so all "Humanoid" rows share one hit-location map
    // entry in the file.
    const char* physicalType;
    // Also the suffix of the "statbase_" key; "Tribal" and "Raider" both read "statbase_Human".
    const char* traitType;
    const char* soundType;
    const char* racialTaunt;
};

// The position of a row is its race index, and the first column of the punch and kick tables in
// the file holds the same numbers. Inserting or reordering rows shifts those indexes, so the file
// has to change with them. A new row also needs a larger RaceCount and its own entry in
// raceTypeNames, since an omitted entry would be a null pointer.
const RaceRow raceRows[GameData::RaceCount] = {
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

// The race names of column 0, for exact look-ups.
const char* const raceTypeNames[GameData::RaceCount] = {
    raceRows[0].raceType,  raceRows[1].raceType,  raceRows[2].raceType,  raceRows[3].raceType,  raceRows[4].raceType,
    raceRows[5].raceType,  raceRows[6].raceType,  raceRows[7].raceType,  raceRows[8].raceType,  raceRows[9].raceType,
    raceRows[10].raceType, raceRows[11].raceType, raceRows[12].raceType, raceRows[13].raceType, raceRows[14].raceType,
    raceRows[15].raceType, raceRows[16].raceType, raceRows[17].raceType, raceRows[18].raceType, raceRows[19].raceType,
    raceRows[20].raceType, raceRows[21].raceType, raceRows[22].raceType, raceRows[23].raceType, raceRows[24].raceType,
    raceRows[25].raceType, raceRows[26].raceType, raceRows[27].raceType, raceRows[28].raceType, raceRows[29].raceType,
    raceRows[30].raceType, raceRows[31].raceType, raceRows[32].raceType, raceRows[33].raceType, raceRows[34].raceType,
    raceRows[35].raceType, raceRows[36].raceType, raceRows[37].raceType, raceRows[38].raceType, raceRows[39].raceType,
    raceRows[40].raceType, raceRows[41].raceType, raceRows[42].raceType, raceRows[43].raceType, raceRows[44].raceType,
    raceRows[45].raceType,
};
// Built from the compiled-in names alone, so looking up a race name does not depend on the table
// files.
const NameList raceTypeList(raceTypeNames, GameData::RaceCount);

// True when the two texts hold the same characters (case matters whatever the
// process-wide comparison setting is).
bool sameText(const WideString& a, const WideString& b)
{
    // Equal lengths also make every index of the loop below valid in both texts.
    if (a.length() != b.length())
        return false;
    for (uint32_t i = 0; i < a.length(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Linear search in file order: with duplicate names the first one wins, and an empty list gives
// -1.
int32_t indexIn(const std::vector<WideString>& list, const WideString& name)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (sameText(list[i], name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The dictionary value split into tokens.
std::vector<WideString> listOf(const Dictionary& d, const char* key)
{
    std::vector<WideString> tokens;
    halcyx::tokenize(d.get(WideString(key)), tokens);
    return tokens;
}

// A token read as an integer (strtol rules, or decimal only); 0 when it does not start with one.
int32_t integerOf(const WideString& token, bool decimalOnly)
{
    halcyx::TIStringStream in(token.toNarrow());
    if (decimalOnly)
        in.setFlags(in.flags() | halcyx::TextFormatFlags::Decimal);
    int32_t value = 0;
    in.readInt(value);
    // An unreadable token still yields a value, so in a table row it becomes 0 and the cells after
    // it keep their columns.
    return in.failed() ? 0 : value;
}

// The dictionary value as rows of integers: one row per token, its tokens the row's values.
std::vector<std::vector<int32_t>> tableOf(const Dictionary& d, const char* key)
{
    std::vector<std::vector<int32_t>> rows;
    std::vector<WideString> cells;
    // Splits twice: the value into one token per row, then each token into its cells. A token with
    // the cells 5, 0 and -2 becomes the row {5, 0, -2}. Rows keep their own lengths, so readers
    // must check the column against the row they use.
    for (const WideString& token : listOf(d, key)) {
        halcyx::tokenize(token, cells);
        std::vector<int32_t> row;
        row.reserve(cells.size());
        for (const WideString& cell : cells)
            row.push_back(integerOf(cell, false));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The rows of an unarmed table; missing values of a short row count as 0.
std::vector<GameData::UnarmedRow> unarmedTableOf(const Dictionary& d, const char* key)
{
    std::vector<GameData::UnarmedRow> table;
    for (const std::vector<int32_t>& row : tableOf(d, key)) {
        // Guards the fixed six reads below against short rows. A row {3, 1, 5} becomes race 3,
        // entity 1, level 5, with 0 as the minimum for unarmed, strength and agility; values past
        // the sixth are ignored.
        const auto at = [&row](std::size_t i) { return i < row.size() ? row[i] : 0; };
        // Filled by position, so the member order of UnarmedRow is the column order of the file:
        // race, entity, level, unarmed, strength, agility.
        table.push_back(GameData::UnarmedRow{at(0), at(1), at(2), at(3), at(4), at(5)});
    }
    return table;
}

} // namespace

// The per-race vectors get their full size here because the getters index them after checking only
// the race range; before a load they return zeros.
GameData::GameData() : raceStats_(RaceCount), hitLocationMaps_(RaceCount, HitLocationMap{})
{
}

bool GameData::load()
{
    // Needed before a repeated load: starting demeanours are appended rather than assigned, and a
    // race whose key is missing or malformed would otherwise keep its earlier numbers.
    release();
    if (!loadAiTable())
        return false;
    return loadRaces();
}

bool GameData::loadAiTable()
{
    Dictionary table;
    if (!table.load(WideString(AiTableFile))) {
        GAME_DATA_WARNING("Couldnt find file aitables.txt");
        return false;
    }
    natures = listOf(table, "natures");
    events = listOf(table, "events");
    demeanours = listOf(table, "demeanours");
    // Read as decimal only, unlike the table cells, which go through integerOf without that flag.
    for (const WideString& token : listOf(table, "starting_demeanours"))
        startingDemeanours.push_back(integerOf(token, true));
    demeanoursVersusEvents = tableOf(table, "demeanours_versus_events");
    demeanoursVersusNatures = tableOf(table, "demeanours_versus_natures");
    // An empty list or table is only warned about and the load goes on; look-ups in it then give
    // -1.
    if (natures.empty() || events.empty() || demeanours.empty() || demeanoursVersusEvents.empty() ||
        demeanoursVersusNatures.empty())
        GAME_DATA_WARNING("GameData read in empty AI Table!");
    return true;
}

bool GameData::loadRaces()
{
    Dictionary table;
    if (!table.load(WideString(RacesFile))) {
        GAME_DATA_WARNING("Couldnt find file races.txt");
        return false;
    }
    // Keys are looked up once per race, not once per distinct type, so each race holds its own
    // copy of shared values.
    for (int32_t race = 0; race < RaceCount; ++race) {
        const RaceRow& row = raceRows[race];
        // Three statistic rows in their text form; a missing key leaves zeros.
        const WideString statKey = WideString("statbase_") + WideString(row.traitType);
        if (!table.get(statKey).isEmpty()) {
            halcyx::TIStringStream in = table.valueStream(statKey);
            // Filled locally and stored only when the whole text was read, so a malformed entry
            // leaves the race at zeros instead of a mix of read and unread values.
            RaceStats stats;
            // The three blocks share one stream and are told apart by order alone: minimum,
            // starting, maximum.
            stats.minimum.readText(in);
            stats.starting.readText(in);
            stats.maximum.readText(in);
            if (in.failed())
                GAME_DATA_WARNING("GameData: malformed %s", statKey.toUtf8().c_str());
            else
                raceStats_[static_cast<std::size_t>(race)] = stats;
        }
        // Eight integers separated by commas.
        const WideString mapKey = WideString("locmap_") + WideString(row.physicalType);
        if (!table.get(mapKey).isEmpty()) {
            halcyx::TIStringStream in = table.valueStream(mapKey);
            HitLocationMap map{};
            // The first number has no comma before it, so the loop starts at 1 and reads a comma
            // and a number seven times.
            in.readInt(map[0]);
            for (std::size_t i = 1; i < map.size(); ++i) {
                expectSeparator(in, ',');
                in.readInt(map[i]);
            }
            // The stream is tested once at the end, covering all eight numbers; as with the
            // statistics, a failure leaves the map at zeros.
            if (in.failed())
                GAME_DATA_WARNING("GameData: malformed %s", mapKey.toUtf8().c_str());
            else
                hitLocationMaps_[static_cast<std::size_t>(race)] = map;
        }
    }
    usableRaces = listOf(table, "usable_races");
    punchEntities = listOf(table, "punch_entities");
    punchTable = unarmedTableOf(table, "punch_table");
    kickEntities = listOf(table, "kick_entities");
    kickTable = unarmedTableOf(table, "kick_table");
    // As in the AI table, emptiness is reported but does not fail the load; with an empty punch or
    // kick table, the unarmed look-up for it returns -1.
    if (usableRaces.empty() || punchEntities.empty() || kickEntities.empty() || punchTable.empty() || kickTable.empty())
        GAME_DATA_WARNING("GameData read in empty Table!");
    return true;
}

void GameData::release()
{
    usableRaces.clear();
    punchEntities.clear();
    kickEntities.clear();
    punchTable.clear();
    kickTable.clear();
    natures.clear();
    demeanours.clear();
    events.clear();
    startingDemeanours.clear();
    demeanoursVersusEvents.clear();
    demeanoursVersusNatures.clear();
    // Reset to zeros at full size rather than cleared: the getters check only that a race lies in
    // 0 to 45 and then index these vectors directly.
    raceStats_.assign(RaceCount, RaceStats{});
    hitLocationMaps_.assign(RaceCount, HitLocationMap{});
}

int32_t GameData::raceIndexOf(const WideString& name) const
{
    return raceTypeList.indexOf(name);
}

// Gates the getters that index raceRows or the per-race vectors with a caller's number; the
// getter's name is passed in only for the message.
bool GameData::validRace(int32_t race, const char* getter) const
{
    if (race >= 0 && race < RaceCount)
        return true;
    GAME_DATA_WARNING("Invalid race index given to GameData::%s", getter);
    return false;
}

WideString GameData::getRaceType(int32_t race) const
{
    return validRace(race, "getRaceType") ? WideString(raceRows[race].raceType) : WideString("Humanoid");
}

WideString GameData::getPhysicalType(int32_t race) const
{
    if (!validRace(race, "getPhysicalType"))
        return WideString("Humanoid");
    // The lifter robot's body is read under one name and known by another.
    WideString type(raceRows[race].physicalType);
    // Done on the returned copy only. The row must keep "RobotLifter", because loadRaces builds
    // the key "locmap_RobotLifter" from it.
    type.replaceAll(WideString("RobotLifter"), WideString("RobotLoadLifter"));
    return type;
}

WideString GameData::getTraitType(int32_t race) const
{
    return validRace(race, "getTraitType") ? WideString(raceRows[race].traitType) : WideString("None");
}

WideString GameData::getRacialTaunt(int32_t race) const
{
    return validRace(race, "getRacialTaunt") ? WideString(raceRows[race].racialTaunt) : WideString("None");
}

WideString GameData::getSoundType(int32_t race) const
{
    // Tests the range itself instead of calling validRace, so an index outside the table gives an
    // empty name without a warning.
    return race >= 0 && race < RaceCount ? WideString(raceRows[race].soundType) : WideString();
}

GameData::RaceStats GameData::getRaceBaseStats(int32_t race) const
{
    return validRace(race, "getRaceBaseStats") ? raceStats_[static_cast<std::size_t>(race)] : RaceStats{};
}

GameData::HitLocationMap GameData::getHitLocationMap(int32_t race) const
{
    return validRace(race, "getHitLocationMap") ? hitLocationMaps_[static_cast<std::size_t>(race)] : HitLocationMap{};
}

int32_t GameData::natureIndexOf(const WideString& name) const
{
    return indexIn(natures, name);
}

int32_t GameData::eventIndexOf(const WideString& name) const
{
    return indexIn(events, name);
}

namespace {

// Takes the column first although the table is stored by rows: column 2, row 1 reads table[1][2].
// The column is checked against that row's own length, as rows may differ. A stored -1 looks the
// same to the caller as a cell outside the table.
int32_t cellOf(const std::vector<std::vector<int32_t>>& table, int32_t column, int32_t row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= table.size())
        return -1;
    const std::vector<int32_t>& cells = table[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size())
        return -1;
    return cells[static_cast<std::size_t>(column)];
}

} // namespace

int32_t GameData::demeanourVersusNature(int32_t column, int32_t row) const
{
    return cellOf(demeanoursVersusNatures, column, row);
}

int32_t GameData::demeanourVersusEvent(int32_t column, int32_t row) const
{
    return cellOf(demeanoursVersusEvents, column, row);
}

int32_t GameData::punchEntityFor(const UnarmedFighter& fighter) const
{
    return unarmedEntityFor(fighter, punchTable, punchEntities);
}

int32_t GameData::kickEntityFor(const UnarmedFighter& fighter) const
{
    return unarmedEntityFor(fighter, kickTable, kickEntities);
}

// Serves both punches and kicks; the caller must pass the table and entity list that belong
// together, since the result is an index into that list. Each failure on the way (unknown race
// name, race without rows, entity number outside the list) warns and returns -1.
int32_t GameData::unarmedEntityFor(const UnarmedFighter& fighter, const std::vector<UnarmedRow>& table,
                                   const std::vector<WideString>& entities) const
{
    const int32_t race = raceIndexOf(fighter.raceName);
    if (race < 0) {
        if (fighter.raceName.isEmpty())
            GAME_DATA_WARNING("No race set for entity:%s", fighter.entityName.toUtf8().c_str());
        else
            GAME_DATA_WARNING("Unable to find race %s, in race table. Entity:%s", fighter.raceName.toUtf8().c_str(),
                              fighter.entityName.toUtf8().c_str());
        return -1;
    }
    // Finds where the race's rows begin. They must stand together in the table: the scan below
    // ends at the first row of another race, so a second group further down is not consulted.
    std::size_t first = 0;
    while (first < table.size() && table[first].race != race)
        ++first;
    if (first == table.size()) {
        GAME_DATA_WARNING("Unable to find race %s, in unarmed table", fighter.raceName.toUtf8().c_str());
        return -1;
    }
    // The last row of the race's run whose four minimums are all met; the first when none is.
    std::size_t chosen = first;
    // Later rows win, so a race's rows should run from the lowest minimums to the highest. With
    // minimum levels 1, 5 and 10 and the other minimums 0, a level 7 fighter of non-negative skill
    // and attributes gets the second row. A row that is not met does not stop the scan, so a later
    // one can still be chosen.
    for (std::size_t i = first; i < table.size() && table[i].race == race; ++i) {
        const UnarmedRow& row = table[i];
        if (fighter.level >= row.level && fighter.unarmed >= row.unarmed && fighter.strength >= row.strength &&
            fighter.agility >= row.agility)
            chosen = i;
    }
    // May come from the race's first row even though its minimums are not met, so a fighter too
    // weak for every row still gets a weapon.
    const int32_t entity = table[chosen].entity;
    // A row naming no entity of the list would send the caller past its end.
    if (entity < 0 || static_cast<std::size_t>(entity) >= entities.size()) {
        GAME_DATA_WARNING("Unarmed table row of race %s names entity %d of %d", fighter.raceName.toUtf8().c_str(),
                          entity, static_cast<int32_t>(entities.size()));
        return -1;
    }
    return entity;
}

} // namespace kyv
