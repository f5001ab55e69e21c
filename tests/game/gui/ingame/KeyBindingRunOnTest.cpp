// Binding files damaged as a hand edit damages them: a brace or a quote left
// open runs its binding on over the lines after it. The player is told the
// line it began on, the lines after a failed one still bind, and a file left
// without a key to the game menu or to quit gives way to the shipped bindings.
#include <string>
#include <vector>

#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

constexpr uint8_t kRunOnEscapeKey = 11;

class KeyBindingRunOn : public InGameFixture {};

TEST_F(KeyBindingRunOn, ARunOnBindingIsToldAtItsLineAndAFileWithoutMenuOrQuitGivesWayToTheShippedOnes)
{
    struct Case {
        const char* name;
        std::string text;
        // Key strings and the actions they must be bound to ("" for unbound).
        std::vector<std::pair<const char*, const char*>> bound;
        // What the message log tells, in order: the text's key and the line it names.
        std::vector<std::pair<const char*, int32_t>> told;
    };
    const Case cases[] = {
        {"an action's brace left open swallows menu and quit",
         "{P} = {pause}\n{S} = {stop\n{F6} = {quickSave}\n{escape} = {menu}\n{<ctrl>Q} = {quit}\n",
         {{"escape", "menu"}, {"F6", "quickSave"}, {"<ctrl>Q", "quit"}, {"S", "stop"}},
         {{"log_keyBindingsRunOn", 2}, {"log_keyBindingsNoMenu", 0}}},
        {"a brace left open after the menu key",
         "{escape} = {menu}\n{P} = {pause\n{S} = {stop}\n",
         {{"escape", "menu"}, {"S", ""}, {"<ctrl>Q", ""}},
         {{"log_keyBindingsRunOn", 2}}},
        {"a key's brace left open to the end: the lines after its first still bind",
         "{escape} = {menu}\n{F6 = {quickSave}\n{S} = {stop}\n",
         {{"escape", "menu"}, {"F6", ""}, {"S", "stop"}},
         {{"log_keyBindingsBadLine", 2}}},
        {"a quote left open: the lines after it still bind",
         "{P} = \"pause\n{escape} = {menu}\n{S} = {stop}\n",
         {{"P", ""}, {"escape", "menu"}, {"S", "stop"}},
         {{"log_keyBindingsBadLine", 1}}},
        {"no key to the menu or to quit", "{escape} = {pause}\n{F6} = {save}\n",
         {{"escape", "menu"}, {"F6", "quickSave"}, {"<ctrl>Q", "quit"}},
         {{"log_keyBindingsNoMenu", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("keys.cfg", c.text);
        WGameMain& screen = openMain();
        screen.onUpdate();
        for (const auto& [key, action] : c.bound)
            EXPECT_EQ(screen.keyBindings().get(WideString(key)).toUtf8(), action) << key;
        std::vector<std::string> told;
        for (const WideString& line : screen.messageLog())
            if (line.toUtf8().find("keys.cfg") != std::string::npos)
                told.push_back(line.toUtf8());
        ASSERT_EQ(told.size(), c.told.size());
        for (size_t i = 0; i < told.size(); ++i) {
            const WideString text = WGameMain::keyNotice(c.told[i].first, WideString("keys.cfg"), c.told[i].second);
            EXPECT_EQ(told[i], text.toUtf8());
        }
        closeMain();
    }
}

TEST_F(KeyBindingRunOn, EscapeOpensTheGameMenuWhenABraceLeftOpenSwallowedIt)
{
    writeFile("keys.cfg", "{P} = {pause}\n{S} = {stop\n{escape} = {menu}\n{<ctrl>Q} = {quit}\n");
    WGameMain& screen = openMain();
    screen.onKeyPress(kRunOnEscapeKey, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeGameMenu);
}

} // namespace
} // namespace ingametest
