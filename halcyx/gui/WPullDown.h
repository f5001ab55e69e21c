#pragma once
// A pop-up menu: a raised panel that flows its items into rows and holds the
// mouse capture while it exists. A press outside it or Escape dismisses it.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WPullDown : public WWindow {
public:
    // An empty menu of the rectangle's width; takes the mouse capture with hover tracking.
    WPullDown(WWindow* parent, const Rect& rect);
    // The same with a callback fired when the menu is dismissed without a choice.
    WPullDown(WWindow* parent, const Rect& rect, const EventCallback& cancelCallback);
    ~WPullDown() override;
    // Places the item after the last one (a new row when it does not fit) and grows the menu.
    void addItem(WListItem* item);
    // The raised panel.
    void draw(DrawContext& context) override;
    // Menu sound; a press outside dismisses the menu; consumed.
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Escape dismisses the menu; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers) override;

    int32_t nextX() const { return nextX_; }
    int32_t nextY() const { return nextY_; }
    int32_t rowHeight() const { return rowHeight_; }

protected:
    // Where the next item goes (for menus whose items start elsewhere).
    void setNextPosition(int32_t x, int32_t y)
    {
        nextX_ = x;
        nextY_ = y;
    }

private:
    // Fires the cancel callback and asks the menu to close.
    void dismiss();

    int32_t nextX_ = 4;
    int32_t nextY_ = 4;
    int32_t rowHeight_ = 0;
    EventCallback cancelCallback_;
};

} // namespace halcyx
