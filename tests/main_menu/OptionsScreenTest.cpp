// The options screen: the knob and the option heading, the window's snapshot
// with Done and Cancel, the world's pause, and the game page.
#include "common/WKYVLargeText.h"
#include "common/WTab.h"
#include "game/gui/WOptionTitle.h"
#include "game/gui/WRadioButton.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/window/WindowEvent.h"
#include "game/gui/options/WDisplayOptions.h"
#include "game/gui/options/WGameOptions.h"
#include "game/gui/options/WOptionsWindow.h"
#include "game/gui/options/WSoundOptions.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

// Counts the knob's change callbacks.
class KnobEvents : public EventHandler {
public:
    // Counts calls and nothing else; the value and direction are read from the knob itself.
    void onChange(const WindowEvent&) { ++changes; }
    int32_t changes = 0;
};

// Builds single knobs or the whole options screen on the test bed and records the sounds they ask
// for. The helpers turn a widget's own coordinates into screen points, so the tests press and
// hover through the real input path.
class OptionsScreenTest : public FrontEndTest {
protected:
    OptionsScreenTest()
    {
        // The returned former player is kept for the destructor. The lambda refers to this fixture
        // and must not stay in place after it.
        before = setWidgetSoundPlayer([this](const WideString& sound) { sounds.push_back(narrow(sound)); });
    }
    ~OptionsScreenTest() override
    {
        setWidgetSoundPlayer(before);
        imageProxyCache.clear();
    }

    // A knob at (0, 0) of the screen (its window at (50, 0)) with the labels "c0".."c<n-1>".
    WRadioButton* knob(int32_t choices, int32_t value, int32_t helpTexts = -1)
    {
        std::vector<WideString> labels, helps;
        for (int32_t i = 0; i < choices; ++i)
            labels.push_back(wide("c" + std::to_string(i)));
        // With -1 there are as many help texts as labels. A larger number gives help to places
        // that have no label, as the hover test needs.
        for (int32_t i = 0; i < (helpTexts < 0 ? choices : helpTexts); ++i)
            helps.push_back(wide("help" + std::to_string(i)));
        return new WRadioButton(&bed.manager(), Point{0, 0}, wide("Title"), wide("general"), value, labels, helps,
                                EventCallback(&events, &KnobEvents::onChange));
    }
    // A press at a point of the knob's own coordinates, played through the screen.
    void pressAt(WRadioButton& knob, Point at)
    {
        // Input takes screen points, so the knob's offset is added: with its window at (50, 0),
        // the knob's (60, 50) is clicked at (110, 50).
        bed.input().click(Point{at.x + knob.rect().left, at.y + knob.rect().top});
        bed.play();
    }
    // The middle of the width at height 62 lies on the turning knob and not on a label.
    void pressKnob(WRadioButton& k) { pressAt(k, Point{k.width() / 2, 62}); }
    void hover(WRadioButton& k, Point at)
    {
        // Moves the mouse without pressing, so the tool tip may change while the value does not.
        bed.input().move(Point{at.x + k.rect().left, at.y + k.rect().top});
        bed.play();
    }

    // The options screen over the test bed's root, its texts and page pictures present.
    WOptionsWindow* openOptions()
    {
        writePicture("gui/back/options_game.zar", 800, 483);
        return new WOptionsWindow(&bed.manager());
    }
    // Turns a knob by pressing its label of the choice, as the player does, and delivers the callback.
    void pick(WRadioButton* knob, int32_t choice)
    {
        // A knob the page does not have, such as the violence knob under the lock, ends the helper
        // here. The calling test runs on, since ASSERT returns from this function alone.
        ASSERT_NE(knob, nullptr);
        const Rect label = WRadioButton::labelRect(choice);
        const Point at = knob->getScreenPosition();
        bed.input().click(Point{at.x + label.left + 2, at.y + label.top + 2});
        bed.play();
        // Makes sure the press had its effect before the caller checks what was stored. Picking
        // the current choice passes as well, but fires no callback.
        ASSERT_EQ(knob->value(), choice);
    }

    WidgetSoundPlayer before;
    std::vector<std::string> sounds;
    // Receives the changes of knobs made by knob(). The options screen's own knobs do not report
    // here.
    KnobEvents events;
};

