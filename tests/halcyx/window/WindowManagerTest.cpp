// The window manager: attaching a display, the frame (timing, frames per
// second, painting and presenting in the software and hardware paths), the
// cursor (software drawing, modes, the cursor chain), the frame update (tree,
// drag window, tool tip, suspension), display changes, key state, and the
// close list at shut-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/support/window/AreaCompare.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;
using Lines = std::vector<std::string>;

// The list is static because keepWarning is a free function with no object to write to. It
// outlives a test, so a test that reads it has to clear it first.
std::vector<std::string>& warnings()
{
    static std::vector<std::string> list;
    return list;
}

// Copies the line into a string, so the stored text does not depend on the caller's buffer.
int32_t keepWarning(const char* line)
{
    warnings().push_back(line);
    return 0;
}

// Writes its update and post-update down.
class UpdateProbe : public ProbeWindow {
public:
    using ProbeWindow::ProbeWindow;
    void onUpdate() override { journal->lines.push_back("update " + name); }
    void onPostUpdate() override { journal->lines.push_back("post " + name); }
    // The two handlers use this pointer without a null check, so it has to be set before the first
    // frame that updates the window. FrameUpdate::probe does that right after the construction.
    Journal* journal = nullptr;
};

// Sets the alpha to 255 so that pixels read back from the display compare by their red, green and
// blue alone. The parameter is a copy, so the caller's colour stays as it was.
Color32 opaque(Color32 c)
{
    c.a = 255;
    return c;
}

TEST(WindowManagerSetUp, AttachDisplayTakesSizeHandlersAndDefaultCursor)
{
    WindowTestBed bed(640, 480);
    WWindowManager& wm = bed.manager();
    EXPECT_EQ((Rect{0, 0, 640, 480}), wm.rect());
    EXPECT_EQ(&wm, wm.manager());
    EXPECT_EQ(bed.style().normalCursor(), wm.defaultCursor());
    ASSERT_FALSE(bed.display().cursorsSet.empty());
    EXPECT_EQ(bed.style().normalCursor(), bed.display().cursorsSet.back());
    // Attaching marks the whole screen dirty, so the first frame has everything to paint.
    EXPECT_TRUE(sameArea(rectsOf(wm.dirtyRegion()), {{0, 0, 640, 480}}));
    // A null display is refused and the one already attached stays in place.
    EXPECT_FALSE(wm.attachDisplay(nullptr));
    EXPECT_EQ(&bed.display(), wm.display());

    // The handlers are bound: an event sent to the event manager is routed.
    auto* w = new ProbeWindow(&wm, Rect{0, 0, 100, 100}, "w", &bed.journal);
    eventManager.sendEvent(MousePressEvent(Point{10, 10}, 1, 0, 0));
    // The press is delivered from the deferred events, so the journal can be checked once they
    // have been processed.
    eventManager.processDeferred();
    EXPECT_TRUE(bed.journal.has("press w 10,10 b1"));
    (void)w;
}

TEST(WindowManagerSetUp, AttachDisplayWithoutAnyStyleFails)
{
    // There is no test bed here, so the test prepares the event manager, the application and the
    // display itself.
    eventManager.setCreated(true);
    warnings().clear();
    // The channel is shared with other tests, so its handler is kept here and put back once the
    // manager is gone.
    const ReportHandler old = warningChannel.handler;
    warningChannel.setHandler(keepWarning);
    WindowTestApp app;
    RefPtr<MemoryDisplay> display = makeRef<MemoryDisplay>(320, 200);
    {
        // The inner scope ends the manager's life before the display's reference count is checked
        // below.
        WWindowManager wm(&app, nullptr);
        EXPECT_FALSE(wm.attachDisplay(display.get()));
        // The failed call still leaves the display set, while the size and the default cursor stay
        // unset.
        EXPECT_EQ(display.get(), wm.display());
        EXPECT_EQ((Rect{0, 0, 0, 0}), wm.rect());
        EXPECT_EQ(nullptr, wm.defaultCursor());
        ASSERT_EQ(1u, warnings().size());
        EXPECT_NE(std::string::npos, warnings()[0].find("Could not find a window style"));
        EXPECT_NE(std::string::npos, warnings()[0].find("window_manager(403)"));
        // No handler was bound.
        eventManager.sendEvent(MouseMoveEvent(Point{1, 1}, 0, 0));
        EXPECT_EQ(0, eventManager.deferredCount());
    }
    warningChannel.setHandler(old);
    // One reference is left, the local pointer's own: the manager gave up its hold although
    // attaching had failed.
    EXPECT_EQ(1, display->refCount());
}

