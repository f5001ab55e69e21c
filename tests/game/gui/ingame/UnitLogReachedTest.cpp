// A unit's own messages (the world's messages about a unit) reach the HUD
// bar's log through the bar's unit line: only the local player's units, only
// lines within the message-detail setting, and no empty line.
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/ingame/WGameMain.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace {

using namespace ingametest;

class UnitLogReached : public InGameFixture {};

TEST_F(UnitLogReached, TheBarLogsTheLocalSquadsLinesOnly)
{
    WGameMain& screen = openMain();
    TestUnit* mine = addUnit(Local);
    TestUnit* theirs = addUnit(Other);
    struct Case {
        TestUnit* unit;
        int32_t level;
        const char* text;
        bool logged;
    };
    const Case cases[] = {
        {mine, 2, "Arlo is hit", true},
        {theirs, 2, "Eve is hit", false},
        {mine, 3, "Arlo breathes", false},
        {mine, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t before = screen.messageLog().size();
        c.unit->postLogMessage(c.level, 0, 0, WideString(c.text));
        EXPECT_EQ(screen.messageLog().size(), before + (c.logged ? 1u : 0u));
    }
    ASSERT_EQ(screen.messageLog().size(), 1u);
    EXPECT_EQ(screen.messageLog()[0], WideString("Arlo is hit"));
}

} // namespace
