// Binding files the game cannot read in full: a line it cannot take is
// passed over and named to the player with its file, the lines after it
// still bind their keys, and a file that binds nothing gives way to the
// bindings the game ships.
#include <string>
#include <vector>

#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

constexpr uint8_t kEscape = 11;

class KeyBindingFiles : public InGameFixture {};

TEST_F(KeyBindingFiles, UnreadableLinesAreSkippedAndToldAndAFileBindingNothingGivesWayToTheShippedOnes)
{
    struct Case {
        const char* name;
        std::string text;
        // Key strings and the actions they must be bound to ("" for unbound).
        std::vector<std::pair<const char*, const char*>> bound;
        // The lines the player is told could not be read; true when told that the file binds nothing.
        std::vector<int> badLines;
        bool bindsNothing;
    };
    const std::string lines8 = "// my keys\n{P} = {pause}\n\n{S} = {stop}\n\n\n\n{F6} = {save}\n";
    const Case cases[] = {
        {"a line of '=' first at line 9", lines8 + "= {quickSave}\n{escape} = {menu}\n{F9} = {quickLoad}\n",
         {{"P", "pause"}, {"F6", "save"}, {"escape", "menu"}, {"F9", "quickLoad"}}, {9}, false},
        {"two bad lines, the last at the end", "{P} = {pause}\n= x\n{escape} = {menu}\n{oops} = \"open",
         {{"P", "pause"}, {"escape", "menu"}, {"oops", ""}}, {2, 4}, false},
        {"a brace block for a key", "{{C}} = {crouch}\n{escape} = {menu}\n", {{"escape", "menu"}}, {1}, false},
        {"an empty file", "", {{"escape", "menu"}, {"F6", "quickSave"}}, {}, true},
        {"comments only", "// nothing here\n/* nor here */\n", {{"escape", "menu"}, {"P", "pause"}}, {}, true},
        {"every line bad", "= a\n= b\n", {{"escape", "menu"}, {"S", "stop"}}, {1, 2}, true},
        {"a whole file", "{escape} = {pause}\n{<ctrl>Q} = {quit}\n", {{"escape", "pause"}, {"P", ""}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("keys.cfg", c.text);
        WGameMain& screen = openMain();
        screen.onUpdate();
        for (const auto& [key, action] : c.bound)
            EXPECT_EQ(screen.keyBindings().get(WideString(key)).toUtf8(), action) << key;
        // The player reads it in the message log, one line for each thing told.
        std::vector<std::string> told;
        for (const WideString& line : screen.messageLog())
            if (line.toUtf8().find("keys.cfg") != std::string::npos)
                told.push_back(line.toUtf8());
        ASSERT_EQ(told.size(), c.badLines.size() + (c.bindsNothing ? 1 : 0));
        const WideString file("keys.cfg");
        for (size_t i = 0; i < c.badLines.size(); ++i)
            EXPECT_EQ(told[i], WGameMain::keyNotice("log_keyBindingsBadLine", file, c.badLines[i]).toUtf8());
        if (c.bindsNothing)
            EXPECT_EQ(told.back(), WGameMain::keyNotice("log_keyBindingsNone", file, 0).toUtf8());
        closeMain();
    }
}

TEST_F(KeyBindingFiles, EscapeOpensTheGameMenuBoundAfterAnUnreadableLine)
{
    writeFile("keys.cfg", "{P} = {pause}\n= {quickSave}\n{escape} = {menu}\n");
    WGameMain& screen = openMain();
    screen.onKeyPress(kEscape, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeGameMenu);
}

} // namespace
} // namespace ingametest
