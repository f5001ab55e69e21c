#pragma once
// A race table for the rule tests: every race's statistic rows set to known
// values (minimum 1, starting 5, maximum 10, and a "Hulker" maximum of 12),
// the game data restored afterwards.
#include <gtest/gtest.h>

#include "game/core/GameData.h"

namespace kyv {

class RaceTableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = gameData.raceStats;
        for (int32_t race = 0; race < GameData::RaceCount; ++race) {
            RaceStats& rows = gameData.raceStats[static_cast<size_t>(race)];
            for (int32_t i = 0; i < Stats::Count; ++i) {
                rows.minimum.values[i] = 1;
                rows.starting.values[i] = 5;
                rows.maximum.values[i] = race == 9 ? 12 : 10;
            }
        }
    }
    void TearDown() override { gameData.raceStats = saved_; }

private:
    decltype(GameData::raceStats) saved_{};
};

} // namespace kyv
