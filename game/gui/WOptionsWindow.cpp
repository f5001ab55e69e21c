#include "game/gui/WOptionsWindow.h"

namespace kyv {

// The options screen and its pages are built here.
WOptionsWindow::WOptionsWindow(halcyx::WWindow* parent) : WNotAvailableScreen(parent, halcyx::Rect{0, 0, 800, 600})
{
}

WOptionsWindow::~WOptionsWindow() = default;

void WOptionsWindow::leave()
{
    if (leaveAction_) {
        // The action may close this window: a copy runs.
        const std::function<void()> action = leaveAction_;
        action();
        return;
    }
    WNotAvailableScreen::leave();
}

} // namespace kyv
