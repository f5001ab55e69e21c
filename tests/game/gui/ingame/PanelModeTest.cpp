// The panel modes: where the panels sit, when the world view hides, the
// counted pause, the end of looting, and the quit question.
#include <vector>

#include "common/WKYVMessageBox.h"
#include "game/gui/ingame/WGameWorld.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// Drives the in-game screen through its modes with setMode, toggleMode, scripted input and
// resizes, then reads back what is left: the panel records and their rectangles, the world's pause
// count and the commands queued on the client. The modes share that count and one set of panel
// records, so the tests step from mode to mode and check that leaving one gives back just what
// entering it took. Equipment, character, loot and steal modes need a selected squad member, so
// selectedMember() has to come before setMode there.
class PanelModeTest : public InGameFixture {
protected:
    // A selected, living member of the local squad.
    TestUnit* selectedMember()
    {
        TestUnit* unit = addUnit(Local);
        unit->setSelected(true, 1);
        return unit;
    }
    // The rectangles of the open panels, in record order.
    std::vector<halcyx::Rect> panelRects() const
    {
        std::vector<halcyx::Rect> rects;
        // A record may hold no window and is then skipped, so the indexes the tests use count open
        // panels, not records.
        for (const PanelRecord& record : main->panels())
            if (record.window != nullptr)
                rects.push_back(record.window->rect());
        return rects;
    }
    // The number of queued commands with the code.
    size_t queued(uint8_t code) const
    {
        size_t n = 0;
        for (const GameCommand& command : client->outgoingCommands())
            n += command.code == code ? 1 : 0;
        return n;
    }
};

TEST_F(PanelModeTest, BarterPanelsSitInTheBandAndHideTheViewTheyCover)
{
    WGameMain& screen = openMain();
    selectedMember();

    screen.setMode(WGameMain::ModeBarter);
    // The side panels come first in record order and the table last; the index checks below depend
    // on that.
    const std::vector<halcyx::Rect> rects = panelRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].left, 0);
    // The bar takes 128 of the window's 600 rows and leaves 472. A panel 300 high would start at
    // (472 - 300) / 2 = 86.
    EXPECT_EQ(rects[0].top, (472 - rects[0].height()) / 2);
    EXPECT_EQ(rects[1].right, 800) << "the right panel ends at the band's right edge";
    // The table: left edge of the band plus 190, the 472-pixel block above the bar plus 180.
    EXPECT_EQ(rects[2].left, 190);
    EXPECT_EQ(rects[2].top, 180);
    // The two side panels cover the whole map area: the view hides.
    EXPECT_FALSE(screen.view()->isVisible());

    screen.setMode(WGameMain::ModeNone);
    EXPECT_TRUE(screen.panels().empty());
    EXPECT_TRUE(screen.view()->isVisible());
    EXPECT_EQ(screen.view()->rect(), (halcyx::Rect{0, 0, 800, 600 - WGameMain::BarHeight}));
}

TEST_F(PanelModeTest, TheBandIsCentredInAWiderWindowAndFollowsResizes)
{
    WGameMain& screen = openMain();
    selectedMember();
    screen.setMode(WGameMain::ModeLoot);
    // The resize comes while the panels are open, so they have to be placed again without a mode
    // change. The band keeps its width of 800: its left edge is (1024 - 800) / 2 = 112 and its
    // right edge 112 + 800 = 912.
    screen.onParentResized(halcyx::Point{1024, 768});

    const std::vector<halcyx::Rect> rects = panelRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].left, 112);
    EXPECT_EQ(rects[1].right, 912);
    EXPECT_EQ(rects[0].top, (768 - WGameMain::BarHeight - rects[0].height()) / 2);
    EXPECT_EQ(screen.hudBar()->rect(), (halcyx::Rect{0, 768 - 128, 1024, 768}));
    EXPECT_TRUE(screen.view()->isVisible()) << "a strip left and right of the band stays visible";
    EXPECT_EQ(screen.view()->rect(), (halcyx::Rect{0, 0, 1024, 640}));
}

TEST_F(PanelModeTest, TheFrameRateBoxWaitsHiddenInTheBottomLeftCornerAndGoesWithTheWindow)
{
    WGameMain& screen = openMain();
    halcyx::WFPSBox* box = screen.frameRateBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(halcyx::fpsBox, box);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->rect(), (halcyx::Rect{0, 600 - 20, 55, 600}));
    // The box follows the bottom edge even while hidden: its top goes from 580 to 748.
    screen.onParentResized(halcyx::Point{1024, 768});
    EXPECT_EQ(box->rect(), (halcyx::Rect{0, 768 - 20, 55, 768}));
    closeMain();
    EXPECT_EQ(halcyx::fpsBox, nullptr) << "the global pointer does not outlive the box";
}

TEST_F(PanelModeTest, ModesThatNeedASelectedActorFallBackToNone)
{
    WGameMain& screen = openMain();
    // The unit exists but is not selected, so the modes below find no actor and must open no
    // panel.
    TestUnit* unit = addUnit(Local);
    for (int32_t mode :
         {WGameMain::ModeEquipment, WGameMain::ModeCharacter, WGameMain::ModeLoot, WGameMain::ModeSteal}) {
        SCOPED_TRACE(mode);
        screen.setMode(mode);
        EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
        EXPECT_TRUE(screen.panels().empty());
    }
    unit->setSelected(true, 1);
    screen.toggleMode(WGameMain::ModeEquipment);
    EXPECT_EQ(screen.mode(), WGameMain::ModeEquipment);
    screen.toggleMode(WGameMain::ModeEquipment);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
}

