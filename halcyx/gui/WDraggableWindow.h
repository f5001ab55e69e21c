#pragma once
// A window the user moves by dragging it with the left button; it stays
// inside its parent when the parent is resized.
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WDraggableWindow : public WWindow {
public:
    // A window with the drag anchor at (0, 0).
    WDraggableWindow(WWindow* parent, const Rect& rect);
    ~WDraggableWindow() override;

    // While holding the capture, moves so the anchor stays under the mouse; consumed.
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    // Outside: clickedOutside; button 1 inside: captures and anchors; consumed.
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Releases the capture; consumed.
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Clamps the window into the resized parent.
    void onParentResized(const Point& size) override;
    // A press the window's hit test rejected (empty here).
    virtual void clickedOutside();

    const Point& dragAnchor() const { return dragAnchor_; }

protected:
    Point dragAnchor_{0, 0};
};

} // namespace halcyx
