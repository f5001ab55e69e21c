#pragma once
// Everything a window test needs, set up and torn down in the right order:
// the clock moved by hand, the event manager, a test style, a display in
// memory, the test application and the window manager attached to the
// display, scripted input among the event devices, and a journal for probe
// windows (it outlives every window).
#include <memory>

#include "halcyx/window/WWindowManager.h"
#include "tests/support/window/FakeClock.h"
#include "tests/support/window/MemoryDisplay.h"
#include "tests/support/window/ProbeWindow.h"
#include "tests/support/window/ScriptedInput.h"
#include "tests/support/window/TestStyle.h"
#include "tests/support/window/WindowTestApp.h"

namespace windowtest {

class WindowTestBed {
public:
    // A screen of the size; the style's normal cursor unless withCursor is false.
    explicit WindowTestBed(int32_t width = 800, int32_t height = 600, bool withCursor = true);
    // Deletes the window tree, unbinds everything, gives the clock back.
    ~WindowTestBed();
    WindowTestBed(const WindowTestBed&) = delete;
    WindowTestBed& operator=(const WindowTestBed&) = delete;

    WWindowManager& manager() { return *manager_; }
    MemoryDisplay& display() { return *display_; }
    WindowTestApp& app() { return app_; }
    ScriptedInput& input() { return *input_; }
    TestStyle& style() { return *style_; }
    FakeClock& clock() { return clock_; }

    // Runs frames until the script is played, then `after` frames more.
    void play(int32_t after = 1);
    // Runs whole frames (poll, update, draw).
    void frames(int32_t count) { app_.runFrames(count); }

    Journal journal;

private:
    FakeClock clock_;
    RefPtr<TestStyle> style_;
    RefPtr<MemoryDisplay> display_;
    WindowTestApp app_;
    std::unique_ptr<WWindowManager> manager_;
    RefPtr<ScriptedInput> input_;
};

} // namespace windowtest