TEST_F(PanelModeTest, LeavingThePauseReleasesItsCountOnce)
{
    WGameMain& screen = openMain();
    selectedMember();
    // Another holder of the pause (a quick save, say) keeps its count throughout.
    world().setPaused(true);

    screen.setMode(WGameMain::ModePause);
    EXPECT_EQ(world().pauseCount, 2);
    ASSERT_NE(screen.pauseWindow(), nullptr);
    EXPECT_TRUE(screen.pauseWindow()->hasCapture());

    // Going straight to another mode has to release the pause too, from 2 to 1; the mode changes
    // after it must not release it again.
    screen.setMode(WGameMain::ModeEquipment);
    EXPECT_EQ(world().pauseCount, 1);
    screen.setMode(WGameMain::ModeGameMenu);
    screen.setMode(WGameMain::ModeNone);
    EXPECT_EQ(world().pauseCount, 1);
    EXPECT_EQ(world().paused, 1);

    // Toggling the pause twice takes and gives one count.
    screen.toggleMode(WGameMain::ModePause);
    screen.toggleMode(WGameMain::ModePause);
    EXPECT_EQ(world().pauseCount, 1);
}

TEST_F(PanelModeTest, APauseIsReleasedOnItsOwnWorldOnly)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModePause);
    // A load replaces the world while the pause is open; the new world's own holder pauses it.
    recreateWorld();
    // Raises the new world's count to 1. The count the screen took belonged to the replaced world,
    // so leaving the mode must not lower this one to 0.
    world().setPaused(true);

    screen.setMode(WGameMain::ModeNone);
    EXPECT_EQ(world().pauseCount, 1) << "the new world keeps the pause its own holder took";
    EXPECT_EQ(world().paused, 1);
}

TEST_F(PanelModeTest, AnyKeyOrClickOnThePauseWindowEndsThePause)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModePause);
    // The point lies at y 500, below the map area's 472 rows, and still ends the pause, because
    // the pause window holds the mouse capture.
    bed.input().click(halcyx::Point{600, 500});
    bed.play();
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    EXPECT_EQ(world().pauseCount, 0);

    screen.setMode(WGameMain::ModePause);
    bed.input().key(65);
    bed.play();
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    EXPECT_EQ(world().pauseCount, 0);
}

TEST_F(PanelModeTest, LeavingTheLootPanelQueuesOneEndOfLooting)
{
    WGameMain& screen = openMain();
    TestUnit* actor = selectedMember();

    screen.setMode(WGameMain::ModeLoot);
    EXPECT_EQ(queued(33), 0u);
    screen.setMode(WGameMain::ModeEquipment);
    // The command is queued on leaving the loot mode, not on entering it, and names the actor who
    // was looting. The later changes to ModeNone do not start from looting, so the count stays at
    // 1.
    ASSERT_EQ(queued(33), 1u);
    EXPECT_EQ(client->outgoingCommands().back().actorIndex, actor->handle().index());
    screen.setMode(WGameMain::ModeNone);
    screen.setMode(WGameMain::ModeNone);
    EXPECT_EQ(queued(33), 1u);
}

TEST_F(PanelModeTest, YesToTheQuitQuestionClosesThePanelsAndEndsTheRunWithCancel)
{
    WGameMain& screen = openMain();
    selectedMember();
    screen.setMode(WGameMain::ModeEquipment);
    // Starts at -1 so that the check below fails if the scripted step did not run while the
    // question was up.
    int32_t pauseWhileAsked = -1;
    // Queued ahead of setMode because that call returns after the question is answered, so the
    // script has to run inside it. The box is a child of the client, not of the screen.
    bed.input().idle(2).then([&] {
        pauseWhileAsked = world().pauseCount;
        for (halcyx::WWindow* w = client->firstChild(); w; w = w->nextSibling())
            if (auto* box = dynamic_cast<WKYVMessageBox*>(w))
                box->close(1); // the first button: Yes
    });

    screen.setMode(WGameMain::ModeQuit);

    EXPECT_EQ(pauseWhileAsked, 1);
    EXPECT_EQ(world().pauseCount, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    EXPECT_TRUE(screen.panels().empty());
    EXPECT_TRUE(screen.isClosing());
    EXPECT_EQ(screen.exitCode(), halcyx::kExitCancel);
}

TEST_F(PanelModeTest, NoToTheQuitQuestionKeepsTheGame)
{
    WGameMain& screen = openMain();
    // Closing with 2 is the No answer: the question's pause is given back as with Yes, but the
    // screen stays open.
    bed.input().idle(2).then([&] {
        for (halcyx::WWindow* w = client->firstChild(); w; w = w->nextSibling())
            if (auto* box = dynamic_cast<WKYVMessageBox*>(w))
                box->close(2);
    });
    screen.setMode(WGameMain::ModeQuit);
    EXPECT_EQ(world().pauseCount, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    EXPECT_FALSE(screen.isClosing());
}

} // namespace
} // namespace ingametest
