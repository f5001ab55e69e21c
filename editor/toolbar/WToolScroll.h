#pragma once
// A window that stacks its children from top to bottom with 2-pixel gaps and
// scrolls them by dragging its background and by the mouse wheel; it has no
// scroll bar.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace kyv {

class WToolScroll : public halcyx::WWindow {
public:
    // Pixels moved per wheel unit.
    static constexpr int32_t kWheelStep = 60;
    // The gap above, between and below the children.
    static constexpr int32_t kGap = 2;

    // A child of the parent at the rectangle, not scrolled.
    WToolScroll(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WToolScroll() override;

    // Fills the window with the style's panel face colour.
    void draw(halcyx::DrawContext& context) override;
    // While dragging with the left button: scrolls by the pointer's vertical move.
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    // A left press on the background starts a drag.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Ends a drag.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Scrolls by 60 pixels per wheel unit (a positive delta shows earlier children).
    uint8_t onMouseWheel(const halcyx::Point& point, float delta, halcyx::KeyModifiers modifiers) override;
    // A child changed size: restacks.
    void onChildResize(const halcyx::Point& size) override;

    // 2 plus the height and gap of every visible child.
    int32_t contentHeight() const;
    // Limits the scroll position and moves every child to its place in the stack.
    void restack();
    // Sets the scroll position, then restacks (which limits it).
    void scrollTo(int32_t position);

    int32_t scrollPosition() const { return scroll_; }
    int32_t maxScroll() const { return maxScroll_; }
    int32_t stackedHeight() const { return contentHeight_; }

private:
    int32_t dragAnchor_ = 0;
    int32_t contentHeight_ = 0;
    int32_t maxScroll_ = 0;
    int32_t scroll_ = 0;
    bool dragging_ = false;
};

} // namespace kyv