TEST(WindowManagerFrame, TimingAndFramesPerSecond)
{
    WindowTestBed bed;
    bed.app().setFrameMs(10);
    bed.frames(1);
    WWindowManager& wm = bed.manager();
    EXPECT_EQ(10u, wm.frameTime());
    EXPECT_EQ(10u, wm.frameDelta());
    EXPECT_FLOAT_EQ(0.01f, wm.frameTimeSeconds());
    EXPECT_FLOAT_EQ(0.01f, wm.frameDeltaSeconds());
    EXPECT_EQ(0u, wm.framesPerSecond()); // the first frame reports 0
    // The first frame counts itself, so the count is 1 while the reported rate is still 0.
    EXPECT_EQ(1u, wm.frameCount());
    // Frames without any dirty area count too.
    bed.frames(99);
    EXPECT_EQ(1000u, wm.frameTime());
    EXPECT_EQ(0u, wm.framesPerSecond());
    bed.frames(1); // t = 1010: one second after the first frame
    // The frames from t = 10 to t = 1000 make 100. The frame at 1010 closes that second and is
    // itself the first of the next count, which is why frameCount is back at 1.
    EXPECT_EQ(100u, wm.framesPerSecond());
    EXPECT_EQ(1u, wm.frameCount());
    bed.app().setFrameMs(20);
    bed.frames(49); // t = 1990
    EXPECT_EQ(100u, wm.framesPerSecond());
    EXPECT_EQ(20u, wm.frameDelta());
    bed.frames(1); // t = 2010
    // The frame at 1010 and the 49 up to 1990 make 50, reported by the frame at 2010, one second
    // after the last report.
    EXPECT_EQ(50u, wm.framesPerSecond());
}

TEST(WindowManagerFrame, SoftwarePathPresentsThePaintedAndTheExtraRegion)
{
    WindowTestBed bed(400, 300);
    new ProbeWindow(&bed.manager(), Rect{0, 0, 400, 300}, "back", &bed.journal);
    bed.frames(1);
    ASSERT_EQ(1u, bed.display().presented.size());
    EXPECT_TRUE(sameArea(rectsOf(bed.display().presented[0]), {{0, 0, 400, 300}}));
    EXPECT_EQ(1, bed.display().lockCount);
    // A depth of 0 shows that the lock taken for painting was released again.
    EXPECT_EQ(0, bed.display().lockDepth);

    // Nothing dirty: nothing painted, the extra region still presented (cut to the screen).
    bed.manager().addPresentRect(Rect{350, 250, 450, 350});
    // This rectangle lies wholly to the right of the 400 pixel wide screen, so nothing of it is
    // presented.
    bed.manager().addPresentRect(Rect{500, 0, 600, 10});
    bed.journal.clear();
    // Both idle frames present, which takes the list from 1 to 3 entries. The extra region is
    // therefore kept from frame to frame, and the lock count stays at 1 because nothing is
    // painted.
    bed.frames(2);
    EXPECT_TRUE(bed.journal.paints.empty());
    EXPECT_EQ(1, bed.display().lockCount);
    ASSERT_EQ(3u, bed.display().presented.size());
    EXPECT_TRUE(sameArea(rectsOf(bed.display().presented[2]), {{350, 250, 400, 300}}));

    bed.manager().addDirtyRect(Rect{-10, -10, 20, 20});
    bed.frames(1);
    // The dirty rectangle is cut to the screen, from (-10, -10) to (0, 0), and joined with the
    // extra region that is still set.
    EXPECT_TRUE(sameArea(rectsOf(bed.display().presented[3]), {{0, 0, 20, 20}, {350, 250, 400, 300}}));
    // The software path presents in the same frame, so no drawn area is left over for the next
    // one.
    EXPECT_TRUE(bed.manager().drawnRegion().isEmpty());
    EXPECT_EQ(0, bed.display().leaveOutCount);
}

