/*
 * Flows menu items into rows, growing the panel as they are added, and closes on Escape or a press
 * outside. Both ways of dismissal fire the cancel callback first and then request the close with
 * code 0.
 */
#include "halcyx/gui/WPullDown.h"

#include <algorithm>

#include "halcyx/gui/WidgetSound.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

namespace {
constexpr uint8_t kKeyEscape = 11;
}

WPullDown::WPullDown(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    captureMouseTracking();
}

WPullDown::WPullDown(WWindow* parent, const Rect& rect, const EventCallback& cancelCallback)
    : WWindow(parent, rect), cancelCallback_(cancelCallback)
{
    captureMouseTracking();
}

WPullDown::~WPullDown() = default;

void WPullDown::addItem(WListItem* item)
{
    const int32_t w = item->autoWidth() ? width() - 8 : item->width();
    const int32_t ih = item->autoHeight() ? height() : item->height();
    // In a width of 108, a 60-pixel item at x 4 ends at 64; a second would end at 124, so it
    // starts a new row at x 4.
    if (nextX_ + w > width()) {
        nextX_ = 4;
        nextY_ += rowHeight_;
        rowHeight_ = 0;
    }
    item->moveTo(Point{nextX_, nextY_});
    item->setSize(Point{w, ih});
    addChild(item);
    nextX_ += w;
    rowHeight_ = std::max(rowHeight_, ih);
    setSize(Point{width(), item->rect().bottom + 4});
}

void WPullDown::draw(DrawContext& context)
{
    if (Style* s = style())
        s->drawRaisedPanel(context, Rect{0, 0, width(), height()}, true);
}

uint8_t WPullDown::onMousePress(const Point& point, uint8_t, KeyModifiers)
{
    playWidgetSound(WideString("sound/game/BUTN_PullDown.wav"));
    // The mouse capture taken in the constructors is what brings presses outside the panel here.
    if (!hitTest(point))
        dismiss();
    return 1;
}

bool WPullDown::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == kKeyEscape)
        dismiss();
    return true;
}

void WPullDown::dismiss()
{
    // Fired before the close request, with this menu as the event's source.
    cancelCallback_.fire(WindowEvent(this));
    requestClose(0);
}

} // namespace halcyx
