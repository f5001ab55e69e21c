#pragma once
// The one table of race and AI data the character rules consult. The race
// list (46 rows of five names) is compiled in; the per-race numbers
// (statistic limits, hit-location maps, unarmed attacks) and the AI
// vocabulary (natures, demeanours, events and their weight tables) are read
// at start-up from "tables/races.txt" and "tables/aitable.txt". A race index
// (the "race" trait value) indexes this table.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/Stats.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Dictionary;
}

namespace kyv {

class GameData {
public:
    // The races of the compiled-in table.
    static constexpr int32_t RaceCount = 46;
    // The table files, content paths.
    static constexpr const char* RacesFile = "tables/races.txt";
    static constexpr const char* AiTableFile = "tables/aitable.txt";

    // A race's statistic limits: the least, the starting and the greatest values.
    struct RaceStats {
        Stats minimum;
        Stats starting;
        Stats maximum;
    };
    // A race's hit-location map, handed whole to the aimed-shot display.
    using HitLocationMap = std::array<int32_t, 8>;
    // One row of an unarmed table: the least level, unarmed skill, strength and
    // agility at which the race uses the natural weapon of the entity index.
    struct UnarmedRow {
        int32_t race = 0;
        int32_t entity = 0;
        int32_t level = 0;
        int32_t unarmed = 0;
        int32_t strength = 0;
        int32_t agility = 0;
    };
    // What the unarmed look-up asks of a character: its race name, its name for
    // messages, its level and its final unarmed skill, strength and agility.
    struct UnarmedFighter {
        halcyx::WideString raceName;
        halcyx::WideString entityName;
        int32_t level = 0;
        int32_t unarmed = 0;
        int32_t strength = 0;
        int32_t agility = 0;
    };

    // Empty tables until load.
    GameData();

    // Reads the two table files; false (with a warning) when either cannot be loaded.
    bool load();
    // Empties every table (shut-down).
    void release();

    // The index of a race's own name (exact), or -1.
    int32_t raceIndexOf(const halcyx::WideString& name) const;
    // The race's own name; "Humanoid" with a warning for an index outside the table.
    halcyx::WideString getRaceType(int32_t race) const;
    // The race's body ("RobotLifter" reads "RobotLoadLifter"); "Humanoid" with a warning outside the table.
    halcyx::WideString getPhysicalType(int32_t race) const;
    // The race flag and statistic key; "None" with a warning outside the table.
    halcyx::WideString getTraitType(int32_t race) const;
    // The race's taunt set; "None" with a warning outside the table.
    halcyx::WideString getRacialTaunt(int32_t race) const;
    // The name part of the race's sound files; empty outside the table.
    halcyx::WideString getSoundType(int32_t race) const;
    // The race's statistic limits; zeros with a warning outside the table.
    RaceStats getRaceBaseStats(int32_t race) const;
    // The race's hit-location map; zeros with a warning outside the table.
    HitLocationMap getHitLocationMap(int32_t race) const;

    // The index of a nature or an event name (exact), or -1.
    int32_t natureIndexOf(const halcyx::WideString& name) const;
    int32_t eventIndexOf(const halcyx::WideString& name) const;
    // The weight at a column of a row of the demeanour tables; -1 outside the table.
    int32_t demeanourVersusNature(int32_t column, int32_t row) const;
    int32_t demeanourVersusEvent(int32_t column, int32_t row) const;

    // The natural weapon (index into punchEntities / kickEntities) a character uses; -1 with a warning when none.
    int32_t punchEntityFor(const UnarmedFighter& fighter) const;
    int32_t kickEntityFor(const UnarmedFighter& fighter) const;

    // The lists read from the files.
    std::vector<halcyx::WideString> usableRaces;
    std::vector<halcyx::WideString> punchEntities;
    std::vector<halcyx::WideString> kickEntities;
    std::vector<UnarmedRow> punchTable;
    std::vector<UnarmedRow> kickTable;
    std::vector<halcyx::WideString> natures;
    std::vector<halcyx::WideString> demeanours;
    std::vector<halcyx::WideString> events;
    std::vector<int32_t> startingDemeanours;
    std::vector<std::vector<int32_t>> demeanoursVersusEvents;
    std::vector<std::vector<int32_t>> demeanoursVersusNatures;

private:
    // Reads the AI vocabulary; false when the file cannot be loaded.
    bool loadAiTable();
    // Reads the race rows and unarmed tables; false when the file cannot be loaded.
    bool loadRaces();
    // The table row for a fighter, -1 when none (warnings as the look-up gives them).
    int32_t unarmedEntityFor(const UnarmedFighter& fighter, const std::vector<UnarmedRow>& table,
                             const std::vector<halcyx::WideString>& entities) const;
    // True for a race index of the table; else warns naming the getter.
    bool validRace(int32_t race, const char* getter) const;

    std::vector<RaceStats> raceStats_;
    std::vector<HitLocationMap> hitLocationMaps_;
};

// The game data.
extern GameData gameData;

} // namespace kyv
