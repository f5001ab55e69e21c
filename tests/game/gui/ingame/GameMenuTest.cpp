// The game menu: its pause and how it is given back, the buttons' places
// and modes, and the load question and screen, cancelled or chosen.
#include <functional>
#include <vector>

#include "common/WKYVButton.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVText.h"
#include "game/gui/options/WOptionsWindow.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/gui/ingame/WGameMenu.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "main_menu/FrontEnd.h"
#include "tests/support/window/WindowLifeline.h"
#include "tests/game/gui/ingame/MenuKit.h"

namespace ingametest {
namespace {

class GameMenuTest : public MenuFixture {
protected:
    // The path is a global that outlives a test, so it is emptied before and after: a path chosen
    // in one test would otherwise still be pending in the next.
    GameMenuTest() { pendingSaveGame = WideString(); }
    ~GameMenuTest() override { pendingSaveGame = WideString(); }

    // Looked up again on each call because a mode change deletes the menu and builds another; a
    // pointer kept across setMode could dangle. Null without a main window.
    WGameMenu* menu() const { return main ? childOf<WGameMenu>(main) : nullptr; }
    // Direct children in sibling order, which the position test relies on for its index. The menu
    // must be open, as its pointer is used unchecked.
    std::vector<WKYVButton*> buttons() const
    {
        std::vector<WKYVButton*> list;
        for (halcyx::WWindow* w = menu()->firstChild(); w; w = w->nextSibling())
            if (auto* button = dynamic_cast<WKYVButton*>(w))
                list.push_back(button);
        return list;
    }
    // Closes the open question box with its button (1 Ok, 2 Cancel) at the next polls.
    void answerQuestion(int32_t button)
    {
        // Queued before the call that opens the box, since that call returns after the question is
        // answered. The box does not exist yet at this point, so the step looks for it when it
        // runs and does nothing if there is none.
        bed.input().idle(2).then([this, button] {
            if (auto* box = childOf<WKYVMessageBox>(main))
                box->close(button);
        });
    }
    // Closes the open save screen at the next polls, with a chosen path on Ok.
    void answerLoadScreen(int32_t code, const char* path = "")
    {
        // The step keeps the bare path pointer until it runs, so the text must live that long; the
        // callers pass literals.
        bed.input().idle(2).then([this, code, path] {
            if (auto* screen = childOf<WSaveLoad>(main)) {
                screen->chosenPath = WideString(path);
                screen->close(code);
            }
        });
    }
};

TEST_F(GameMenuTest, EveryWayOutOfTheMenuGivesBackOnlyItsPause)
{
    WGameMain& screen = openMain();
    // Another holder keeps its count throughout.
    world().setPaused(true);
    struct Exit {
        const char* how;
        std::function<void()> leave;
    };
    const Exit exits[] = {
        {"done button", [&] { menu()->onDone(halcyx::WindowEvent(menu())); }},
        {"escape key", [&] { screen.onKeyPress(11, 0, 0); }},
        {"menu key again", [&] { screen.doKeyAction(WideString("menu")); }},
        {"another panel", [&] { screen.setMode(WGameMain::ModeSkills); }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.how);
        // An exit may leave another panel open, and the menu key closes a menu that is already
        // shown, so every pass starts from no mode.
        screen.setMode(WGameMain::ModeNone);
        screen.doKeyAction(WideString("menu"));
        ASSERT_EQ(screen.mode(), WGameMain::ModeGameMenu);
        ASSERT_NE(menu(), nullptr);
        // One count from the holder above and one from the menu. After leaving it must be 1 again
        // at once, before a frame has deleted the menu window.
        EXPECT_EQ(world().pauseCount, 2);
        exit.leave();
        EXPECT_NE(screen.mode(), WGameMain::ModeGameMenu);
        EXPECT_EQ(world().pauseCount, 1);
        EXPECT_EQ(world().paused, 1);
        // This frame deletes the closed menu. Had its destruction released the pause a second
        // time, the count would fall to 0 and the other holder's pause would be lost.
        bed.frames(1);
        EXPECT_EQ(world().pauseCount, 1) << "the deleted menu gives nothing back twice";
    }
    // The options button opens the options screen in the menu's place.
    screen.setMode(WGameMain::ModeGameMenu);
    menu()->onOptions(halcyx::WindowEvent(menu()));
    EXPECT_EQ(screen.mode(), WGameMain::ModeOptions);
    EXPECT_EQ(world().pauseCount, 2) << "the options screen pauses as the menu did";
}

TEST_F(GameMenuTest, AMenuOpenWhileTheWorldIsReplacedLeavesTheNewWorldsPause)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModeGameMenu);
    // The open menu took its pause from the old world. The new world's one count is the test's
    // own, so a menu that released it on closing would bring it to 0.
    recreateWorld();
    world().setPaused(true);

    screen.setMode(WGameMain::ModeNone);
    EXPECT_EQ(world().pauseCount, 1);
    EXPECT_EQ(world().paused, 1);
}

