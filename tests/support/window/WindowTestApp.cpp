/*
 * Drives a window manager through frames of poll, update and draw, one by one or from the
 * application's own loop. Closed windows go first in each poll, and the clock moves before
 * painting. Frames count even when nothing is painted.
 */
#include "tests/support/window/WindowTestApp.h"

#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/support/window/FakeClock.h"

namespace windowtest {

void WindowTestApp::attach(WWindowManager* manager, Display* display, FakeClock* clock)
{
    manager_ = manager;
    display_ = display;
    clock_ = clock;
}

bool WindowTestApp::poll()
{
    ++polls_;
    if (manager_)
        manager_->deleteClosedWindows();
    const bool busy = eventManager.pollDevices();
    // processDeferred stands on the left of the or, so it runs even when the devices were busy.
    return eventManager.processDeferred() || busy;
}

void WindowTestApp::update()
{
    if (manager_)
        manager_->frameUpdate();
}

void WindowTestApp::draw()
{
    if (clock_)
        clock_->advance(frameMs_);
    if (manager_ && display_ && display_->isReady())
        manager_->draw();
    ++frames_;
    if (frameLimit_ > 0 && frames_ >= frameLimit_)
        setExitCode(kRunaway);
}

void WindowTestApp::runFrames(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        poll();
        update();
        draw();
    }
}

} // namespace windowtest
