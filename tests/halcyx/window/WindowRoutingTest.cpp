// Input routing through the tree: presses that focus top-down before any
// hook, hover with enter and leave, mouse-transparent windows, the capture,
// keys through the focus path and the other children, focus stepping and the
// active chain. Input is played through the window manager's own handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;
using Lines = std::vector<std::string>;

class Routing : public testing::Test {
protected:
    ProbeWindow* probe(WWindow* parent, const Rect& r, const char* name)
    {
        return new ProbeWindow(parent, r, name, &bed.journal);
    }
    // The journal's lines that start with one of the prefixes, in order.
    Lines only(std::initializer_list<const char*> prefixes) const
    {
        Lines out;
        for (const std::string& l : bed.journal.lines) {
            for (const char* p : prefixes) {
                if (l.rfind(p, 0) == 0) {
                    out.push_back(l);
                    break;
                }
            }
        }
        return out;
    }

    WindowTestBed bed;
};

TEST_F(Routing, PressFocusesRootDialogButtonBeforeTheButtonsHook)
{
    ProbeWindow* dialog = probe(&bed.manager(), Rect{100, 100, 400, 300}, "dialog");
    ProbeWindow* button = probe(dialog, Rect{10, 10, 110, 40}, "button");
    ProbeWindow* other = probe(&bed.manager(), Rect{500, 100, 600, 200}, "other");
    other->consumeMouse = 1;
    button->onPress = [&] {
        // Inside the hook the whole path is focused already.
        EXPECT_TRUE(dialog->isFocused());
        EXPECT_TRUE(button->isFocused());
    };

    bed.input().click(Point{115, 115}).click(Point{550, 150});
    bed.play();
    EXPECT_EQ((Lines{"focus+ dialog", "focus+ button", "press button 5,5 b1", "press dialog 15,15 b1",
                     "release button 5,5 b1", "release dialog 15,15 b1", "focus- dialog", "focus+ other",
                     "press other 50,50 b1", "release other 50,50 b1"}),
              only({"focus", "press", "release"}));
    EXPECT_EQ(other, bed.manager().focusChild());
    // The dialog keeps its own focus child while it is not focused itself.
    EXPECT_EQ(button, dialog->focusChild());
    EXPECT_TRUE(button->isFocused());
}

TEST_F(Routing, ConsumedEventsStopAndOthersReachTheParentsHook)
{
    ProbeWindow* panel = probe(&bed.manager(), Rect{0, 0, 300, 300}, "panel");
    ProbeWindow* knob = probe(panel, Rect{10, 10, 50, 50}, "knob");
    knob->consumeMouse = 1;
    bed.input().doubleClick(Point{20, 20}).wheel(Point{20, 20}, 2.0f).wheel(Point{100, 100}, -1.0f);
    bed.play();
    EXPECT_EQ((Lines{"press knob 10,10 b1", "double knob 10,10 b1", "release knob 10,10 b1", "wheel knob 10,10 2",
                     "wheel panel 100,100 -1"}),
              only({"press", "double", "release", "wheel"}));
}

TEST_F(Routing, MouseTransparentWindowsAreNeverTheHoverChild)
{
    ProbeWindow* panel = probe(&bed.manager(), Rect{0, 0, 300, 300}, "panel");
    ProbeWindow* button = probe(panel, Rect{10, 10, 110, 60}, "button");
    ProbeWindow* label = probe(panel, Rect{0, 0, 200, 100}, "label");
    label->setMouseTransparent(true);
    label->consumeMouse = 1;
    bed.input().mouseDown(Point{20, 20}).mouseDown(Point{150, 80});
    bed.play();
    EXPECT_EQ((Lines{"press button 10,10 b1", "press panel 20,20 b1", "press panel 150,80 b1"}), only({"press"}));
    EXPECT_NE(label, panel->hoverChild());
    EXPECT_FALSE(bed.journal.has("enter label 20,20"));
    (void)button;
}

TEST_F(Routing, HoverEnterPointAndLeaveChain)
{
    ProbeWindow* outer = probe(&bed.manager(), Rect{100, 100, 300, 300}, "outer");
    ProbeWindow* inner = probe(outer, Rect{100, 100, 150, 150}, "inner");
    bed.input().move(Point{105, 105}).move(Point{205, 205}).move(Point{600, 600});
    bed.play();
    EXPECT_EQ((Lines{"enter outer 5,5", "enter inner 5,5", "leave inner", "leave outer"}), only({"enter", "leave"}));
    EXPECT_EQ((Point{5, 5}), inner->mousePos());
    EXPECT_FALSE(outer->isMouseInside());
    EXPECT_EQ(nullptr, bed.manager().hoverChild());
}

