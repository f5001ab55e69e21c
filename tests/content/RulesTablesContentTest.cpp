// The race table as the generator wrote it into core/tables, read
// through the game data as start-up reads them.
#include <gtest/gtest.h>

#include "game/core/GameData.h"
#include "halcyx/file/FileManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;
using kyv::GameData;

TEST(RulesTablesContent, GeneratedTablesLoadWithoutWarnings)
{
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    halcyx::test::WarningCapture warnings;
    GameData data;
    const bool loaded = data.load();
    halcyx::fileManager.setSearchPath(WideString());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(warnings.count(), 0u) << warnings.text();

    // Every race has its statistic rows, least <= starting <= greatest, and a map.
    for (int32_t race = 0; race < GameData::RaceCount; ++race) {
        const GameData::RaceStats stats = data.getRaceBaseStats(race);
        for (int32_t i = 0; i < kyv::Stats::Count; ++i) {
            EXPECT_GE(stats.minimum.values[i], 1) << race << " " << i;
            EXPECT_LE(stats.minimum.values[i], stats.starting.values[i]) << race << " " << i;
            EXPECT_LE(stats.starting.values[i], stats.maximum.values[i]) << race << " " << i;
        }
        EXPECT_NE(data.getHitLocationMap(race)[0], 0) << race;
    }
    // The lifter robot's row stands under both of its names.
    const int32_t lifter = data.raceIndexOf(WideString("RobotLifter"));
    EXPECT_EQ(data.getHitLocationMap(lifter), data.getHitLocationMap(data.raceIndexOf(WideString("RobotHumanoid"))));

    // Every usable race picks a natural weapon of the lists.
    for (const WideString& race : data.usableRaces) {
        GameData::UnarmedFighter fighter;
        fighter.raceName = race;
        fighter.level = 1;
        const int32_t punch = data.punchEntityFor(fighter);
        const int32_t kick = data.kickEntityFor(fighter);
        EXPECT_GE(punch, 0) << race.toUtf8();
        EXPECT_GE(kick, 0) << race.toUtf8();
    }
    EXPECT_EQ(warnings.count(), 0u) << warnings.text();
}

} // namespace