TEST(WindowManagerFrame, HardwarePathPresentsAFrameAtTheStartOfTheNext)
{
    WindowTestBed bed(400, 300);
    bed.display().hardwareRendering = true;
    new ProbeWindow(&bed.manager(), Rect{0, 0, 400, 300}, "back", &bed.journal);
    bed.frames(1);
    EXPECT_TRUE(bed.display().presented.empty());
    // The painted area waits in the drawn region until the next frame presents it.
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().drawnRegion()), {{0, 0, 400, 300}}));

    bed.manager().addDirtyRect(Rect{10, 10, 20, 20});
    bed.frames(1);
    ASSERT_EQ(1u, bed.display().presented.size());
    EXPECT_TRUE(sameArea(rectsOf(bed.display().presented[0]), {{0, 0, 400, 300}}));
    // By now the first frame's area has been presented, and the drawn region holds just what the
    // second frame painted.
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().drawnRegion()), {{10, 10, 20, 20}}));
    // Nothing is dirty in this frame, yet it still has to present what the one before it painted.
    bed.frames(1);
    ASSERT_EQ(2u, bed.display().presented.size());
    EXPECT_TRUE(sameArea(rectsOf(bed.display().presented[1]), {{10, 10, 20, 20}}));
}

TEST(WindowManagerCursor, SoftwareCursorIsPaintedAndItsOldPlaceRepaired)
{
    WindowTestBed bed(400, 300);
    auto* back = new ProbeWindow(&bed.manager(), Rect{0, 0, 400, 300}, "back", &bed.journal);
    back->fill = Color32::blue;
    bed.frames(1);
    EXPECT_EQ(nullptr, bed.manager().currentCursor());

    // Entering a window without a cursor of its own shows the default cursor.
    bed.input().move(Point{100, 100});
    bed.play(0);
    EXPECT_EQ(bed.style().normalCursor(), bed.manager().currentCursor());
    EXPECT_TRUE(bed.manager().isUsingDefaultCursor());
    // The rectangle is the mouse position less the cursor's hot spot: 100 - 2 = 98 and 100 - 3 =
    // 97, with a size of 8 x 8. Right and bottom are exclusive, so (105, 104) is the last cursor
    // pixel and (106, 104) shows the window again.
    EXPECT_EQ((Rect{98, 97, 106, 105}), bed.manager().getCursorRect());
    EXPECT_EQ(Color32::white, opaque(bed.display().pixel(98, 97)));
    EXPECT_EQ(Color32::white, opaque(bed.display().pixel(105, 104)));
    EXPECT_EQ(Color32::blue, opaque(bed.display().pixel(106, 104)));

    // Moving marks the old and the new cursor rectangle.
    bed.input().move(Point{300, 200});
    // The frame is run in its three steps by hand, because the dirty region has to be read after
    // the input and before the drawing uses it up.
    bed.app().poll();
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().dirtyRegion()), {{98, 97, 106, 105}, {298, 197, 306, 205}}));
    bed.app().update();
    bed.app().draw();
    EXPECT_EQ(Color32::blue, opaque(bed.display().pixel(98, 97)));
    EXPECT_EQ(Color32::white, opaque(bed.display().pixel(298, 197)));
    EXPECT_EQ((Point{300, 200}), bed.display().cursorPosition());

    // Hidden, it is not painted.
    bed.manager().showCursor(false);
    EXPECT_EQ(nullptr, bed.display().cursorsSet.back());
    // Repaints the whole window, so a cursor that was still being painted would show at the pixel
    // checked below.
    back->invalidate();
    bed.frames(1);
    EXPECT_EQ(Color32::blue, opaque(bed.display().pixel(298, 197)));
    bed.manager().showCursor(true);
    EXPECT_EQ(bed.style().normalCursor(), bed.display().cursorsSet.back());
}

