#include "game/gui/WMapWindow.h"

namespace kyv {

using namespace halcyx;

WMapWindow::WMapWindow(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
}

WMapWindow::~WMapWindow() = default;

void WMapWindow::centerOn(const Vector3& position)
{
    // The view's scrolling stops and its origin moves here once the map view draws the map.
    centre_ = position;
    ++centreCount_;
    invalidate();
}

} // namespace kyv
