// The generated combat table has a death line for every way a unit of each
// physical type can die: the plain fall (no action, "Death", thrown back or
// forward) and each death kind the damage picks (an explosion, the current,
// fire, a melt, a cut, riddled, a big hole).
#include <gtest/gtest.h>

#include <string>

#include "game/core/GameData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/text/Dictionary.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;

TEST(DeathLinesContent, EveryDeathKindOfEveryTypeHasALine)
{
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    halcyx::Dictionary combat;
    ASSERT_TRUE(combat.load(WideString("locale/game/combat.txt")));
    const char* const actions[] = {"",     "Death",     "Fallback",  "Fallforward", "Explode", "Electrify",
                                   "Fire", "Melt",      "Cutinhalf", "Riddled",     "Bighole"};
    for (int32_t race = 0; race < kyv::GameData::RaceCount; ++race) {
        const std::string type = kyv::gameData.getPhysicalType(race).toUtf8();
        for (const char* action : actions) {
            const std::string key = "Extra" + type + "Death" + action;
            EXPECT_FALSE(combat.value(WideString::fromUtf8(key.c_str())).isEmpty()) << key;
        }
    }
    halcyx::fileManager.setSearchPath(WideString());
}

} // namespace