TEST_F(OptionsScreenTest, KnobStepsBackAndForthAndLabelsPickTheirChoice)
{
    // The list holds the value expected after each press, so its length is also the number of
    // presses.
    struct Case {
        const char* what;
        int32_t choices;
        int32_t start;
        std::vector<int32_t> afterEachPress;
    };
    // The knob turns round at either end: with three choices 0 goes to 1, 2, then back to 1 and 0.
    // A start outside the choices lands one below the top choice and goes on down: 5 of three
    // choices gives 1, then 0, and 2 of two choices gives 0.
    const Case cases[] = {
        {"three choices swing", 3, 0, {1, 2, 1, 0, 1}},
        {"two choices toggle", 2, 0, {1, 0, 1}},
        {"four choices swing", 4, 3, {2, 1, 0, 1}},
        {"outside the choices steps back in", 2, 2, {0, 1}},
        {"a hand-edited run mode", 3, 5, {1, 0}},
    };
    for (const Case& c : cases) {
        WRadioButton* k = knob(c.choices, c.start);
        EXPECT_EQ(narrow(k->title()), "TITLE");
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.afterEachPress.size(); ++i) {
            pressKnob(*k);
            seen.push_back(k->value());
        }
        EXPECT_EQ(seen, c.afterEachPress) << c.what;
        // Each press must report exactly one change, also the press that brings an outside value
        // back in.
        EXPECT_EQ(events.changes, static_cast<int32_t>(c.afterEachPress.size())) << c.what;
        // Stops the test before back() is read from a list that might be empty.
        ASSERT_EQ(sounds.size(), c.afterEachPress.size()) << c.what;
        EXPECT_EQ(sounds.back(), WRadioButton::TurnSound);
        delete k;
        // The counter and the sound list belong to the fixture and outlive the knob, so each case
        // has to start them from zero.
        events.changes = 0;
        sounds.clear();
    }
}

TEST_F(OptionsScreenTest, LabelPressesPickTheirChoiceAndTheCurrentOneStaysSilent)
{
    // Starting in the middle leaves room to turn either way, so both directions can be seen.
    WRadioButton* k = knob(3, 1);
    pressAt(*k, Point{60, 50}); // label 0
    EXPECT_EQ(k->value(), 0);
    EXPECT_EQ(k->direction(), -1) << "turned down";
    // Presses label 0 again while 0 is already the value. The counts below stay at 1 from the
    // first press.
    pressAt(*k, Point{60, 50});
    EXPECT_EQ(events.changes, 1) << "the current choice's label changes nothing";
    EXPECT_EQ(sounds.size(), 1u);
    pressAt(*k, Point{200, 75}); // label 3: no fourth choice
    EXPECT_EQ(k->value(), 0);
    // Goes from 0 straight to 2: a label press jumps to its choice, while a knob press moves one
    // step.
    pressAt(*k, Point{200, 50}); // label 2
    EXPECT_EQ(k->value(), 2);
    EXPECT_EQ(k->direction(), 1);
    pressKnob(*k);
    EXPECT_EQ(k->value(), 1) << "a knob press after the top choice turns down";
    // The three changes are those to 0, to 2 and to 1. The repeated label and the missing fourth
    // choice added nothing.
    EXPECT_EQ(events.changes, 3);

    // The value really changes here, from 1 to 0, so the unchanged counts show that setValue is
    // silent and not that there was nothing to do.
    k->setValue(0);
    EXPECT_EQ(events.changes, 3) << "setValue fires nothing";
    EXPECT_EQ(sounds.size(), 3u);
    EXPECT_EQ(k->value(), 0);
}

TEST_F(OptionsScreenTest, HoverShowsTheLabelsHelpAndTheBottomStripClearsIt)
{
    // Two labels, three help texts: the third rectangle shows help without a label.
    WRadioButton* k = knob(2, 0, 3);
    // Before the mouse has been anywhere on the knob, the general help is what it shows.
    EXPECT_EQ(narrow(k->toolTip()), "general");
    // The points run through three states: on a label's rectangle its own help, elsewhere on the
    // knob the general help, and low down no help. (200, 75) is the place of a fourth label and
    // falls back to the general text, while heights 86 and 100 already clear it.
    const std::pair<Point, const char*> cases[] = {
        {{20, 50}, "help0"}, {{100, 30}, "help1"}, {{200, 50}, "help2"}, {{200, 75}, "general"},
        {{122, 20}, "general"}, {{20, 86}, ""}, {{200, 100}, ""},
    };
    for (const auto& [at, help] : cases) {
        hover(*k, at);
        EXPECT_EQ(narrow(k->toolTip()), help) << at.x << "," << at.y;
    }
}

TEST_F(OptionsScreenTest, OptionTitleTakesTheMouseWhileVisible)
{
    // The rectangle gives left, top, right and bottom, so the title is 385 wide and 20 high.
    auto* title = new WOptionTitle(&bed.manager(), Rect{60, 10, 445, 30}, wide("Volume"), wide("how loud"));
    EXPECT_EQ(narrow(title->toolTip()), "how loud");
    EXPECT_TRUE(title->hitTest(Point{0, 0}));
    // hitTest takes the title's own coordinates. With a width of 385 the last column is 384, so x
    // 385 is the first one outside.
    EXPECT_FALSE(title->hitTest(Point{385, 5}));
    EXPECT_EQ(bed.manager().deepestChildAt(Point{100, 20}), title);
    title->hide();
    // The same point was accepted above, so being hidden is what refuses it.
    EXPECT_FALSE(title->hitTest(Point{0, 0}));
}