TEST_F(Routing, CaptureTakesAllMouseInputInItsOwnCoordinates)
{
    ProbeWindow* holder = probe(&bed.manager(), Rect{100, 100, 300, 300}, "holder");
    ProbeWindow* left = probe(holder, Rect{0, 0, 100, 200}, "left");
    ProbeWindow* right = probe(holder, Rect{100, 0, 200, 200}, "right");
    ProbeWindow* elsewhere = probe(&bed.manager(), Rect{400, 0, 800, 600}, "elsewhere");
    holder->journalMoves = true;
    bed.input().move(Point{150, 150}).then([&] { holder->captureMouse(); });
    bed.input().move(Point{250, 150}).move(Point{500, 40}).click(Point{700, 500});
    bed.play();
    // Outside the window the events still reach it; its hover child stays.
    EXPECT_EQ((Lines{"move holder 50,50", "move holder 150,50", "move holder 400,-60", "press left 600,400 b1",
                     "press holder 600,400 b1", "release left 600,400 b1", "release holder 600,400 b1"}),
              only({"move holder", "press", "release"}));
    EXPECT_EQ(left, holder->hoverChild());
    EXPECT_FALSE(bed.journal.has("enter right 50,50"));
    // The manager's own hover does not follow meanwhile.
    EXPECT_EQ(holder, bed.manager().hoverChild());
    EXPECT_FALSE(elsewhere->isMouseInside());

    // With tracking the hover child follows the mouse.
    bed.journal.clear();
    holder->captureMouseTracking();
    bed.input().move(Point{250, 150});
    bed.play();
    EXPECT_EQ(right, holder->hoverChild());
    // Taking the capture again loses it first, which updates the hover at
    // the last point (outside every child).
    EXPECT_EQ((Lines{"capture- holder", "leave left", "capture+ holder", "enter right 50,50"}),
              only({"capture", "enter", "leave"}));

    // The display keeps the mouse's releases coming outside it while a window holds the capture.
    EXPECT_TRUE(bed.display().mouseCaptured);
    EXPECT_TRUE(holder->releaseMouse());
    EXPECT_FALSE(holder->releaseMouse());
    EXPECT_FALSE(holder->hasCapture());
    EXPECT_EQ(nullptr, bed.manager().captureWindow());
    EXPECT_FALSE(bed.display().mouseCaptured);
}

TEST_F(Routing, KeysGoThroughTheFocusPathThenTheOtherChildren)
{
    ProbeWindow* back = probe(&bed.manager(), Rect{0, 0, 800, 600}, "back");
    ProbeWindow* dialog = probe(&bed.manager(), Rect{100, 100, 400, 400}, "dialog");
    ProbeWindow* first = probe(dialog, Rect{0, 0, 50, 50}, "first");
    ProbeWindow* focused = probe(dialog, Rect{60, 0, 110, 50}, "focused");
    ProbeWindow* hidden = probe(&bed.manager(), Rect{0, 0, 10, 10}, "hidden");
    hidden->hide();
    bed.input().mouseDown(Point{170, 110}).key(65, 'a');
    bed.play();
    EXPECT_EQ((Lines{"key focused 65", "key first 65", "key dialog 65", "key back 65"}), only({"key "}));

    // A consumed key goes no further; a hidden focus child still gets keys.
    bed.journal.clear();
    first->consumeKeys = true;
    focused->hide();
    bed.input().keyPress(66);
    bed.play();
    EXPECT_EQ((Lines{"key focused 66", "key first 66"}), only({"key "}));
    (void)back;
}

TEST_F(Routing, FocusSteppingDoesNotWrap)
{
    ProbeWindow* box = probe(&bed.manager(), Rect{0, 0, 100, 100}, "box");
    ProbeWindow* a = probe(box, Rect{0, 0, 10, 10}, "a");
    ProbeWindow* b = probe(box, Rect{0, 0, 10, 10}, "b");
    ProbeWindow* c = probe(box, Rect{0, 0, 10, 10}, "c");
    b->hide();
    box->setFocusChild(a);
    box->focusNext();
    EXPECT_EQ(b, box->focusChild()); // hidden siblings are not skipped
    box->focusNext();
    EXPECT_EQ(c, box->focusChild());
    box->focusNext();
    EXPECT_EQ(nullptr, box->focusChild());
    box->focusNext();
    EXPECT_EQ(nullptr, box->focusChild());
    box->setFocusChild(a);
    box->focusPrevious();
    EXPECT_EQ(nullptr, box->focusChild());
    // Only direct children can be given the focus.
    box->setFocusChild(&bed.manager());
    EXPECT_EQ(nullptr, box->focusChild());
    EXPECT_EQ((Lines{"focus+ a", "focus- a", "focus+ b", "focus- b", "focus+ c", "focus- c", "focus+ a", "focus- a"}),
              only({"focus"}));
}

TEST_F(Routing, ActivateAndDeactivateTheChainFromTheRoot)
{
    ProbeWindow* other = probe(&bed.manager(), Rect{0, 0, 10, 10}, "other");
    ProbeWindow* dialog = probe(&bed.manager(), Rect{0, 0, 100, 100}, "dialog");
    ProbeWindow* edit = probe(dialog, Rect{0, 0, 10, 10}, "edit");
    bed.manager().setFocusChild(other);

    EXPECT_TRUE(edit->activate(nullptr));
    for (WWindow* w :
         {static_cast<WWindow*>(&bed.manager()), static_cast<WWindow*>(dialog), static_cast<WWindow*>(edit)})
        EXPECT_TRUE(w->isActive());
    EXPECT_EQ(dialog, bed.manager().focusChild());
    EXPECT_EQ(edit, dialog->focusChild());

    EXPECT_FALSE(dialog->deactivate(nullptr)); // its focus child is the edit box
    EXPECT_TRUE(dialog->isActive());
    EXPECT_TRUE(edit->deactivate(nullptr));
    for (WWindow* w :
         {static_cast<WWindow*>(&bed.manager()), static_cast<WWindow*>(dialog), static_cast<WWindow*>(edit)})
        EXPECT_FALSE(w->isActive());
    EXPECT_FALSE(edit->deactivate(nullptr)); // not active any more
}

} // namespace
