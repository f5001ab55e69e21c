// A bad-word table whose value holds its own key, listed several times, must
// not multiply the game's texts: the filter stops a text at a fixed multiple
// of its length and warns, and a sound table still filters as before.
#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"
#include "common/Language.h"
#include "common/Options.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {
namespace {

using halcyx::WideString;
using namespace kyv::test;

const char* const localeTables[] = {
    "gui/gui_text.txt", "gui/help_text.txt", "game/reason.txt", "game/combat.txt", "game/characters.txt",
    "game/items.txt",   "game/ammo.txt",     "game/weapon.txt", "game/taunts.txt",
};

struct GrowthCase {
    const char* name;
    std::string badWords;
    std::string line;     // the value of "line" in the interface table
    std::string expected; // what the filtered text reads
    bool warns;
};

TEST(BadWordGrowth, AFilterThatFeedsItselfStopsAtAFixedMultipleOfTheText)
{
    std::string sevenTimes;
    for (int i = 0; i < 7; ++i)
        sevenTimes += "x = xxxxxxxxx\r\n";
    const std::string twenty(20, 'x');
    const GrowthCase cases[] = {
        // Each entry multiplies by nine: 20, 180, then 1620 would pass the
        // limit (1024 for a short text), so the rest are left out.
        {"self-feeding entries", sevenTimes, twenty, std::string(180, 'x'), true},
        // A long text may grow sixteenfold: 100 x 9 = 900 passes, 8100 not.
        {"a longer text", sevenTimes, std::string(100, 'x'), std::string(900, 'x'), true},
        // A short word may become a long one (within the 1024 floor).
        {"a short text grows freely", "a = {" + std::string(500, 'b') + "}", "a", std::string(500, 'b'), false},
        // Entries apply in order, each over what the earlier ones made.
        {"order kept", "darn = heck\r\nheck = ****", "darn it", "**** it", false},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratchFolder();
        SearchPathScope search(folder);
        for (const char* table : localeTables)
            writeBytes(folder / "locale" / table, "sentinel = !\r\n" + std::string(table == std::string("gui/gui_text.txt") ? "line = {" + c.line + "}\r\n" : ""));
        writeBytes(folder / "locale/game/badwords.txt", c.badWords);
        options.languageFilter = true;
        WarningCapture warnings;
        language.load(WideString("locale"));
        const WideString text = language.text(WideString("line"));
        EXPECT_EQ(std::string(text.toNarrow().c_str()), c.expected);
        EXPECT_EQ(warnings.saw("would grow"), c.warns) << warnings.text();
        language.setFilter(nullptr);
        options.languageFilter = false;
    }
}

} // namespace
} // namespace kyv
