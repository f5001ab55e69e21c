/*
 * Lets a press of button 1 inside the window take the mouse capture and store the anchor point;
 * later moves shift the window until a release gives the capture up.
 */
#include "halcyx/gui/WDraggableWindow.h"

namespace halcyx {

WDraggableWindow::WDraggableWindow(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
}

WDraggableWindow::~WDraggableWindow() = default;

uint8_t WDraggableWindow::onMouseMove(const Point& point, KeyModifiers)
{
    // Points are relative to the window, so the anchor stays fixed: anchor (10, 5) and mouse (13,
    // 5) move it by (3, 0).
    if (hasCapture())
        moveBy(Point{point.x - dragAnchor_.x, point.y - dragAnchor_.y});
    return 1;
}

uint8_t WDraggableWindow::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    // An exclusive window also receives presses outside its own area.
    if (!hitTest(point)) {
        clickedOutside();
    } else if (button == 1) {
        captureMouse();
        dragAnchor_ = point;
    }
    return 1;
}

uint8_t WDraggableWindow::onMouseRelease(const Point&, uint8_t, KeyModifiers)
{
    releaseMouse();
    return 1;
}

void WDraggableWindow::onParentResized(const Point&)
{
    clampToParent();
}

void WDraggableWindow::clickedOutside()
{
}

} // namespace halcyx
