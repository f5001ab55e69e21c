/*
 * Stacks a window's children in a column and scrolls them. Dragging, the wheel and scrollTo()
 * change only scroll_. restack() must follow each such change, because it limits the offset,
 * places the children and asks for a repaint.
 */
#include "editor/toolbar/WToolScroll.h"

#include <algorithm>

#include "halcyx/event/InputEvents.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WToolScroll::WToolScroll(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    restack();
}

WToolScroll::~WToolScroll() = default;

void WToolScroll::draw(DrawContext& context)
{
    if (Style* s = style())
        s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
}

uint8_t WToolScroll::onMouseMove(const Point& point, KeyModifiers)
{
    if (!hasCapture())
        return 1;
    if (!dragging_) {
        releaseMouse();
        return 1;
    }
    // A pointer moving up from y 50 to 40 adds 10, which shifts the children up by 10 with it; the
    // anchor then becomes 40, so the next event adds only its own step.
    scroll_ += dragAnchor_ - point.y;
    dragAnchor_ = point.y;
    restack();
    return 1;
}

uint8_t WToolScroll::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    if (button == kMouseLeft) {
        captureMouse();
        dragging_ = true;
        dragAnchor_ = point.y;
    }
    return 1;
}

uint8_t WToolScroll::onMouseRelease(const Point&, uint8_t button, KeyModifiers)
{
    if (button == kMouseLeft)
        dragging_ = false;
    releaseMouse();
    return 1;
}

uint8_t WToolScroll::onMouseWheel(const Point&, float delta, KeyModifiers)
{
    if (hasCapture())
        return 1;
    scroll_ = toIntChecked(static_cast<float>(scroll_) - delta * static_cast<float>(kWheelStep));
    restack();
    return 1;
}

void WToolScroll::onChildResize(const Point&)
{
    restack();
}

int32_t WToolScroll::contentHeight() const
{
    int32_t total = kGap;
    for (WWindow* c = firstChild(); c; c = c->nextSibling())
        if (c->isVisible())
            total += c->height() + kGap;
    return total;
}

void WToolScroll::restack()
{
    contentHeight_ = contentHeight();
    maxScroll_ = std::max(0, contentHeight_ - height());
    // With 300 pixels of content in a height of 200, a position of 150 becomes 100.
    scroll_ = std::max(0, std::min(scroll_, maxScroll_));
    int32_t y = kGap - scroll_;
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        // A hidden child is moved too but takes no room, so the next child gets the same y.
        c->moveTo(Point{c->rect().left, y});
        if (c->isVisible())
            y += c->height() + kGap;
    }
    invalidate();
}

void WToolScroll::scrollTo(int32_t position)
{
    scroll_ = position;
    restack();
}

} // namespace kyv
