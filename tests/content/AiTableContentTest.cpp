// The AI table as the generator wrote it into core/tables, read through the
// game data as start-up reads it.
#include <gtest/gtest.h>

#include "game/core/GameData.h"
#include "halcyx/file/FileManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;
using kyv::GameData;

TEST(AiTableContent, EveryNatureDemeanourAndRaisedEventIsListedWithFullRows)
{
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    halcyx::test::WarningCapture warnings;
    GameData data;
    const bool loaded = data.load();
    halcyx::fileManager.setSearchPath(WideString());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(warnings.count(), 0u) << warnings.text();

    for (const char* nature : {"Default", "RepairBot", "Looter", "Coward", "Dummy"})
        EXPECT_GE(data.natureIndexOf(WideString(nature)), 0) << nature;
    const char* const demeanours[] = {"Attack",           "MoveFlee",       "MoveCover",   "MoveWander",
                                      "MiscAssistHeal",   "MiscEatCorpse",  "MiscLayTrap", "MiscDisarmTrap",
                                      "MiscTriggerAlarm", "MiscInvestigate"};
    ASSERT_EQ(data.demeanours.size(), std::size(demeanours));
    for (size_t i = 0; i < std::size(demeanours); ++i)
        EXPECT_EQ(data.demeanours[i].toUtf8(), demeanours[i]);
    // Every event the code raises or the controller filters has a row.
    for (const char* event :
         {"seeTarget", "seeCorpse", "tookDamage", "hearCombat", "caughtThief", "overrideFlee", "seeTrap"})
        EXPECT_GE(data.eventIndexOf(WideString(event)), 0) << event;

    // One resting desire per demeanour, one full row per event and per nature, all tenths of 0..1.
    ASSERT_EQ(data.startingDemeanours.size(), data.demeanours.size());
    ASSERT_EQ(data.demeanoursVersusEvents.size(), data.events.size());
    ASSERT_EQ(data.demeanoursVersusNatures.size(), data.natures.size());
    const auto inRange = [](int32_t v) { return v >= 0 && v <= 10; };
    for (int32_t v : data.startingDemeanours)
        EXPECT_TRUE(inRange(v)) << v;
    for (const auto* rows : {&data.demeanoursVersusEvents, &data.demeanoursVersusNatures})
        for (const auto& row : *rows) {
            EXPECT_EQ(row.size(), data.demeanours.size());
            for (int32_t v : row)
                EXPECT_TRUE(inRange(v)) << v;
        }
    // A repair robot wants to heal; a looter to eat corpses; a coward to flee.
    const auto weight = [&](const char* nature, int32_t demeanour) {
        return data.demeanourVersusNature(demeanour, data.natureIndexOf(WideString(nature)));
    };
    EXPECT_EQ(weight("RepairBot", 4), 10);
    EXPECT_EQ(weight("Looter", 5), 10);
    EXPECT_EQ(weight("Coward", 1), 10);
}

} // namespace
