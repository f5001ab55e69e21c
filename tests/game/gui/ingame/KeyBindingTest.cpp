// The key bindings: key strings, the binding files, Return and Escape, and
// the scroll, pause and quit actions.
#include <string>

#include "halcyx/event/KeyCodes.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/TestPaths.h"

namespace ingametest {
namespace {

using halcyx::KeyModifiers;

constexpr uint8_t kUp = 26;
constexpr uint8_t kReturn = 10;
constexpr uint8_t kEscape = 11;
constexpr uint8_t kP = 80;
constexpr uint8_t kS = 83;
constexpr KeyModifiers kRepeat = 0x2000;

class KeyBindingTest : public InGameFixture {
protected:
    KeyBindingTest()
    {
        writeFile("keys.cfg",
                  "up = scrollUp\n"
                  "down = scrollDown\n"
                  "<ctrl>left = scrollLeft\n"
                  "P = pause\n"
                  "escape = pause\n"
                  "return = quit\n"
                  "<ctrl><shift>S = selectAll\n");
    }
    ~KeyBindingTest() override { halcyx::keyStateTable[kUp] = 0; }
};

TEST_F(KeyBindingTest, KeyStringsPutAltThenCtrlThenShiftBeforeTheName)
{
    struct Row {
        uint8_t code;
        KeyModifiers modifiers;
        const char* text;
    };
    const Row rows[] = {
        {kS, 0, "S"},
        {kS, halcyx::kModShift | halcyx::kModCtrl, "<ctrl><shift>S"},
        {kS, halcyx::kModLeftShift | halcyx::kModRightCtrl | halcyx::kModAlt, "<alt><ctrl><shift>S"},
        {129, halcyx::kModAlt, "<alt>F1"},
        {34, halcyx::kModShift, ""}, // a code without a name
        {200, 0, ""},                // beyond the table
    };
    for (const Row& row : rows)
        EXPECT_EQ(WGameMain::keyString(row.code, row.modifiers).toUtf8(), row.text) << int(row.code);

    EXPECT_EQ(WGameMain::keyCodeFromName(WideString("up")), kUp);
    EXPECT_EQ(WGameMain::keyCodeFromName(WideString("numpad9")), 153);
    EXPECT_EQ(WGameMain::keyCodeFromName(WideString("<ctrl>left")), 0);
    EXPECT_EQ(WGameMain::keyCodeFromName(WideString("nothing")), 0);
}

TEST_F(KeyBindingTest, TheSettingsFileComesFirstAndKeysCfgWhenItGivesNothing)
{
    writeFile("mine.cfg", "X = pause\nescape = menu\n");
    options.keyBindings = WideString("mine.cfg");
    WGameMain& own = openMain();
    EXPECT_EQ(own.keyBindings().get(WideString("X")), WideString("pause"));
    EXPECT_TRUE(own.keyBindings().get(WideString("P")).isEmpty());
    closeMain();

    options.keyBindings = WideString("missing.cfg");
    WGameMain& fallback = openMain();
    EXPECT_EQ(fallback.keyBindings().get(WideString("P")), WideString("pause"));
    // Scroll keys: up and down by name; a binding with a prefix has no key code to watch.
    EXPECT_EQ(fallback.scrollKeys()[0], kUp);
    EXPECT_EQ(fallback.scrollKeys()[1], 27);
    EXPECT_EQ(fallback.scrollKeys()[2], 0);
    EXPECT_EQ(fallback.scrollKeys()[3], 0);
}

TEST_F(KeyBindingTest, ReturnAndEscapeCloseAPanelAndOtherwiseGoToTheBindings)
{
    WGameMain& screen = openMain();
    // Escape in mode 0 runs its binding: the pause.
    screen.onKeyPress(kEscape, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModePause);
    // In a panel mode Escape closes the panels.
    screen.onKeyPress(kEscape, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    EXPECT_EQ(world().pauseCount, 0);

    screen.setMode(WGameMain::ModeOptions);
    screen.onKeyPress(kReturn, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);

    // Repeats do nothing; the pause key pauses single player only.
    EXPECT_TRUE(screen.onKeyPress(kP, 0, kRepeat));
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    world().multiplayer = 1;
    screen.onKeyPress(kP, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    world().multiplayer = 0;
    screen.onKeyPress(kP, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModePause);
    screen.onKeyPress(kP, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    bed.manager().deleteClosedWindows(); // a closed screen's pause goes with the screen
    EXPECT_EQ(world().pauseCount, 0);
}

TEST_F(KeyBindingTest, AScrollKeyScrollsWhileHeldAndNotWhilePaused)
{
    WGameMain& screen = openMain();
    halcyx::keyStateTable[kUp] = 1;
    screen.onKeyPress(kUp, 0, 0);
    EXPECT_EQ(screen.keyScroll()[0], 1);
    // Still held: the frame keeps it.
    screen.onUpdate();
    EXPECT_EQ(screen.keyScroll()[0], 1);
    // The release was missed (focus elsewhere): the next frame finds the key up.
    halcyx::keyStateTable[kUp] = 0;
    screen.onUpdate();
    EXPECT_EQ(screen.keyScroll()[0], 0);

    screen.onKeyPress(kUp, 0, 0);
    screen.onKeyRelease(kUp, 0, 0);
    EXPECT_EQ(screen.keyScroll()[0], 0);

    world().setPaused(true);
    screen.onKeyPress(kUp, 0, 0);
    EXPECT_EQ(screen.keyScroll()[0], 0);
    world().setPaused(false);
}

TEST_F(KeyBindingTest, TheBuiltInBindingsGiveEveryScrollKeyAndThePauseAndQuit)
{
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    options.keyBindings = WideString();
    WGameMain& screen = openMain();
    EXPECT_EQ(screen.scrollKeys()[0], kUp);
    EXPECT_EQ(screen.scrollKeys()[1], 27);
    EXPECT_EQ(screen.scrollKeys()[2], 24);
    EXPECT_EQ(screen.scrollKeys()[3], 25);
    EXPECT_EQ(screen.keyBindings().get(WideString("P")), WideString("pause"));
    EXPECT_EQ(screen.keyBindings().get(WideString("<ctrl>Q")), WideString("quit"));
    EXPECT_EQ(screen.keyBindings().get(WideString("<shift>1")), WideString("modSelect1"));
    EXPECT_EQ(screen.keyBindings().get(WideString("<alt>8")), WideString("repair"));
}

} // namespace
} // namespace ingametest