TEST_F(OptionsScreenTest, CancelRestoresEverySettingAndTheVolumesDoneKeepsThem)
{
    // Settings and manager start out equal at 80, so a later 30 in either one must come from the
    // steps below.
    options.sound.masterVolume = 80;
    soundManager.setMasterVolume(80);
    options.gameOptions.difficulty = 1;
    options.display.cursorMode = wide("software");
    using Leave = void (WOptionsWindow::*)(const Event&);
    // Cancel has to run first. It puts 80, 1 and software back, so the Done pass starts from the
    // same values. After Done the new values stay, and a Cancel pass would then have nothing
    // different to restore.
    for (const auto& [leave, kept] : {std::pair{Leave(&WOptionsWindow::onCancel), false},
                                      std::pair{Leave(&WOptionsWindow::onDone), true}}) {
        // Opened before the settings change, because the values at opening are what Cancel goes
        // back to.
        WOptionsWindow* screen = openOptions();
        // What the pages do: the setting stored and the sound manager told at once.
        options.sound.masterVolume = 30;
        soundManager.setMasterVolume(30);
        pick(screen->gamePage()->difficultyKnob(), 3);
        options.display.cursorMode = wide("hardware");
        (screen->*leave)(WindowEvent(screen));
        EXPECT_TRUE(screen->isClosing());
        // The exit code cannot tell a caller which way the screen was left; the settings checked
        // below can.
        EXPECT_EQ(screen->exitCode(), kExitCancel) << "16 for Done and Cancel alike";
        EXPECT_EQ(options.sound.masterVolume, kept ? 30 : 80);
        // The manager is checked apart from the settings: putting the number back in the settings
        // alone would leave the game playing at 30.
        EXPECT_EQ(soundManager.getMasterVolume(), kept ? 30 : 80);
        EXPECT_EQ(options.gameOptions.difficulty, kept ? 3 : 1);
        EXPECT_EQ(narrow(options.display.cursorMode), kept ? "hardware" : "software");
        // Removes this pass's screen before the next one is opened.
        bed.manager().deleteClosedWindows();
    }
}

TEST_F(OptionsScreenTest, TheScreenHoldsOnePauseAndDoneCopiesTheRulesIntoASinglePlayerWorldOnly)
{
    World& world = *World::current;
    // Brings the count to 1 before a screen exists. The screen then has to add one and take away
    // one, so a screen that simply cleared the pause would fail.
    world.setPaused(true); // another holder's pause stays
    for (const bool multiplayer : {false, true}) {
        world.multiplayer = multiplayer ? 1 : 0;
        // The world gets values unlike those in the settings, 0 against the picked difficulty 2
        // and 2 teams against 4, so a copy can be told from no copy.
        world.options.difficulty = 0;
        world.options.numTeams = 2;
        options.gameOptions.setDefaults();
        options.gameOptions.numTeams = 4;
        WOptionsWindow* screen = openOptions();
        EXPECT_EQ(world.pauseCount, 2);
        pick(screen->gamePage()->difficultyKnob(), 2);
        screen->onDone(WindowEvent(screen));
        if (multiplayer) {
            EXPECT_EQ(world.options.difficulty, 0) << "the host's rules stay";
            EXPECT_EQ(world.options.numTeams, 2);
        } else {
            EXPECT_EQ(world.options.difficulty, 2);
            // The settings say 4 teams, but a single-player world receives 32. The adjustment is
            // made on the world's copy, which the check after this branch confirms.
            EXPECT_EQ(world.options.numTeams, 32) << "with the single-player adjustments";
        }
        EXPECT_EQ(options.gameOptions.numTeams, 4) << "the settings' own record is not adjusted";
        bed.manager().deleteClosedWindows();
        // Read after the window is deleted, when the screen's own pause must be gone and the one
        // taken at the start remain.
        EXPECT_EQ(world.pauseCount, 1);
    }
    // The last pass leaves the world in multiplayer, so the flag is cleared for what runs later.
    world.multiplayer = 0;
}

