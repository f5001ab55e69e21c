// Modal runs: a dialog run in a nested application loop takes all pointer
// input, returns the exit code it is closed with; runs nest and return
// innermost first; closed windows wait on the close list until their own
// loop has returned; the application's exit code ends every run at once.
// The input is scripted and played inside the nested loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/event/EventManager.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;
using Lines = std::vector<std::string>;

class ModalRun : public testing::Test {
protected:
    ProbeWindow* probe(WWindow* parent, const Rect& r, const std::string& name)
    {
        return new ProbeWindow(parent, r, name, &bed.journal);
    }
    // A 300 x 200 dialog at (x, y) on the manager.
    ProbeWindow* dialog(const std::string& name, int32_t x, int32_t y)
    {
        return probe(&bed.manager(), Rect{x, y, x + 300, y + 200}, name);
    }
    // A button at (bx, by) in the dialog that closes the dialog with the code.
    ProbeWindow* closeButton(ProbeWindow* d, int32_t bx, int32_t by, int32_t code)
    {
        ProbeWindow* b = probe(d, Rect{bx, by, bx + 50, by + 20}, d->name + ".b" + std::to_string(code));
        b->consumeMouse = 1;
        b->onPress = [d, code] { d->requestClose(code); };
        return b;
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

TEST_F(ModalRun, CancelButtonEndsTheRunWithItsCodeAndClicksOutsideReachTheDialog)
{
    probe(&bed.manager(), Rect{0, 0, 800, 600}, "back");
    ProbeWindow* d = dialog("d", 200, 150);
    closeButton(d, 100, 10, kExitCancel);
    bed.input()
        .click(Point{50, 50}) // outside the dialog, over "back"
        .then([&] {
            EXPECT_EQ(d, bed.manager().modalTop());
            EXPECT_TRUE(d->isModal());
            EXPECT_TRUE(d->isInModalLoop());
        })
        .click(Point{305, 165});
    EXPECT_EQ(kExitCancel, d->runModal());
    EXPECT_EQ((Lines{"press d -150,-100 b1", "press d.b16 5,5 b1"}), only({"press"}));
    EXPECT_TRUE(d->isExclusive());
    // Returned, still on the close list; deleted at the next poll.
    EXPECT_TRUE(d->isClosing());
    EXPECT_FALSE(d->isInModalLoop());
    EXPECT_EQ(nullptr, bed.manager().modalTop());
    EXPECT_FALSE(bed.journal.has("delete d"));
    bed.frames(1);
    EXPECT_TRUE(bed.journal.has("delete d"));
    EXPECT_TRUE(bed.manager().closeList().empty());
    EXPECT_EQ(0, bed.app().exitCode());
}

TEST_F(ModalRun, NestedRunsReturnTheirOwnExitCodesInnermostFirst)
{
    ProbeWindow* outer = dialog("outer", 50, 50);
    closeButton(outer, 10, 10, kExitNo);
    ProbeWindow* open = probe(outer, Rect{100, 10, 150, 30}, "open");
    open->consumeMouse = 1;
    int32_t innerCode = -1;
    open->onPress = [&] {
        ProbeWindow* inner = dialog("inner", 400, 300);
        closeButton(inner, 10, 10, kExitOk);
        innerCode = inner->runModal();
        bed.journal.lines.push_back("inner returned " + std::to_string(innerCode));
    };
    bed.input()
        .click(Point{155, 65})  // "open"
        .click(Point{415, 315}) // the inner dialog's Ok
        .then([&] { EXPECT_EQ(outer, bed.manager().modalTop()); })
        .click(Point{65, 65}); // the outer dialog's No
    const int32_t outerCode = outer->runModal();
    bed.frames(1);
    EXPECT_EQ(kExitOk, innerCode);
    EXPECT_EQ(kExitNo, outerCode);
    // The inner dialog is deleted by the outer run's next poll, the outer one
    // by the poll after its own run returned (a window before its children).
    EXPECT_EQ((Lines{"modal outer", "press open 5,5 b1", "modal inner", "press inner.b4 5,5 b1", "close inner 4",
                     "inner returned 4", "delete inner", "delete inner.b4", "press outer.b2 5,5 b1", "close outer 2",
                     "delete outer", "delete outer.b2", "delete open"}),
              only({"modal", "press", "close", "inner returned", "delete"}));
}

TEST_F(ModalRun, WindowClosedInsideItsOwnLoopIsDeletedOnlyAfterTheLoopReturns)
{
    ProbeWindow* first = dialog("first", 50, 50);
    ProbeWindow* helper = probe(first, Rect{0, 0, 10, 10}, "helper");
    ProbeWindow* second = dialog("second", 400, 300);
    helper->onPress = [&] { bed.journal.lines.push_back("second returned " + std::to_string(second->runModal())); };
    bed.input()
        .mouseDown(Point{55, 55})
        // Inside the second run: close the first dialog, whose loop is further out.
        .then([&] { first->close(kExitCancel); })
        .idle(3)
        .then([&] {
            EXPECT_FALSE(bed.journal.has("delete first"));
            EXPECT_TRUE(first->isClosing());
            EXPECT_TRUE(first->isInModalLoop());
            EXPECT_EQ(second, bed.manager().modalTop());
        })
        // A plain window closed in the second run goes at that run's next poll.
        .then([&] { probe(&bed.manager(), Rect{}, "plain")->close(kExitOk); })
        .then([&] { EXPECT_TRUE(bed.journal.has("delete plain")); })
        .then([&] { second->close(kExitAccept); });
    const int32_t code = first->runModal();
    EXPECT_EQ(kExitCancel, code);
    EXPECT_TRUE(bed.journal.has("second returned 8"));
    EXPECT_FALSE(bed.journal.has("delete first"));
    EXPECT_FALSE(bed.journal.has("delete second"));
    bed.frames(1);
    EXPECT_TRUE(bed.journal.has("delete first"));
    EXPECT_TRUE(bed.journal.has("delete second"));
}

TEST_F(ModalRun, ClosingAWindowEndsTheRunsOfTheModalWindowsInside)
{
    ProbeWindow* frame = dialog("frame", 50, 50);
    ProbeWindow* opener = probe(frame, Rect{0, 0, 10, 10}, "opener");
    int32_t childCode = -1;
    opener->onPress = [&] {
        ProbeWindow* child = probe(frame, Rect{100, 100, 200, 150}, "child");
        childCode = child->runModal();
        bed.journal.lines.push_back("child returned");
    };
    bed.input().mouseDown(Point{55, 55}).then([&] { frame->close(kExitCancel); });
    EXPECT_EQ(kExitCancel, frame->runModal());
    // The child's loop ended without a close of its own: its code stays 0.
    EXPECT_EQ(0, childCode);
    EXPECT_TRUE(bed.journal.has("child returned"));
    EXPECT_EQ(2u, bed.manager().closeList().size());
    EXPECT_EQ(nullptr, bed.manager().modalTop());
    bed.frames(1);
    EXPECT_TRUE(bed.journal.has("delete frame"));
    EXPECT_TRUE(bed.journal.has("delete child"));
}

TEST_F(ModalRun, RequestCloseAsksCanClose)
{
    ProbeWindow* editor = dialog("editor", 0, 0);
    editor->closable = false;
    bed.input().then([&] { editor->requestClose(kExitOk); }).idle(2).then([&] {
        EXPECT_FALSE(editor->isClosing());
        EXPECT_EQ(editor, bed.manager().modalTop());
        editor->closable = true;
        editor->requestClose(kExitSave);
    });
    EXPECT_EQ(kExitSave, editor->runModal());
    EXPECT_EQ((Lines{"close editor 2048"}), only({"close"}));
}

TEST_F(ModalRun, TheApplicationsExitCodeEndsEveryRun)
{
    ProbeWindow* outer = dialog("outer", 0, 0);
    ProbeWindow* opener = probe(outer, Rect{0, 0, 10, 10}, "opener");
    int32_t innerCode = -1;
    opener->onPress = [&] {
        innerCode = dialog("inner", 100, 100)->runModal();
        bed.journal.lines.push_back("inner returned");
    };
    bed.input().mouseDown(Point{5, 5}).then([&] { bed.app().quit(); }).idle(5);
    EXPECT_EQ(0, outer->runModal());
    EXPECT_EQ(0, innerCode);
    EXPECT_TRUE(bed.journal.has("inner returned"));
    // Neither was closed: both stay in the tree.
    EXPECT_TRUE(bed.manager().closeList().empty());
    EXPECT_EQ(5u, bed.input().remaining());
    bed.app().setExitCode(0);
}

TEST_F(ModalRun, DisplayCloseCancelsOnlyTheTopModalWindow)
{
    RefPtr<MemoryDisplay> otherDisplay = makeRef<MemoryDisplay>(10, 10);
    ProbeWindow* outer = dialog("outer", 0, 0);
    ProbeWindow* opener = probe(outer, Rect{0, 0, 10, 10}, "opener");
    opener->onPress = [&] {
        ProbeWindow* inner = dialog("inner", 100, 100);
        const int32_t code = inner->runModal();
        bed.journal.lines.push_back("inner returned " + std::to_string(code));
    };
    bed.input()
        .mouseDown(Point{5, 5})
        .send(DisplayCloseEvent(otherDisplay.get())) // another display's: ignored
        .idle(1)
        .then([&] { EXPECT_FALSE(bed.journal.has("inner returned 16")); })
        .send(DisplayCloseEvent(&bed.display()))
        .then([&] {
            EXPECT_FALSE(outer->isClosing());
            outer->close(kExitOk);
        });
    EXPECT_EQ(kExitOk, outer->runModal());
    EXPECT_TRUE(bed.journal.has("inner returned 16"));
}

TEST_F(ModalRun, ModalStackWithoutLoops)
{
    ProbeWindow* a = dialog("a", 0, 0);
    ProbeWindow* b = dialog("b", 10, 10);
    const std::list<WWindow*>& stack = bed.manager().modalStack();
    EXPECT_EQ((std::list<WWindow*>{nullptr}), stack);
    EXPECT_TRUE(a->beginModal());
    EXPECT_TRUE(b->beginModal());
    EXPECT_EQ((std::list<WWindow*>{b, a, nullptr}), stack);
    EXPECT_FALSE(a->isInModalLoop());
    a->close(kExitOk);
    EXPECT_EQ((std::list<WWindow*>{b, nullptr}), stack);
    EXPECT_EQ(b, bed.manager().modalTop());
    b->close(kExitOk);
    EXPECT_EQ((std::list<WWindow*>{nullptr}), stack);
    EXPECT_EQ(nullptr, bed.manager().modalTop());
    // Closing twice keeps one entry on the close list.
    b->close(kExitCancel);
    EXPECT_EQ(2u, bed.manager().closeList().size());
    bed.frames(1);
    EXPECT_TRUE(bed.manager().closeList().empty());
}

} // namespace
