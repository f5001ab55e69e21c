#pragma once
// The game data as far as the rules ask it so far: the compiled-in race
// table and each race's statistic rows. Loading the table files comes with
// the game data proper.
#include <array>
#include <cstdint>

#include "game/core/Stats.h"
#include "halcyx/string/WideString.h"

namespace kyv {

// A race's three statistic rows.
struct RaceStats {
    Stats minimum;
    Stats starting;
    Stats maximum;
};

class GameData {
public:
    // The number of races.
    static constexpr int32_t RaceCount = 46;

    // Loads the game tables; false on failure (nothing to load so far: true).
    bool load();
    // The release step at shut-down; does nothing.
    void release() {}

    // The index of a race name (exact), -1 when it is none.
    int32_t raceIndexOf(const halcyx::WideString& name) const;
    // The race's own name ("Humanoid" outside the table).
    halcyx::WideString getRaceType(int32_t race) const;
    // The race flag the race sets ("None" outside the table).
    halcyx::WideString getTraitType(int32_t race) const;
    // The race's minimum, starting and maximum statistics (zeros outside the table).
    const RaceStats& getRaceBaseStats(int32_t race) const;

    std::array<RaceStats, RaceCount> raceStats{};
};

// The game data.
extern GameData gameData;

} // namespace kyv
