#include "game/gui/WOptionsWindow.h"

namespace kyv {

// The options screen and its pages are built here.
WOptionsWindow::WOptionsWindow(halcyx::WWindow* parent) : WNotAvailableScreen(parent, halcyx::Rect{0, 0, 800, 600})
{
}

WOptionsWindow::~WOptionsWindow() = default;

} // namespace kyv