TEST_F(OptionsScreenTest, GamePageKnobsStoreTheirSettingsAndDefaultKeepsTheViolenceLock)
{
    // The last argument fills the bad word table that the language filter uses. The texts have to
    // be there before the screen builds its knobs.
    writeLocale("{optionsGame_messageFlow_3} = {Third}\n", "", "{darn} = {****}\n");
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        // The lock is set before the screen opens, since the page decides while it is built
        // whether there is a violence knob. The level starts at 3 or, when locked, at 0, neither
        // being the default 2.
        options.violenceLocked = locked;
        options.gameOptions.violenceLevel = locked ? 0 : 3;
        // The team count and time limit are changed directly in the settings, to values Default
        // has to undo.
        options.gameOptions.numTeams = 7;
        options.gameOptions.turnTimeLimit = 99;
        options.languageFilter = false;
        language.setFilter(nullptr);
        WOptionsWindow* screen = openOptions();
        WGameOptions& page = *screen->gamePage();
        EXPECT_EQ(page.violenceKnob() == nullptr, locked) << "no violence knob under the lock";
        pick(page.languageFilterKnob(), 1);
        EXPECT_TRUE(options.languageFilter);
        // Compares addresses: the filter in force must be the language's own bad word table, not
        // an equal copy.
        EXPECT_EQ(language.filter(), &language.badWords()) << "the tables are filtered at once";
        pick(page.runModeKnob(), 2);
        pick(page.messageFlowKnob(), 0);
        pick(page.turnModeKnob(), 2);
        pick(page.fastTurnsKnob(), 1);
        EXPECT_EQ(options.runMode, 2);
        EXPECT_EQ(options.messageFlow, 0);
        EXPECT_EQ(options.gameOptions.turnBasedSingle, 2);
        EXPECT_TRUE(options.gameOptions.fastTurnBased);

        // The picks above moved these settings away from their defaults, so the values below are
        // the work of this call. Knobs are checked beside the settings, because Default has to
        // update both.
        page.onDefault(WindowEvent(&page));
        EXPECT_EQ(options.messageFlow, 2);
        EXPECT_EQ(page.messageFlowKnob()->value(), 2);
        EXPECT_EQ(options.runMode, 0);
        EXPECT_EQ(page.runModeKnob()->value(), 0);
        EXPECT_FALSE(options.languageFilter);
        EXPECT_EQ(language.filter(), nullptr) << "Default stops the filter too";
        EXPECT_EQ(page.languageFilterKnob()->value(), 0);
        EXPECT_EQ(options.gameOptions.difficulty, 1);
        EXPECT_FALSE(options.gameOptions.fastTurnBased);
        // A fresh record supplies the expected team count, so the check follows the defaults if
        // they change.
        GameOptions defaults;
        defaults.setDefaults();
        EXPECT_EQ(options.gameOptions.numTeams, defaults.numTeams) << "the multiplayer rules go back too";
        EXPECT_EQ(options.gameOptions.turnTimeLimit, 20);
        EXPECT_EQ(options.gameOptions.violenceLevel, locked ? 0 : 2) << "the lock keeps the lowest level";
        EXPECT_EQ(options.violenceLocked, locked);
        // Under the lock violenceKnob() returns null and must not be used.
        if (!locked) {
            EXPECT_EQ(page.violenceKnob()->value(), 2);
        }
        EXPECT_EQ(events.changes, 0) << "nothing of the test's own";
        // Closes the screen so that it can be deleted; page refers into it and is not used after
        // this.
        screen->onCancel(WindowEvent(screen));
        bed.manager().deleteClosedWindows();
    }
    options.violenceLocked = false;
}

TEST_F(OptionsScreenTest, TabsShowTheirPagesAndTitles)
{
    // The titles must be in place before the screen is opened, because the first page title is
    // checked straight away.
    writeLocale("{optionsGame_title} = {Game}\n{optionsSound_title} = {Sound}\n{optionsDisplay_title} = {Display}\n");
    WOptionsWindow* screen = openOptions();
    EXPECT_EQ(narrow(screen->pageTitle()->text()), "Game");
    EXPECT_TRUE(screen->gamePage()->isVisible());
    EXPECT_FALSE(screen->soundPage()->isVisible());
    EXPECT_FALSE(screen->displayPage()->isVisible());
    // The screen opens on the game page, so its tab comes last. That way its press has to switch
    // back from another page and is not a press on the page already shown.
    const std::pair<WTab*, const char*> tabs[] = {
        {screen->soundTab(), "Sound"}, {screen->displayTab(), "Display"}, {screen->gameTab(), "Game"}};
    for (const auto& [tab, title] : tabs) {
        const Point at = tab->getScreenPosition();
        bed.input().click(Point{at.x + 20, at.y + 20});
        bed.play(2);
        EXPECT_EQ(narrow(screen->pageTitle()->text()), title);
        // The three comparisons together demand that the pressed tab's page is shown and the other
        // two are hidden.
        EXPECT_EQ(screen->soundPage()->isVisible(), tab == screen->soundTab());
        EXPECT_EQ(screen->displayPage()->isVisible(), tab == screen->displayTab());
        EXPECT_EQ(screen->gamePage()->isVisible(), tab == screen->gameTab());
    }
    // The list may hold other sounds as well, so the tab's sound is searched for and not compared
    // with the whole list.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound/game/BUTN_Tab.wav"), sounds.end());
}

} // namespace
} // namespace menutest
