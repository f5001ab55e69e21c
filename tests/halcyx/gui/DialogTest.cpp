// Draggable windows, dialogs and popup frames: dragging through scripted
// input, clamping into a shrunk parent, the title flash and rolling frames
// up and down.
#include "halcyx/event/EventManager.h"
#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/gui/WFrameWindow.h"
#include "halcyx/gui/WPopupFrame.h"
#include "halcyx/gui/WText.h"
#include "halcyx/style/Style.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;

// Reaches the style's colour table, so the test can tell the colours apart.
struct StyleColours : Style {
    static void set(Style& style, ColorSlot slot, const ColorVector& colour)
    {
        ColorVector(Style::*table)[ColorCount] = &StyleColours::colors_;
        (style.*table)[slot] = colour;
    }
};

class Dialogs : public Widgets {
protected:
    Dialogs()
    {
        StyleColours::set(bed.style(), Style::TitlebarFillColor, ColorVector{0.0f, 0.0f, 1.0f});
        StyleColours::set(bed.style(), Style::PanelFaceColor, ColorVector{0.5f, 0.5f, 0.5f});
    }
    // A 200 x 100 dialog at (100, 100).
    WDialog* dialog() { return new WDialog(&bed.manager(), Rect{100, 100, 300, 200}, WideString("Title")); }
};

TEST_F(Dialogs, ConstructionLaysOutTheTitleStrip)
{
    WDialog* d = dialog();
    EXPECT_EQ("Title", narrow(d->titleText()->text()));
    EXPECT_EQ((Rect{2, 2, 198, 18}), d->titleBackground()->rect());
    EXPECT_EQ((Rect{2, 2, 198, 18}), d->titleText()->rect());
    EXPECT_EQ(bed.style().titlebarFillColor(), d->titleBackground()->color());

    d->setText(WideString("Other"));
    EXPECT_EQ("Other", narrow(d->titleText()->text()));
    d->setSize(Point{300, 150});
    EXPECT_EQ((Rect{2, 2, 298, 18}), d->titleBackground()->rect());
}

TEST_F(Dialogs, DragByCaptionMovesButAButtonInsideIsPressedInstead)
{
    WDialog* d = dialog();
    new WButton(d, Rect{10, 50, 90, 70}, EventCallback(&rec, &Recorder::onButton), WideString("OK"));

    // By the caption (mouse-transparent text): the anchor stays under the mouse.
    bed.input().mouseDown(Point{150, 108}).move(Point{170, 128}).move(Point{200, 118}).mouseUp(Point{200, 118});
    bed.play();
    EXPECT_EQ((Rect{150, 110, 350, 210}), d->rect());
    EXPECT_FALSE(d->hasCapture());

    // From the button: the button fires, the dialog stays.
    bed.input().mouseDown(Point{170, 170}).move(Point{180, 175}).mouseUp(Point{180, 175});
    bed.play();
    EXPECT_EQ((Rect{150, 110, 350, 210}), d->rect());
    EXPECT_EQ(1u, rec.presses.size());

    // The right button and a move without capture drag nothing.
    bed.input().mouseDown(Point{250, 150}, 3).move(Point{300, 190}).mouseUp(Point{300, 190}, 3);
    bed.play();
    EXPECT_EQ((Rect{150, 110, 350, 210}), d->rect());
}

TEST_F(Dialogs, ShrinkingParentClampsTheWindowInside)
{
    auto* parent = new WWindow(&bed.manager(), Rect{0, 0, 600, 500});
    auto* small = new WDraggableWindow(parent, Rect{400, 300, 500, 400});
    auto* big = new WDialog(parent, Rect{100, 100, 500, 400}, WideString("Big"));
    parent->setSize(Point{300, 250});
    EXPECT_EQ((Rect{200, 150, 300, 250}), small->rect());
    // Larger than the parent: pinned to the top-left, hanging out right and below.
    EXPECT_EQ((Rect{0, 0, 400, 300}), big->rect());
}