TEST(WindowManagerCursor, CursorModes)
{
    // One row gives the mode's name, whether the display can show a cursor itself, and the two
    // flags expected afterwards. Without a display cursor, "hardware" and "threaded" fall back to
    // the software cursor, as does an unknown name. The threaded mode counts as a hardware cursor
    // too.
    struct Case {
        const char* name;
        bool displayCursor;
        bool hardware;
        bool threaded;
    } cases[] = {
        {"software", true, false, false},  {"hardware", true, true, false},   {"threaded", true, true, true},
        {"hardware", false, false, false}, {"threaded", false, false, false}, {"other", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " display cursor " << c.displayCursor);
        WindowTestBed bed(200, 200);
        bed.display().hasDisplayCursor = c.displayCursor;
        new ProbeWindow(&bed.manager(), Rect{0, 0, 200, 200}, "back", &bed.journal);
        // The mouse enters the window first, so that there is a current cursor when the mode
        // changes.
        bed.input().move(Point{50, 50});
        bed.play();
        bed.manager().setCursorMode(WideString(c.name));
        EXPECT_EQ(c.hardware, bed.manager().hardwareCursor());
        EXPECT_EQ(c.threaded, bed.manager().threadedCursor());
        EXPECT_EQ(c.threaded, bed.display().cursorThreaded);
        // The display gets the current cursor in the hardware modes and null otherwise, since the
        // frame then contains the painted one.
        EXPECT_EQ(c.hardware ? bed.manager().currentCursor() : nullptr, bed.display().cursorsSet.back());
        // Painted into the frame only without a hardware cursor.
        bed.manager().invalidate();
        bed.frames(1);
        // With the mouse at (50, 50), the cursor's top left pixel is (48, 47). White there is the
        // cursor, grey the window's own fill.
        EXPECT_EQ(c.hardware ? Color32::grey : Color32::white, opaque(bed.display().pixel(48, 47)));

        // The same name again does nothing.
        const size_t handedOver = bed.display().cursorsSet.size();
        bed.manager().setCursorMode(WideString(c.name));
        EXPECT_EQ(handedOver, bed.display().cursorsSet.size());
    }
}

TEST(WindowManagerCursor, TheCursorChainShowsTheWindowsOwnOrTheDefault)
{
    WindowTestBed bed;
    // These cursors have no image, as the test compares pointers and not pixels.
    RefPtr<Cursor> hand = makeRef<Cursor>(nullptr, Point{0, 0});
    RefPtr<Cursor> cross = makeRef<Cursor>(nullptr, Point{0, 0});
    auto* panel = new ProbeWindow(&bed.manager(), Rect{0, 0, 400, 400}, "panel", &bed.journal);
    auto* inner = new ProbeWindow(panel, Rect{100, 100, 200, 200}, "inner", &bed.journal);
    panel->setCursor(hand.get());
    EXPECT_EQ(hand.get(), bed.manager().currentCursor()); // announced at once

    bed.input().move(Point{50, 50});
    bed.play(0);
    EXPECT_EQ(hand.get(), bed.manager().currentCursor());
    EXPECT_FALSE(bed.manager().isUsingDefaultCursor());
    EXPECT_EQ(hand.get(), bed.display().cursorsSet.back());
    // A child without a cursor shows the default one, not its parent's.
    bed.input().move(Point{150, 150});
    bed.play(0);
    EXPECT_EQ(bed.manager().defaultCursor(), bed.manager().currentCursor());
    inner->setCursor(cross.get());
    EXPECT_EQ(cross.get(), bed.manager().currentCursor());
    bed.input().move(Point{50, 50});
    bed.play(0);
    EXPECT_EQ(hand.get(), bed.manager().currentCursor());
    // This point is outside the panel, over the manager itself, so the default cursor returns.
    bed.input().move(Point{600, 500});
    bed.play(0);
    EXPECT_EQ(bed.manager().defaultCursor(), bed.manager().currentCursor());
}

TEST(WindowManagerCursor, TheShownCursorOutlivesTheWindowThatDroppedIt)
{
    WindowTestBed bed;
    new ProbeWindow(&bed.manager(), Rect{0, 0, 800, 600}, "back", &bed.journal);
    auto* aside = new ProbeWindow(&bed.manager(), Rect{700, 500, 800, 600}, "aside", &bed.journal);
    bed.input().move(Point{50, 50});
    bed.play(0);
    {
        RefPtr<Image32> image = makeRef<Image32>(Size{4, 4});
        // The local references to the image and the cursor end with this block. From then on the
        // cursor lives through the references that the window and the manager hold.
        RefPtr<Cursor> busy = makeRef<Cursor>(image.get(), Point{1, 1});
        // Announced at once, though the mouse is elsewhere.
        aside->setCursor(busy.get());
        EXPECT_EQ(busy.get(), bed.manager().currentCursor());
    }
    // The window goes while the mouse is elsewhere: its cursor is still the one shown.
    aside->close(kExitOk);
    // Closing puts the window on the close list, and the frames that follow delete it.
    bed.frames(2);
    ASSERT_NE(nullptr, bed.manager().currentCursor());
    // The mouse at (50, 50) less the hot spot (1, 1) gives (49, 49), and the 4 x 4 image gives the
    // far corner (53, 53).
    EXPECT_EQ((Rect{49, 49, 53, 53}), bed.manager().getCursorRect());
    EXPECT_EQ(4, bed.manager().currentCursor()->image()->width());
}