TEST_F(GameMenuTest, ButtonsAreCentredByTheMenuPicturesWidth)
{
    // The expected x is half of what the picture has beyond 240: (316 - 240) / 2 = 38 and (300 -
    // 240) / 2 = 30.
    const struct {
        int32_t pictureWidth;
        int32_t buttonX;
    } cases[] = {{240, 0}, {316, 38}, {300, 30}};
    WGameMain& screen = openMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictureWidth);
        // The picture is rewritten under the same name, so the cached one must go or the menu
        // would still get the width of the pass before.
        halcyx::imageProxyCache.clear();
        writePicture("gui/back/menu", c.pictureWidth, 400);
        screen.setMode(WGameMain::ModeGameMenu);
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->width(), c.pictureWidth);
        const std::vector<WKYVButton*> list = buttons();
        ASSERT_EQ(list.size(), 6u);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->rect().left, c.buttonX);
            EXPECT_EQ(list[i]->rect().top, 80 + 50 * static_cast<int32_t>(i));
        }
        EXPECT_EQ(list[0]->captionLabel()->text().substr(0, 7), WideString("~ZQWPPP"));
        screen.setMode(WGameMain::ModeNone);
    }
}

TEST_F(GameMenuTest, CancellingTheLoadQuestionOrScreenKeepsTheGameAndTheMenu)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModeGameMenu);

    answerQuestion(2);
    menu()->onLoadGame(halcyx::WindowEvent(menu()));
    EXPECT_EQ(childOf<WSaveLoad>(main), nullptr) << "no screen after Cancel";

    answerQuestion(1);
    answerLoadScreen(halcyx::kExitCancel);
    menu()->onLoadGame(halcyx::WindowEvent(menu()));

    EXPECT_EQ(screen.mode(), WGameMain::ModeGameMenu);
    EXPECT_NE(menu(), nullptr);
    bed.manager().deleteClosedWindows(); // the load screen's pause goes with the screen
    EXPECT_EQ(world().pauseCount, 1);
    EXPECT_FALSE(screen.isClosing());
    EXPECT_TRUE(pendingSaveGame.isEmpty());
}

TEST_F(GameMenuTest, AChosenSaveBecomesThePendingLoadAndTheGameEndsWithCancel)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModeGameMenu);
    answerQuestion(1);
    answerLoadScreen(halcyx::kExitOk, "user/save/chosen.sav");

    menu()->onLoadGame(halcyx::WindowEvent(menu()));

    EXPECT_EQ(pendingSaveGame, WideString("user/save/chosen.sav"));
    EXPECT_TRUE(screen.isClosing());
    // The main window ends with Cancel although a save was chosen; the choice itself travels in
    // pendingSaveGame.
    EXPECT_EQ(screen.exitCode(), halcyx::kExitCancel);
}

TEST_F(GameMenuTest, TheSaveButtonRunsTheSaveScreenOverTheMainWindowWithTheMenuOpen)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModeGameMenu);
    // Stays false if no save screen turns up among the main window's children, so the check below
    // also proves that the screen was opened there.
    bool saveMode = false;
    bed.input().idle(2).then([&] {
        if (auto* open = childOf<WSaveLoad>(main)) {
            saveMode = open->saveMode();
            open->close(halcyx::kExitCancel);
        }
    });
    menu()->onSaveGame(halcyx::WindowEvent(menu()));
    EXPECT_TRUE(saveMode);
    EXPECT_EQ(screen.mode(), WGameMain::ModeGameMenu);
    EXPECT_NE(menu(), nullptr);
}

TEST_F(GameMenuTest, TheOptionsScreenLeavesForTheGameMenuByDoneOrCancelAndHoldsOnePause)
{
    using Leave = void (WOptionsWindow::*)(const halcyx::Event&);
    // The casts give both handlers one member pointer type. Each pass opens and closes its own
    // main window.
    for (const Leave leave : {Leave(&WOptionsWindow::onDone), Leave(&WOptionsWindow::onCancel)}) {
        WGameMain& screen = openMain();
        screen.setMode(WGameMain::ModeGameMenu);
        const int32_t pausesBefore = world().pauseCount; // the menu's own
        menu()->onOptions(halcyx::WindowEvent(menu()));
        ASSERT_EQ(screen.mode(), WGameMain::ModeOptions);
        WOptionsWindow* options = childOf<WOptionsWindow>(main);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(world().pauseCount, pausesBefore) << "the options' pause in place of the menu's";
        // Taken while the window still exists: the handler and the frames after it delete the
        // screen, so options must not be used past that point.
        const windowtest::WindowLifeline optionsAlive(options);
        (options->*leave)(halcyx::WindowEvent(options));
        bed.frames(2);
        EXPECT_EQ(screen.mode(), WGameMain::ModeGameMenu);
        EXPECT_NE(menu(), nullptr);
        EXPECT_FALSE(optionsAlive.alive()) << "the options screen went with the panels of its mode";
        EXPECT_EQ(world().pauseCount, pausesBefore) << "the menu's pause again, the options' given back";
        EXPECT_EQ(bed.manager().modalTop(), nullptr);
        screen.setMode(WGameMain::ModeNone);
        EXPECT_EQ(world().pauseCount, pausesBefore - 1);
        closeMain();
    }
}

} // namespace
} // namespace ingametest
