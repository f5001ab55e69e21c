// The single-player and tutorial menus: their button columns, the way back
// menu by menu, Alt+L, the tutorials, a new campaign and Load.
#include "main_menu/WCharacterSelection.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "tests/main_menu/MenuTestSupport.h"

#include <memory>

#include "halcyx/gui/WPicture.h"
#include "halcyx/window/ExitCode.h"
#include "tests/support/KeyCodes.h"
#include "tests/support/window/WindowLifeline.h"
#include "tests/support/TestPaths.h"

namespace menutest {
namespace {

using testkeys::kKeyEscape;

// Builds on FrontEndTest, which supplies the scripted input, the recorded message boxes and the
// menu manager used below. What is added here is the set of texts the two menus need, a way to put
// either menu on show, and a way to find its buttons and click them. A button is picked by its
// place in the column, so a change in the menus' order breaks the click tests as well as the
// column test.
class SinglePlayerMenuTest : public FrontEndTest {
protected:
    SinglePlayerMenuTest()
    {
        // The captions are short made-up ones, so a test that finds "T2a" knows the text came from
        // this table and not from the code. They are written before startFrontEnd(), so that the
        // screens built from then on can find them.
        writeLocale("{demoMenu_tutorials} = {Tutorials}\n{mainMenu_new} = {New}\n{mainMenu_load} = {Load}\n"
                    "{singleMenu_back} = {Back to title}\n{demoMenu_tut1} = {T1}\n{demoMenu_tut2a} = {T2a}\n"
                    "{demoMenu_tut2b} = {T2b}\n{demoMenu_tut2c} = {T2c}\n{genericGui_back} = {Back}\n"
                    "{frontEnd_notAvailable} = {Not available yet.}\n"
                    "{quickSave_noFile} = {No quick save yet.}\n",
                    "{mission_quickSaveFile} = {quick}\n");
        // This has to be on disk before language.load() on the next line. The test of a missing
        // standard campaign compares its box with this text word for word.
        writeFile("locale/errors/game.txt", std::string("{campaign_nostandard} = {No standard campaign.}\n"));
        language.load(WideString("locale"));
        startFrontEnd();
    }

    // Opens the menu of the kind ("single" or "tutorial") in place of the screen shown.
    WWindow* open(const std::string& kind)
    {
        // The pointer is not kept: the new screen hangs under menuManager and is fetched from
        // there at the end. Any kind other than "single" gives the tutorial menu.
        if (kind == "single")
            new WSingleMain(menuManager);
        else
            new WTutMain(menuManager);
        // The screen shown before is only closed by the change; the sweep removes it, so that
        // firstChild() is the new screen. Pointers to the earlier screen must not be used after
        // this call.
        bed.manager().deleteClosedWindows();
        return menuManager->firstChild();
    }

    // Walks the direct children in sibling order and keeps the buttons alone, so the background
    // picture takes no index. In the single-player menu 0 is Tutorials, 1 New, 2 Load; in the
    // tutorial menu 0 to 3 are the tutorials. In both, back() is the way back.
    static std::vector<WKYVButton*> buttons(WWindow* screen)
    {
        std::vector<WKYVButton*> found;
        for (WWindow* c = screen->firstChild(); c; c = c->nextSibling())
            if (auto* button = dynamic_cast<WKYVButton*>(c))
                found.push_back(button);
        return found;
    }
    // Clicks are given in screen coordinates, hence the screen position and not topLeft(). A
    // button at (550, 50) that is 200 wide and 40 high would be clicked at (650, 70).
    static Point middleOf(const WKYVButton* button)
    {
        const Point at = button->getScreenPosition();
        return Point{at.x + button->width() / 2, at.y + button->height() / 2};
    }
};

TEST_F(SinglePlayerMenuTest, BothMenusStackTheirCaptionedButtonsByTheirHeights)
{
    struct Case {
        const char* kind;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"single", {"Tutorials", "New", "Load", "Back to title"}},
        {"tutorial", {"T1", "T2a", "T2b", "T2c", "Back"}},
    };
    // Each button starts one button height plus a gap of 6 below the one before: the tops are 50,
    // 50 + (h + 6), 50 + 2 * (h + 6) and so on, all at x 550.
    const int32_t h = kBigButtonHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WWindow* screen = open(c.kind);
        EXPECT_EQ(screenKind(), c.kind);
        EXPECT_EQ(screen->rect(), (Rect{0, 0, 800, 600}));
        auto* picture = dynamic_cast<WPicture*>(screen->firstChild());
        ASSERT_NE(picture, nullptr) << "the background comes first";
        EXPECT_EQ(picture->topLeft(), (Point{0, 0}));
        const std::vector<WKYVButton*> column = buttons(screen);
        // Has to stop the test on a mismatch, because the loop uses the column's index on the
        // captions too.
        ASSERT_EQ(column.size(), c.captions.size());
        for (size_t i = 0; i < column.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(column[i]->topLeft(), (Point{550, 50 + static_cast<int32_t>(i) * (h + 6)}));
            EXPECT_EQ(column[i]->buttonSize(), WKYVButton::Big);
            // The label's text carries a fixed prefix before the translated caption, so the first
            // button of the single-player menu reads "~ZQWPPPTutorials".
            EXPECT_EQ(narrow(column[i]->captionLabel()->text()), "~ZQWPPP" + c.captions[i]);
        }
    }
}

