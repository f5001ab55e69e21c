/*
 * Builds the window test environment and takes it down again. The style, the display and the event
 * manager must be ready before the window manager joins them. Teardown removes the manager before
 * the waiting events are dropped.
 */
#include "tests/support/window/WindowTestBed.h"

#include "halcyx/event/EventManager.h"
#include "halcyx/event/KeyCodes.h"

namespace windowtest {

WindowTestBed::WindowTestBed(int32_t width, int32_t height, bool withCursor)
    : style_(makeRef<TestStyle>(withCursor)), display_(makeRef<MemoryDisplay>(width, height))
{
    eventManager.setCreated(true);
    eventManager.create();
    manager_ = std::make_unique<WWindowManager>(&app_, style_.get());
    manager_->attachDisplay(display_.get());
    input_ = makeRef<ScriptedInput>();
    eventManager.addDevice(input_.get());
    app_.attach(manager_.get(), display_.get(), &clock_);
}

WindowTestBed::~WindowTestBed()
{
    eventManager.removeDevice(input_.get());
    manager_.reset();
    // Events still waiting name windows that are gone.
    eventManager.destroy();
    eventManager.setCreated(false);
    for (int32_t button = 1; button <= 3; ++button)
        keyStateTable[button] = 0;
}

void WindowTestBed::play(int32_t after)
{
    // A nonzero exit code, such as the one the frame limit sets, also ends the wait, so a stuck
    // script cannot hang the test.
    while (input_->remaining() > 0 && app_.exitCode() == 0)
        app_.runFrames(1);
    app_.runFrames(after);
}

} // namespace windowtest