// The journal's lines that start with one of the prefixes, in order.
Lines only(const Journal& journal, std::initializer_list<const char*> prefixes)
{
    Lines out;
    for (const std::string& l : journal.lines) {
        for (const char* p : prefixes) {
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a prefix test.
            if (l.rfind(p, 0) == 0) {
                out.push_back(l);
                // Leaves the inner loop at the first match, so a line that fits two prefixes is
                // taken once.
                break;
            }
        }
    }
    return out;
}

class FrameUpdate : public testing::Test {
protected:
    // Returns a plain pointer that the window tree owns. With a null parent, the window belongs to
    // no tree until a call such as setDragWindow takes it in.
    UpdateProbe* probe(WWindow* parent, const Rect& r, const char* name)
    {
        auto* w = new UpdateProbe(parent, r, name, &bed.journal);
        w->journal = &bed.journal;
        return w;
    }
    WindowTestBed bed;
};

TEST_F(FrameUpdate, TreeDragWindowAndModalPostUpdate)
{
    UpdateProbe* a = probe(&bed.manager(), Rect{0, 0, 800, 600}, "a");
    probe(a, Rect{0, 0, 10, 10}, "a1")->hide();
    UpdateProbe* b = probe(&bed.manager(), Rect{0, 0, 100, 100}, "b");
    b->beginModal();
    UpdateProbe* drag = probe(nullptr, Rect{0, 0, 20, 20}, "drag");
    // The window is made the last child, on top of the others, and transparent to the mouse. The
    // point is its offset from the mouse: at (300, 200) it comes to (295, 194).
    bed.manager().setDragWindow(drag, Point{-5, -6});
    EXPECT_EQ(bed.manager().lastChild(), drag);
    EXPECT_TRUE(drag->isMouseTransparent());

    bed.input().move(Point{300, 200});
    bed.play(0);
    EXPECT_EQ((Point{295, 194}), drag->topLeft());
    // Each window before its children, hidden ones included; then the modal top's post-update.
    EXPECT_EQ((Lines{"update a", "update a1", "update b", "update drag", "post b"}),
              only(bed.journal, {"update", "post"}));
    // The drag window, under the mouse now, never takes it.
    bed.input().move(Point{301, 201});
    bed.play(0);
    EXPECT_EQ(a, bed.manager().hoverChild());

    // A new drag window closes the old one.
    UpdateProbe* next = probe(nullptr, Rect{0, 0, 5, 5}, "next");
    bed.manager().setDragWindow(next, Point{0, 0});
    EXPECT_TRUE(bed.journal.has("close drag 16"));
    // The old window is closed by the call above, but its deletion is looked for after a frame has
    // worked through the close list.
    bed.frames(1);
    EXPECT_TRUE(bed.journal.has("delete drag"));
    // A drag window deleted from the close list is dropped, not moved any more.
    next->close(kExitOk);
    bed.frames(2);
    EXPECT_TRUE(bed.journal.has("delete next"));
    EXPECT_EQ(nullptr, bed.manager().dragWindow());

    // While suspended the frame update does nothing.
    bed.journal.clear();
    bed.manager().setUpdatesSuspended(true);
    bed.frames(3);
    EXPECT_TRUE(only(bed.journal, {"update", "post"}).empty());
    bed.manager().setUpdatesSuspended(false);
    bed.frames(1);
    // The four lines are the updates of a, a1 and b and the post-update of b, since both drag
    // windows are gone.
    EXPECT_EQ(4u, only(bed.journal, {"update", "post"}).size());
}