TEST_F(SinglePlayerMenuTest, EscapeAndBackLeadMenuByMenuToTheTitleScreen)
{
    struct Case {
        const char* from;
        bool escape; // else the column's last button
        const char* to;
    };
    // Each case opens its own starting menu, so none depends on where the case before it ended.
    const Case cases[] = {
        {"tutorial", true, "single"},
        {"tutorial", false, "single"},
        {"single", true, "main"},
        {"single", false, "main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.escape ? " escape" : " back"));
        WWindow* screen = open(c.from);
        // The screen is expected to be deleted while the input plays. The lifeline is taken first
        // and asked afterwards, since the pointer itself may then no longer be followed.
        WindowLifeline life(screen);
        if (c.escape)
            bed.input().key(kKeyEscape, 27);
        else
            bed.input().click(middleOf(buttons(screen).back()));
        // The key or click above is only scripted; it takes effect while the bed plays.
        bed.play(2);
        EXPECT_EQ(screenKind(), c.to);
        EXPECT_FALSE(life.alive()) << "the menu was replaced";
        EXPECT_EQ(bed.app().exitCode(), 0) << "the game goes on";
        EXPECT_EQ(bed.manager().modalTop(), nullptr);
    }
    // A menu consumes every key.
    WWindow* screen = open("single");
    // Called directly to see the return value: true means consumed. The second call is an L
    // without Alt, which must not start the quick save, so the menu is still there afterwards.
    EXPECT_TRUE(screen->onKeyPress('X', 'x', 0));
    EXPECT_TRUE(screen->onKeyPress('L', 'l', 0));
    EXPECT_EQ(screenKind(), "single");
}

TEST_F(SinglePlayerMenuTest, TutorialsEntryOpensTheTutorialMenu)
{
    WWindow* screen = open("single");
    bed.input().click(middleOf(buttons(screen)[0]));
    bed.play(2);
    EXPECT_EQ(screenKind(), "tutorial");
}

TEST_F(SinglePlayerMenuTest, AltLShowsTheMissingQuickSaveOrPlaysItThenTheTitleScreen)
{
    for (const char* kind : {"single", "tutorial"}) {
        SCOPED_TRACE(kind);
        // The pass before leaves a quick save, a played path and two boxes behind. Without this
        // reset the second menu would find the file and never report it missing. On the first pass
        // there is nothing to remove, which is no error.
        fs::remove(folder / "user/save/quick.sav");
        World::missionPath = WideString();
        boxes.clear();
        open(kind);
        // Left Alt is used here and right Alt for the second press, so both Alt keys are covered.
        bed.input().key('L', 'l', kModAlt | kModLeftAlt);
        // The answer is scripted before play() runs, so it is ready when the box comes up.
        answerNextBox();
        bed.play(2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "No quick save yet.");
        EXPECT_EQ(boxes[0].screen, kind) << "the menu stays";
        EXPECT_EQ(screenKind(), kind);
        EXPECT_EQ(playedPath(), "");

        // The file holds no mission: the game starts, the client says so, the title screen follows.
        writeFile("user/save/quick.sav", std::string("not a header"));
        bed.input().key('L', 'l', kModAlt | kModRightAlt);
        answerNextBox();
        bed.play(2);
        EXPECT_EQ(playedPath(), "user/save/quick.sav");
        // The list was not cleared between the presses: one box for the missing file and one for
        // the unreadable mission.
        EXPECT_EQ(boxes.size(), 2u);
        EXPECT_EQ(screenKind(), "main");
        EXPECT_EQ(bed.app().exitCode(), 0);
    }
}

TEST_F(SinglePlayerMenuTest, EachTutorialPlaysItsMissionThenTheTutorialMenuComesBack)
{
    const char* const missions[] = {
        "campaigns/missions/tutorials/tut1.mis",
        "campaigns/missions/tutorials/tut2a.mis",
        "campaigns/missions/tutorials/tut2b.mis",
        "campaigns/missions/tutorials/tut2c.mis",
    };
    for (size_t i = 0; i < std::size(missions); ++i) {
        SCOPED_TRACE(missions[i]);
        World::missionPath = WideString();
        boxes.clear();
        WWindow* screen = open("tutorial");
        WindowLifeline life(screen);
        // The scratch folder holds no tutorial: the error the game ends with is shown.
        bed.input().click(middleOf(buttons(screen)[i]));
        answerNextBox();
        bed.play(3);
        EXPECT_EQ(playedPath(), missions[i]);
        ASSERT_EQ(boxes.size(), 1u);
        // The wording of the error is left open; only the placeholder for a box that did not
        // appear is ruled out.
        EXPECT_NE(boxes[0].text, "<no box>");
        // The kind is "tutorial" before and after, so only the old window's end shows that the
        // menu was built anew.
        EXPECT_FALSE(life.alive());
        EXPECT_EQ(screenKind(), "tutorial") << "a new tutorial menu";
        EXPECT_EQ(bed.app().exitCode(), 0) << "the program goes on";
        EXPECT_EQ(bed.manager().modalTop(), nullptr);
    }
    // The tutorials have the indexes 0 to 3; 4 is one past the last and gives null.
    EXPECT_EQ(WTutMain::missionFile(4), nullptr);
}

TEST_F(SinglePlayerMenuTest, ATutorialWhoseDiscPromptIsCancelledStartsNothing)
{
    installWithoutIntroDisc();
    // The table puts tut2a, the second button's mission, on disc 2. It must be written before
    // InstallMedia::load() reads it.
    writeFile("campaigns/mission_to_cd.txt", std::string("{a} = {1}\n{tut2a} = {2}\n"));
    InstallMedia::load();
    WWindow* screen = open("tutorial");
    WindowLifeline life(screen);
    bed.input().click(middleOf(buttons(screen)[1]));
    cancelBoxes(5);
    bed.play(7);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].screen, "disc");
    EXPECT_EQ(playedPath(), "") << "no game";
    EXPECT_TRUE(life.alive()) << "the menu stays";
    EXPECT_EQ(screenKind(), "tutorial");
}

