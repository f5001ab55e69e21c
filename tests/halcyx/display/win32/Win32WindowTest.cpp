/*
 * Feeds hand-made platform messages to the window class and checks what comes out on its two
 * sides: input events for the program and requests to the display that owns the window. Catcher
 * writes the events down as text, FakeWindowDisplay does the same for the requests, and take() on
 * either hands over the log and empties it. Events may wait in the event manager's deferred list,
 * so they count as arrived only after Catcher::take() has worked that list off. Warnings and fatal
 * errors go to g_reports while a test runs. Most tests start from openDisplay, which leaves an
 * active window and empty logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "tests/halcyx/time/FakeTicks.h"
#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/display/win32/GDIWindow.h"
#include "halcyx/display/win32/Win32Window.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/memory/ErrorReport.h"
#include "platform/WindowMessage.h"

using namespace halcyx;
using platform::MessageKind;
using platform::WindowMessage;

namespace {

// Global because the report handler is a plain function that receives nothing but the line.
// Warnings and fatal errors share the list, in the order they were reported.
std::vector<std::string> g_reports;
int32_t captureReport(const char* line)
{
    g_reports.emplace_back(line);
    return 0;
}

// Searches for a fragment, so a test can check for a whole line or for a single telling word.
bool windowReported(const std::string& text)
{
    for (const std::string& line : g_reports)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Text beyond 159 characters is cut off. The arguments pass through C varargs, so they must be
// plain values that match the format; a std::string cannot be handed in.
std::string format(const char* fmt, auto... args)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// Everything the input and display events deliver, as text.
class Catcher : public EventHandler {
public:
    // Registers one callback per event type, all bound to this object. An event type without a
    // listener here would never show up in the log, and a test expecting an empty log could not
    // notice it.
    Catcher()
    {
        eventManager.addListener(EventCallback(this, &Catcher::onKeyPress), KeyPressEvent::eventTypeId);
        eventManager.addListener(EventCallback(this, &Catcher::onKeyRelease), KeyReleaseEvent::eventTypeId);
        eventManager.addListener(EventCallback(this, &Catcher::onMove), MouseMoveEvent::eventTypeId);
        eventManager.addListener(EventCallback(this, &Catcher::onPress), MousePressEvent::eventTypeId);
        eventManager.addListener(EventCallback(this, &Catcher::onRelease), MouseReleaseEvent::eventTypeId);
        eventManager.addListener(EventCallback(this, &Catcher::onDouble), MouseDoubleEvent::eventTypeId);
        eventManager.addListener(EventCallback(this, &Catcher::onWheel), MouseWheelEvent::eventTypeId);
        eventManager.addListener(EventCallback(this, &Catcher::onClose), DisplayCloseEvent::eventTypeId);
    }
    // Works off the deferred list and hands back what arrived.
    std::vector<std::string> take()
    {
        // Dispatching comes first: deferred events reach the callbacks below only through this
        // call, and the swap then hands over everything logged so far. The times and closed lists
        // are not emptied.
        eventManager.processDeferred();
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    void onKeyPress(const KeyPressEvent& e)
    {
        // Modifiers are printed as four hex digits, so an expected string shows the whole modifier
        // word. Key 65 without modifiers reads "press 65 ch97 m0000".
        log.push_back(format("press %d ch%d m%04x", e.keyCode, e.character, e.modifiers));
        times.push_back(e.time);
    }
    void onKeyRelease(const KeyReleaseEvent& e)
    {
        log.push_back(format("release %d ch%d m%04x", e.keyCode, e.character, e.modifiers));
        times.push_back(e.time);
    }
    void onMove(const MouseMoveEvent& e)
    {
        log.push_back(format("move %d,%d m%04x", e.point.x, e.point.y, e.modifiers));
    }
    void onPress(const MousePressEvent& e)
    {
        log.push_back(format("down %d at %d,%d m%04x", e.button, e.point.x, e.point.y, e.modifiers));
        times.push_back(e.time);
    }
    void onRelease(const MouseReleaseEvent& e)
    {
        log.push_back(format("up %d at %d,%d m%04x", e.button, e.point.x, e.point.y, e.modifiers));
    }
    void onDouble(const MouseDoubleEvent& e)
    {
        log.push_back(format("double %d at %d,%d m%04x", e.button, e.point.x, e.point.y, e.modifiers));
        times.push_back(e.time);
    }
    void onWheel(const MouseWheelEvent& e)
    {
        // Wheel lines carry no modifiers, unlike the other mouse lines, so a modifier held while
        // scrolling is not checked.
        log.push_back(format("wheel %+.1f at %d,%d", e.delta, e.point.x, e.point.y));
    }
    // Kept apart from the log because the test compares the display pointer itself; a close
    // therefore does not show in what take() returns.
    void onClose(const DisplayCloseEvent& e) { closed.push_back(e.display); }

    std::vector<std::string> log;
    // Filled by key presses, key releases, button presses and double clicks, but not by moves,
    // button releases or the wheel. A test that counts entries has to reckon with that.
    std::vector<uint64_t> times;
    std::vector<Display*> closed;
};

// A display that logs what its window asks of it; rebuilds succeed unless
// results are queued.
class FakeWindowDisplay : public Win32WindowDisplay {
public:
    FakeWindowDisplay() : Win32WindowDisplay(makeRef<GDIWindow>()) {}

    // The overrides from here to unlockBackBuffer give simple answers and leave no trace in the
    // log, so a window that called one of them would go unnoticed by the tests.
    void destroy() override {}
    bool setMode(const DisplayMode&) override { return false; }
    bool setMode(int32_t, int32_t, int32_t) override { return false; }
    void getModes(std::vector<DisplayMode*>&) override {}
    Image* getBackBuffer() override { return nullptr; }
    bool isReady() override { return false; }
    void present(const Region&, const Region*) override {}
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return !window().isWindowed(); }
    void lockBackBuffer() override {}
    void unlockBackBuffer() override {}

    bool recreateBuffers() override
    {
        // The size is read from the window at the moment of the call, and logged before the result
        // is known. Failed attempts therefore appear in the log along with the size they were made
        // at.
        const Rect r = window().clientRectOnScreen();
        log.push_back(format("rebuild %dx%d", r.width(), r.height()));
        if (results.empty())
            return true;
        // Results are used up from the front: with {false, true} the first rebuild fails, the
        // second succeeds, and later ones succeed because the queue is empty.
        const bool result = results.front();
        results.pop_front();
        return result;
    }
    void flipToGDISurface() override { log.push_back("flip"); }
    void refreshWindow() override { log.push_back("refresh"); }
    void renderReset() override { log.push_back("lost"); }

    // Lets const members such as isFullscreen reach the window, which the base class hands out
    // only from a non-const display. The qualified name matters: a plain window() would call this
    // function again without end.
    Win32Window& window() const { return const_cast<FakeWindowDisplay*>(this)->Win32WindowDisplay::window(); }

    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;
    std::deque<bool> results;
};

// Sets the kind alone; the other fields keep the defaults of WindowMessage, and the helpers below
// fill in what their kind needs.
WindowMessage message(MessageKind kind)
{
    WindowMessage m;
    m.kind = kind;
    return m;
}

WindowMessage key(MessageKind kind, uint8_t code, uint16_t flags = 0, uint32_t time = 0)
{
    WindowMessage m = message(kind);
    m.keyCode = code;
    m.keyFlags = flags;
    m.time = time;
    return m;
}

WindowMessage mouse(MessageKind kind, uint8_t button, int32_t x, int32_t y)
{
    WindowMessage m = message(kind);
    m.button = button;
    m.x = x;
    m.y = y;
    return m;
}

// Only announces a size and does not resize a window. Because rebuilds log the window's own client
// size, a test that wants a new size in the log must change the window as well.
WindowMessage sized(int32_t w, int32_t h)
{
    WindowMessage m = message(MessageKind::sized);
    m.width = w;
    m.height = h;
    return m;
}

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Works off whatever earlier tests left waiting before the handlers are switched, so
        // reports from that work do not land in g_reports.
        eventManager.processDeferred();
        g_reports.clear();
        // The handlers must be saved before they are replaced; TearDown would otherwise put
        // captureReport back and later tests would keep writing into this list.
        savedWarning_ = warningChannel.handler;
        savedFatal_ = fatalChannel.handler;
        warningChannel.setHandler(captureReport);
        fatalChannel.setHandler(captureReport);
    }
    void TearDown() override
    {
        warningChannel.setHandler(savedWarning_);
        fatalChannel.setHandler(savedFatal_);
        // Done while the catcher still exists, so that no deferred event is carried into the next
        // test.
        eventManager.processDeferred();
    }

    // A display whose window is open in the mode, shown and drained.
    RefPtr<FakeWindowDisplay> openDisplay(WindowMode mode, Size size = Size{800, 600})
    {
        auto display = makeRef<FakeWindowDisplay>();
        EXPECT_TRUE(display->window().create(size, display.get(), mode, true));
        // The poll handles the messages of the opening, which activate the window and rebuild the
        // display at its first size. The result queue is empty at this point, so that rebuild
        // succeeds and its size becomes the last good one.
        display->window().poll();
        display->take();
        // Works off the deferred events of the opening as well, so that a test sees only what it
        // causes itself.
        catcher.take();
        g_reports.clear();
        return display;
    }

    Catcher catcher;
    ReportHandler savedWarning_ = nullptr;
    ReportHandler savedFatal_ = nullptr;
};

} // namespace

// Key messages as the layer's key map gives them (engine code, side and
// extended bits, repeat bit) become key events with the window's modifiers.
TEST_F(Win32WindowTest, KeyEventsKeepTheModifierWord)
{
    using namespace platform;
    struct Case {
        const char* what;
        std::vector<WindowMessage> messages;
        std::vector<std::string> events;
    };
    // In the modifier words, 0x0040 goes with either Alt, 0x0080 with the left one and 0x0100 with
    // the right; 0x1000 marks an extended key and 0x2000 a repeat. Right Alt down is thus 1000 +
    // 0100 + 0040 = 1140. The word is updated before the event goes out: a modifier's press
    // already carries its own bits and its release no longer does. Num lock's 0x0400 is a toggle
    // and outlasts the release.
    const std::vector<Case> cases = {
        {"right alt",
         {key(MessageKind::keyDown, 21, kKeyFlagRightAlt | kKeyFlagExtended),
          key(MessageKind::keyUp, 21, kKeyFlagRightAlt | kKeyFlagExtended)},
         {"press 21 ch0 m1140", "release 21 ch0 m1000"}},
        {"left alt",
         {key(MessageKind::keyDown, 20, kKeyFlagLeftAlt), key(MessageKind::keyUp, 20, kKeyFlagLeftAlt)},
         {"press 20 ch0 m00c0", "release 20 ch0 m0000"}},
        {"right control",
         {key(MessageKind::keyDown, 19, kKeyFlagRightCtrl | kKeyFlagExtended),
          key(MessageKind::keyUp, 19, kKeyFlagRightCtrl | kKeyFlagExtended)},
         {"press 19 ch0 m1028", "release 19 ch0 m1000"}},
        {"held key repeats with the repeat bit",
         {key(MessageKind::keyDown, 65), key(MessageKind::keyDown, 65, kKeyFlagRepeat),
          key(MessageKind::keyDown, 65, kKeyFlagRepeat), key(MessageKind::keyUp, 65)},
         {"press 65 ch97 m0000", "press 65 ch97 m2000", "press 65 ch97 m2000", "release 65 ch97 m0000"}},
        {"shift gives capitals",
         {key(MessageKind::keyDown, 16, kKeyFlagLeftShift), key(MessageKind::keyDown, 65), key(MessageKind::keyUp, 65),
          key(MessageKind::keyUp, 16, kKeyFlagLeftShift), key(MessageKind::keyDown, 65)},
         {"press 16 ch0 m0003", "press 65 ch65 m0003", "release 65 ch65 m0003", "release 16 ch0 m0000",
          "press 65 ch97 m0000"}},
        {"arrows of the cluster, then the keypad without num lock",
         {key(MessageKind::keyDown, 26, kKeyFlagExtended), key(MessageKind::keyUp, 26, kKeyFlagExtended),
          key(MessageKind::keyDown, 152), key(MessageKind::keyUp, 152)},
         {"press 26 ch0 m1000", "release 26 ch0 m1000", "press 152 ch56 m0000", "release 152 ch56 m0000"}},
        {"keypad enter", {key(MessageKind::keyDown, 155, kKeyFlagExtended)}, {"press 155 ch0 m1000"}},
        {"num lock toggles its bit",
         {key(MessageKind::keyDown, 33, kKeyFlagExtended), key(MessageKind::keyUp, 33, kKeyFlagExtended)},
         {"press 33 ch0 m1400", "release 33 ch0 m1400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, since held modifiers and the num lock toggle live on in the
        // window and would leak into the next case. It is never created on screen; handling
        // messages needs only the active flag.
        GDIWindow window;
        window.setActive(true);
        for (const WindowMessage& m : c.messages)
            window.handleMessage(m);
        EXPECT_EQ(catcher.take(), c.events);
    }
}

TEST_F(Win32WindowTest, InputCarriesTheMessageTimeOnTheClock)
{
    testticks::install(1000);
    // The clock starts at tick 1000 and now stands at 500. A message stamped 1200 belongs to clock
    // time 200, so an event given the time of its delivery would show 500 instead.
    testticks::advance(500);
    GDIWindow window;
    window.setActive(true);
    window.handleMessage(key(MessageKind::keyDown, 65, 0, 1200));
    WindowMessage click = mouse(MessageKind::buttonDouble, 1, 3, 4);
    click.time = 1400;
    window.handleMessage(click);
    catcher.take();
    // Three entries from two messages: the key press at 200, then 400 twice, because a double
    // click is delivered as a press followed by a double event.
    EXPECT_EQ(catcher.times, (std::vector<uint64_t>{200, 400, 400}));
    // Reached even after a failure, because EXPECT does not leave the test. An ASSERT above would
    // skip it and leave the fake ticks installed for later tests.
    testticks::uninstall();
}

TEST_F(Win32WindowTest, MouseEventsWhileActive)
{
    GDIWindow window;
    window.handleMessage(mouse(MessageKind::buttonDown, 1, 5, 6));
    window.handleMessage(key(MessageKind::keyDown, 65));
    EXPECT_TRUE(catcher.take().empty()) << "inactive windows send nothing";

    window.setActive(true);
    // Left Ctrl is not released in this test, so each later mouse event must carry its bits, 0018.
    window.handleMessage(key(MessageKind::keyDown, 18, platform::kKeyFlagLeftCtrl));
    window.handleMessage(mouse(MessageKind::mouseMove, 0, 10, 20));
    window.handleMessage(mouse(MessageKind::buttonDown, 1, 10, 20));
    window.handleMessage(mouse(MessageKind::buttonUp, 1, 10, 20));
    // The platform sends the second click as a double message in place of a down. The window adds
    // the missing press ahead of the double event, so that the release that follows has a press to
    // match.
    window.handleMessage(mouse(MessageKind::buttonDouble, 1, 11, 20));
    window.handleMessage(mouse(MessageKind::buttonUp, 1, 11, 20));
    window.handleMessage(mouse(MessageKind::buttonDouble, 3, 1, 2));
    WindowMessage wheel = message(MessageKind::wheel);
    wheel.x = 7;
    wheel.y = 8;
    wheel.wheelDelta = 1.0f;
    window.handleMessage(wheel);
    wheel.wheelDelta = -1.0f;
    window.handleMessage(wheel);
    EXPECT_EQ(catcher.take(),
              (std::vector<std::string>{"press 18 ch0 m0018", "move 10,20 m0018", "down 1 at 10,20 m0018",
                                        "up 1 at 10,20 m0018", "down 1 at 11,20 m0018", "double 1 at 11,20 m0018",
                                        "up 1 at 11,20 m0018", "down 3 at 1,2 m0018", "double 3 at 1,2 m0018",
                                        "wheel +1.0 at 7,8", "wheel -1.0 at 7,8"}));
}

// Closing only asks: one deferred "display close" for the display, and the
// window stays open.
TEST_F(Win32WindowTest, CloseSendsDisplayCloseAndLeavesTheWindowOpen)
{
    auto display = openDisplay(WindowMode::resizableWindow);
    // Other events may still be waiting, so the check is on the increase: exactly one more.
    const int32_t waiting = eventManager.deferredCount();
    display->window().handleMessage(message(MessageKind::close));
    EXPECT_EQ(eventManager.deferredCount(), waiting + 1);
    EXPECT_TRUE(catcher.closed.empty());
    // Called for its dispatching only; the close event lands in the closed list, which was still
    // empty one line earlier.
    catcher.take();
    EXPECT_EQ(catcher.closed, (std::vector<Display*>{display.get()}));
    EXPECT_TRUE(display->window().hasWindow());
    EXPECT_TRUE(display->window().isActive());
}

// The pump of a new window: showing it sizes and activates it, and the
// display is rebuilt at the client size.
TEST_F(Win32WindowTest, PumpOfANewWindow)
{
    // Built by hand and not through openDisplay, because the states before creation and before the
    // first poll are what is checked here.
    auto display = makeRef<FakeWindowDisplay>();
    Win32Window& window = display->window();
    EXPECT_EQ(window.title(), WideString("Cindermarch: Skirmark (TM)"));
    EXPECT_EQ(window.className(), WideString("Win32Window"));
    EXPECT_FALSE(window.poll()) << "no window yet";
    std::vector<EventDevice*> devices;
    eventManager.getDevices(devices);
    // The window is listed as an event device from its construction on, before it has been created
    // on screen.
    EXPECT_NE(std::find(devices.begin(), devices.end(), &window), devices.end());

    ASSERT_TRUE(window.create(Size{800, 600}, display.get(), WindowMode::resizableWindow, true));
    EXPECT_TRUE(window.hasWindow());
    // Creating does not activate. Activation comes with the messages the first poll handles, so
    // code that needs input has to pump first.
    EXPECT_FALSE(window.isActive());
    EXPECT_TRUE(window.hidesSystemCursor());
    EXPECT_EQ(window.clientRectOnScreen().width(), 800);
    EXPECT_EQ(window.clientRectOnScreen().height(), 600);
    EXPECT_TRUE(window.poll());
    EXPECT_TRUE(window.isActive());
    const std::vector<std::string> asked = display->take();
    ASSERT_FALSE(asked.empty());
    // Only the first request is pinned down; others may follow it while the window is being shown.
    EXPECT_EQ(asked.front(), "rebuild 800x600");
    // The first poll emptied the queue, so a second one finds no message and answers false.
    EXPECT_FALSE(window.poll());

    // The program may ask for less than the user may drag the window down to.
    ASSERT_TRUE(window.applyStyle(Size{640, 480}, WindowMode::resizableWindow));
    EXPECT_EQ(window.clientRectOnScreen().width(), 640);
    EXPECT_EQ(window.clientRectOnScreen().height(), 480);

    window.destroyWindow();
    EXPECT_FALSE(window.hasWindow());
    // The address is noted because the window goes away with the display. Afterwards it serves
    // only for comparison and must not be followed.
    const EventDevice* listed = &window;
    display.reset();
    // Reuses the vector that already held the window, so the check also depends on getDevices
    // replacing the old contents and not appending to them.
    eventManager.getDevices(devices);
    EXPECT_EQ(std::find(devices.begin(), devices.end(), listed), devices.end());
}

TEST_F(Win32WindowTest, WindowHappeningsReachTheDisplay)
{
    struct Case {
        const char* what;
        WindowMode mode;
        // Marks the window as busy while the messages are handled. Paints, desktop changes and
        // size messages are then dropped without a request to the display.
        bool busy;
        std::vector<WindowMessage> messages;
        std::vector<std::string> asked;
        bool activeAfter;
    };
    // Windowed and full-screen modes differ throughout: a paint refreshes and a desktop change or
    // new size rebuilds only when windowed. A renderer reset is passed on in both modes, but the
    // rebuild after it is again for windows only. Minimising deactivates in either mode, and the
    // size message of the restore activates again.
    const std::vector<Case> cases = {
        {"paint, windowed", WindowMode::fixedWindow, false, {message(MessageKind::paint)}, {"refresh"}, true},
        {"paint while busy", WindowMode::fixedWindow, true, {message(MessageKind::paint)}, {}, true},
        {"paint, full screen", WindowMode::fullscreen, false, {message(MessageKind::paint)}, {}, true},
        {"desktop change, windowed",
         WindowMode::resizableWindow,
         false,
         {message(MessageKind::desktopChanged)},
         {"rebuild 800x600"},
         true},
        {"desktop change while busy",
         WindowMode::resizableWindow,
         true,
         {message(MessageKind::desktopChanged)},
         {},
         true},
        {"desktop change, full screen",
         WindowMode::fullscreen,
         false,
         {message(MessageKind::desktopChanged)},
         {},
         true},
        {"renderer reset, windowed",
         WindowMode::resizableWindow,
         false,
         {message(MessageKind::renderReset)},
         {"lost", "rebuild 800x600"},
         true},
        {"renderer reset, full screen",
         WindowMode::fullscreen,
         false,
         {message(MessageKind::renderReset)},
         {"lost"},
         true},
        {"minimise, then restore",
         WindowMode::resizableWindow,
         false,
         {message(MessageKind::minimized), sized(800, 600)},
         {"rebuild 800x600"},
         true},
        {"minimise", WindowMode::fullscreen, false, {message(MessageKind::minimized)}, {}, false},
        {"size, full screen",
         WindowMode::fullscreen,
         false,
         {message(MessageKind::minimized), sized(800, 600)},
         {},
         true},
        {"size while busy", WindowMode::resizableWindow, true, {sized(800, 600)}, {}, true},
        {"focus of a framed window",
         WindowMode::resizableWindow,
         false,
         {message(MessageKind::focusLost), message(MessageKind::focusGained)},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto display = openDisplay(c.mode);
        Win32Window& window = display->window();
        // Cases that expect an active window at the end prove something only if it was active at
        // the start.
        ASSERT_TRUE(window.isActive());
        // Set after the opening, whose own rebuild would otherwise be subject to it.
        window.setBusy(c.busy);
        for (const WindowMessage& m : c.messages)
            window.handleMessage(m);
        window.setBusy(false);
        EXPECT_EQ(display->take(), c.asked);
        EXPECT_EQ(window.isActive(), c.activeAfter);
        EXPECT_TRUE(g_reports.empty());
    }
}

TEST_F(Win32WindowTest, FailedRebuildsAreFatalOnDesktopChangeAndReturn)
{
    for (WindowMode mode : {WindowMode::resizableWindow, WindowMode::fullscreen}) {
        auto display = openDisplay(mode);
        // Queued after the opening, so that the first rebuild succeeded and only the one under
        // test fails.
        display->results = {false};
        const WindowMessage m =
            message(mode == WindowMode::fullscreen ? MessageKind::focusGained : MessageKind::desktopChanged);
        display->window().handleMessage(m);
        // Exactly one request: on these paths a failed rebuild is not retried at another size, and
        // no refresh follows it.
        EXPECT_EQ(display->take().size(), 1u);
        // Each message names its own line of the window's source.
        const std::string line = mode == WindowMode::fullscreen ? "873" : "885";
        EXPECT_TRUE(windowReported("halcyx/display/win32/win32_window(" + line +
                                   "): **fatal error**: Could not create display buffers\n"));
        // Cleared so that the second mode cannot pass on the first mode's report.
        g_reports.clear();
    }
}

// A resize the display cannot be rebuilt at is retried once at the last
// size that worked; the window itself keeps its size.
TEST_F(Win32WindowTest, ResizeRetriesTheLastGoodSize)
{
    auto display = openDisplay(WindowMode::resizableWindow);
    Win32Window& window = display->window();
    // The size equals the current one, yet the display is rebuilt all the same.
    window.handleMessage(sized(800, 600));
    EXPECT_EQ(display->take(), (std::vector<std::string>{"rebuild 800x600"}));

    ASSERT_TRUE(window.applyStyle(Size{1024, 700}, WindowMode::resizableWindow));
    // The rebuild at 1024x700 fails and the retry succeeds, so only the first of the two warnings
    // is due.
    display->results = {false, true};
    window.handleMessage(sized(1024, 700));
    // The log takes its sizes from the window's client rectangle, so 800x600 means that the window
    // reports the last good size for the length of the retry. Afterwards it reports 1024 again, as
    // checked below.
    EXPECT_EQ(display->take(), (std::vector<std::string>{"rebuild 1024x700", "rebuild 800x600"}));
    EXPECT_TRUE(windowReported("halcyx/display/win32/win32_window(365): warning: recreateBuffers failed - retry last "
                               "good size\n"));
    EXPECT_FALSE(windowReported("utterly"));
    EXPECT_EQ(window.clientRectOnScreen().width(), 1024);

    g_reports.clear();
    display->results = {false, false};
    // The retry goes to 800x600 once more: a size whose rebuild failed is not remembered as good,
    // and the successful retry before did not change the remembered size.
    window.handleMessage(sized(1024, 700));
    EXPECT_EQ(display->take(), (std::vector<std::string>{"rebuild 1024x700", "rebuild 800x600"}));
    EXPECT_TRUE(windowReported("halcyx/display/win32/win32_window(372): warning: recreateBuffers utterly failed\n"));
    EXPECT_EQ(window.clientRectOnScreen().width(), 1024);

    // Without a size that ever worked there is nothing to retry.
    g_reports.clear();
    // openDisplay cannot be used here, since its first rebuild succeeds and would leave a good
    // size behind.
    auto fresh = makeRef<FakeWindowDisplay>();
    // One failure only: a mistaken second attempt would succeed and appear as an additional
    // rebuild in the list.
    fresh->results = {false};
    ASSERT_TRUE(fresh->window().create(Size{800, 600}, fresh.get(), WindowMode::resizableWindow, true));
    fresh->window().poll();
    std::vector<std::string> rebuilds;
    // Showing the window may bring other requests too, so the list is cut down to those that begin
    // with "rebuild".
    for (const std::string& asked : fresh->take())
        if (asked.rfind("rebuild", 0) == 0)
            rebuilds.push_back(asked);
    EXPECT_EQ(rebuilds, (std::vector<std::string>{"rebuild 800x600"}));
    // The first warning is given even though no retry follows; the second belongs to a failed
    // retry and must be absent.
    EXPECT_TRUE(windowReported("retry last good size"));
    EXPECT_FALSE(windowReported("utterly"));
}

// Switching away from a full-screen game hands the screen back and stops
// input; the Alt release, or the return itself, brings it back.
TEST_F(Win32WindowTest, TaskSwitchSuspendsTheFullScreenDisplay)
{
    auto display = openDisplay(WindowMode::fullscreen);
    Win32Window& window = display->window();

    window.handleMessage(message(MessageKind::focusLost));
    EXPECT_EQ(display->take(), (std::vector<std::string>{"flip"}));
    EXPECT_FALSE(window.isActive());
    EXPECT_TRUE(window.isSwitchedAway());
    EXPECT_EQ(window.suspendCount(), 1);
    // A suspended window is inactive, so the key is dropped and not kept for later.
    window.handleMessage(key(MessageKind::keyDown, 65));
    EXPECT_TRUE(catcher.take().empty());

    // Input from an inactive window is discarded, so the resume has to happen before this release
    // is passed on; otherwise the event expected below would be missing. On this path the display
    // is refreshed without a rebuild.
    window.handleMessage(key(MessageKind::keyUp, 20, platform::kKeyFlagLeftAlt));
    EXPECT_EQ(display->take(), (std::vector<std::string>{"refresh"}));
    EXPECT_TRUE(window.isActive());
    EXPECT_FALSE(window.isSwitchedAway());
    EXPECT_EQ(window.suspendCount(), 0);
    EXPECT_EQ(catcher.take(), (std::vector<std::string>{"release 20 ch0 m0000"}));

    // Coming back by the activation alone: rebuilt, then resumed.
    window.handleMessage(message(MessageKind::focusLost));
    // Returning by activation takes the longer way: the buffers are rebuilt first, and only then
    // is the suspension lifted with a refresh.
    window.handleMessage(message(MessageKind::focusGained));
    const std::vector<std::string> asked = display->take();
    // An ASSERT, because the elements are indexed right after it.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "flip");
    // Compares the beginning only and leaves the full-screen size open.
    EXPECT_EQ(asked[1].rfind("rebuild", 0), 0u);
    EXPECT_EQ(asked[2], "refresh");
    EXPECT_TRUE(window.isActive());
    EXPECT_EQ(window.suspendCount(), 0);
    EXPECT_TRUE(g_reports.empty());

    // Suspensions nest; only the outermost one acts.
    window.suspendFullscreen(true);
    window.suspendFullscreen(true);
    // The count goes 1, 2 and back to 1 here, so the window stays inactive until the next call.
    window.suspendFullscreen(false);
    EXPECT_FALSE(window.isActive());
    window.suspendFullscreen(false);
    // One resume more than there were suspensions: the count stays at 0 and no second refresh is
    // requested. Were it to drop to -1, the next suspension would bring it only to 0.
    window.suspendFullscreen(false);
    EXPECT_EQ(window.suspendCount(), 0);
    EXPECT_EQ(display->take(), (std::vector<std::string>{"flip", "refresh"}));
}