TEST_F(FrameUpdate, ToolTipAfterHalfASecondWithoutInput)
{
    UpdateProbe* tipped = probe(&bed.manager(), Rect{100, 100, 300, 300}, "tipped");
    tipped->setToolTip(WideString("hint"));
    probe(&bed.manager(), Rect{400, 100, 600, 300}, "plain");
    auto owned = std::make_unique<ProbeWindow>(nullptr, Rect{0, 0, 80, 20}, "tip", &bed.journal);
    ProbeWindow* tip = owned.get();
    // The manager takes over the ownership, and the plain pointer kept above stays usable for the
    // checks.
    bed.manager().setToolTipWindow(std::move(owned));

    // Frames are 16 ms apart; the input arrives in the first one's poll.
    bed.input().move(Point{150, 150});
    // The input is stamped with the first frame's time, so 32 frames make 31 steps of idle time:
    // 31 x 16 = 496, just short of 500.
    bed.frames(32); // idle time at the last update: 496 ms
    EXPECT_EQ(nullptr, tip->parent());
    bed.frames(1); // 512 ms
    EXPECT_EQ(&bed.manager(), tip->parent());
    EXPECT_EQ(tip, bed.manager().lastChild());
    EXPECT_EQ((Point{150, 150}), tip->topLeft());
    EXPECT_EQ(WideString("hint"), tip->text());

    // The next input takes it away.
    bed.input().move(Point{160, 160});
    bed.frames(1);
    EXPECT_EQ(nullptr, tip->parent());
    EXPECT_EQ(WideString(), tip->text());
    EXPECT_EQ((Point{-1000, -1000}), tip->topLeft());

    // Over a window without a tip text it comes back empty, where it was.
    bed.input().move(Point{450, 150});
    // Forty frames make 39 x 16 = 624 ms of idle time, well past the half second.
    bed.frames(40);
    EXPECT_EQ(&bed.manager(), tip->parent());
    EXPECT_TRUE(tip->text().isEmpty());
    EXPECT_EQ((Point{-1000, -1000}), tip->topLeft());
}

TEST(WindowManagerInput, DisplayChangeKeyStateAndInputTime)
{
    WindowTestBed bed(320, 240);
    bed.frames(2);
    RefPtr<MemoryDisplay> other = makeRef<MemoryDisplay>(64, 64);
    // A change of a display other than the attached one is ignored, so the size stays the same.
    eventManager.sendEvent(DisplayChangeEvent(other.get()));
    EXPECT_EQ((Rect{0, 0, 320, 240}), bed.manager().rect());
    bed.display().setMode(1024, 768, 0);
    // The new size is taken over without a frame in between, and the whole new screen becomes
    // dirty.
    EXPECT_EQ((Rect{0, 0, 1024, 768}), bed.manager().rect());
    EXPECT_TRUE(sameArea(rectsOf(bed.manager().dirtyRegion()), {{0, 0, 1024, 768}}));

    bed.input().mouseDown(Point{5, 5}, 2);
    bed.play(0);
    // The key state table holds mouse buttons too, indexed by the button's number: 1 while it is
    // down and 0 after the release.
    EXPECT_EQ(1, keyStateTable[2]);
    // Two frames of 16 ms have passed, and play(0) adds no time.
    EXPECT_EQ(32u, bed.manager().lastInputTime()); // the frame time when it arrived
    bed.input().mouseUp(Point{5, 5}, 2);
    bed.play(0);
    EXPECT_EQ(0, keyStateTable[2]);
}

TEST(WindowManagerShutDown, ClosedWindowsNotYetDeletedGoWithTheManager)
{
    // Declared outside the block because the windows write their deletion into it while the test
    // bed is being destroyed. The bed's own journal could not be read afterwards.
    Journal journal;
    {
        WindowTestBed bed;
        auto* w = new ProbeWindow(&bed.manager(), Rect{0, 0, 10, 10}, "w", &journal);
        new ProbeWindow(&bed.manager(), Rect{0, 0, 10, 10}, "kept", &journal);
        // No frame follows, so this window is still waiting on the close list when the manager
        // goes, while the other one is still an ordinary child. Both ways have to end in a
        // deletion.
        w->close(kExitOk);
    }
    EXPECT_TRUE(journal.has("delete w"));
    EXPECT_TRUE(journal.has("delete kept"));
}

} // namespace