TEST_F(SinglePlayerMenuTest, NewCampaignWithoutTheStandardCampaignShowsTheErrorAndStays)
{
    auto* screen = dynamic_cast<WSingleMain*>(open("single"));
    ASSERT_NE(screen, nullptr);
    WindowLifeline life(screen);
    // Makes the campaign data non-empty beforehand; otherwise isEmpty() at the end would hold even
    // if nothing had been reset.
    campaignData->coreMissions.emplace_back();
    bed.input().click(middleOf(buttons(screen)[1]));
    answerNextBox();
    bed.play(3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No standard campaign.") << "the error table's text";
    EXPECT_EQ(boxes[0].screen, "single");
    EXPECT_TRUE(life.alive());
    EXPECT_EQ(screenKind(), "single");
    EXPECT_TRUE(campaignData->isEmpty()) << "the failed read leaves the campaign reset";
    EXPECT_EQ(narrow(campaignData->campaignFileName), "campaigns/kyv.cam");
    EXPECT_EQ(bed.manager().modalTop(), nullptr) << "the wait window is gone";
}

TEST_F(SinglePlayerMenuTest, NewCampaignOnTheBuiltInCampaignBeginsItAndOpensCharacterSelection)
{
    const fs::path built = fs::path(KYV_DATA_DIR) / "core/campaigns/kyv.cam";
    // Stops here with a clear message, as copy_file() below would throw on a missing source. It
    // does not create the target's folder either, hence create_directories().
    ASSERT_TRUE(fs::exists(built)) << "the built-in content is generated";
    fs::create_directories(folder / "campaigns");
    fs::copy_file(built, folder / "campaigns/kyv.cam");
    auto* screen = dynamic_cast<WSingleMain*>(open("single"));
    ASSERT_NE(screen, nullptr);
    bed.input().click(middleOf(buttons(screen)[1]));
    bed.play(3);
    EXPECT_TRUE(boxes.empty()) << "no error";
    EXPECT_NE(dynamic_cast<WCharacterSelection*>(menuManager->firstChild()), nullptr) << "in place of the menu";
    ASSERT_FALSE(campaignData->isEmpty());
    EXPECT_EQ(campaignData->gridColumns, 10u);
    EXPECT_EQ(campaignData->variables.get(WideString("QUARROWBY_EXISTS")), WideString("FALSE")) << "begun";
    EXPECT_FALSE(campaignData->visitedMissions.empty()) << "the visited start is listed";
    EXPECT_EQ(campaignData->pendingKind, 0);
}

TEST_F(SinglePlayerMenuTest, ACancelledLoadChangesNothing)
{
    // The load screen opens over the menu; Escape leaves it.
    WWindow* screen = open("single");
    WindowLifeline life(screen);
    bed.input().click(middleOf(buttons(screen)[2]));
    bool loadScreen = false;
    // The load screen exists only while the script plays, so it is looked for between the click
    // and the key that closes it. The callback writes to a local by reference, so play() must run
    // before this test returns. The flag starts false, which also catches a callback that never
    // ran.
    bed.input().idle(1).then([&] { loadScreen = dynamic_cast<WSaveLoad*>(bed.manager().modalTop()) != nullptr; });
    bed.input().key(11);
    bed.play(3);
    EXPECT_TRUE(loadScreen);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(playedPath(), "") << "no game";
    EXPECT_TRUE(life.alive());
    EXPECT_EQ(screenKind(), "single");
    EXPECT_EQ(bed.manager().modalTop(), nullptr);
}

} // namespace
} // namespace menutest