TEST_F(Dialogs, ClickOutsideAnExclusiveDialogFlashesTheTitle)
{
    WDialog* d = dialog();
    d->setExclusive();
    const ColorVector fill = bed.style().titlebarFillColor();
    const ColorVector face = bed.style().panelFaceColor();

    bed.input().click(Point{500, 400});
    bed.play(0);
    EXPECT_EQ(10, d->flashCount());
    EXPECT_EQ((Rect{100, 100, 300, 200}), d->rect());

    // Each tick takes one step; odd counts show the panel face, even ones the title fill.
    auto tickTo = [&](int32_t count) {
        for (int32_t i = 0; i < 1000 && d->flashCount() != count; ++i)
            bed.frames(1);
        return d->flashCount();
    };
    for (int32_t count = 9; count >= 7; --count) {
        SCOPED_TRACE(count);
        ASSERT_EQ(count, tickTo(count));
        EXPECT_EQ(count % 2 ? face : fill, d->titleBackground()->color());
    }

    // A second click just after a tick restarts the count.
    bed.input().click(Point{500, 400});
    bed.play(0);
    EXPECT_EQ(10, d->flashCount());
    EXPECT_EQ(0, tickTo(0));
    EXPECT_EQ(fill, d->titleBackground()->color());
    bed.frames(100); // no further ticks
    EXPECT_EQ(fill, d->titleBackground()->color());
}

TEST_F(Dialogs, DialogDestroyedWhileFlashingLeavesNoTimer)
{
    const int32_t timersBefore = timeManager.timerCount();
    WDialog* d = dialog();
    d->flash();
    bed.frames(30);
    ASSERT_GT(d->flashCount(), 0) << "closed while still flashing";
    ASSERT_LT(d->flashCount(), 10) << "after a tick";
    EXPECT_EQ(timersBefore + 1, timeManager.timerCount());
    d->close(kExitCancel);
    bed.frames(100); // a live timer would tick into a freed dialog
    EXPECT_TRUE(bed.manager().closeList().empty()) << "the dialog was deleted";
    EXPECT_EQ(timersBefore, timeManager.timerCount());
    EXPECT_EQ(0, eventManager.deferredCount()) << "no tick waits for the dialog";
}

TEST_F(Dialogs, PopupFrameRollsUpAndDown)
{
    auto* frame = new WPopupFrame(&bed.manager(), Rect{100, 100, 300, 300}, WideString("Props"), false);
    EXPECT_EQ((Rect{2, 17, 198, 181}), frame->innerFrame()->rect());
    EXPECT_FALSE(frame->expandButton()->isVisible());
    EXPECT_EQ(nullptr, frame->captionText());

    // The caller made it taller before rolling up: that height comes back.
    frame->setSize(Point{200, 250});
    bed.input().click(Point{150, 108});
    bed.play();
    EXPECT_TRUE(frame->isCollapsed());
    EXPECT_EQ(17, frame->height());
    EXPECT_TRUE(frame->expandButton()->isVisible());
    EXPECT_FALSE(frame->collapseButton()->isVisible());
    EXPECT_FALSE(frame->innerFrame()->isVisible());

    frame->collapse(); // already rolled up: nothing
    EXPECT_EQ(250, frame->expandedHeight());

    bed.input().click(Point{150, 108});
    bed.play();
    EXPECT_FALSE(frame->isCollapsed());
    EXPECT_EQ(250, frame->height());
    EXPECT_TRUE(frame->innerFrame()->isVisible());
    EXPECT_FALSE(frame->expandButton()->isVisible());
}

TEST_F(Dialogs, CaptionOnlyFrameHasNoButtons)
{
    auto* frame = new WPopupFrame(&bed.manager(), Rect{100, 100, 300, 300}, WideString("Info"), true);
    ASSERT_NE(nullptr, frame->captionText());
    EXPECT_EQ("- Info -", narrow(frame->captionText()->text()));
    EXPECT_EQ((Rect{18, 0, 198, 17}), frame->captionText()->rect());
    EXPECT_EQ((ColorVector{1.0f, 1.0f, 0.0f}), frame->captionText()->color());
    EXPECT_FALSE(frame->collapseButton()->isVisible());
    EXPECT_FALSE(frame->expandButton()->isVisible());

    bed.input().click(Point{150, 108});
    bed.play();
    EXPECT_FALSE(frame->isCollapsed());
    EXPECT_EQ(200, frame->height());
}

} // namespace
