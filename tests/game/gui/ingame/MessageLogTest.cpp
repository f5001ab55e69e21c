// The HUD bar's message log keeps every line the view showed: a message the
// world puts over the view (an objective done) reaches it as a chat line
// does, and a key binding notice reaches it once.
#include <string>

#include "common/Language.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class MessageLogTest : public InGameFixture {
protected:
    MessageLogTest()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        writeFile("locale/gui/gui_text.txt", sentinel + "objective_complete = {Objective complete}\r\n");
        language.load(WideString("locale"));
    }
    // How many lines of the message log tell the text.
    static int32_t timesLogged(WGameMain& screen, const std::string& text)
    {
        int32_t count = 0;
        for (const WideString& line : screen.messageLog())
            count += line.toUtf8().find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(MessageLogTest, LinesOverTheViewReachTheBarsLogOnce)
{
    struct Case {
        const char* name;
        const char* told;
    };
    const Case cases[] = {{"an objective done", "Objective complete"}, {"a key binding notice", "keys.cfg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("keys.cfg", std::string(c.told) == "keys.cfg" ? "{escape} = {pause}\n" : "{escape} = {menu}\n");
        WGameMain& screen = openMain();
        screen.onUpdate();
        if (std::string(c.told) == "Objective complete")
            world().completeObjective(WideString("objective_well"));
        bed.frames(1);
        EXPECT_EQ(timesLogged(screen, c.told), 1);
        closeMain();
    }
}

} // namespace
} // namespace ingametest
