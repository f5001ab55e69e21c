/*
 * Joins two arrow buttons and a scroller into a vertical bar that keeps no position of its own.
 * Arrow clicks come back to the bar, which asks the scroller to move by one line. The scroller
 * limits the position and reports changes straight to the callback given to the bar.
 */
#include "halcyx/gui/WScrollBar.h"

#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WScrollBar::WScrollBar(WWindow* parent, const Rect& rect, const EventCallback& scrollCallback) : WWindow(parent, rect)
{
    const int32_t w = width();
    const int32_t h = height();
    upButton_ = new WImageButton(this, Point{0, 0}, EventCallback(this, &WScrollBar::onStepUp),
                                 WideString("gui/btn/scrollu_up"), WideString("gui/btn/scrollu_dn"), true);
    downButton_ = new WImageButton(this, Point{0, h - w}, EventCallback(this, &WScrollBar::onStepDown),
                                   WideString("gui/btn/scrolld_up"), WideString("gui/btn/scrolld_dn"), true);
    // In a bar of 16 by 100 the scroller gets y 16 to 84, and the down arrow starts at 84.
    scroller_ = new WScroller(this, Rect{0, w, w, h - w}, scrollCallback);
    if (Style* s = style())
        setColor(s->consoleGreenColor());
}

WScrollBar::~WScrollBar() = default;

bool WScrollBar::isTransparent() const
{
    return true;
}

void WScrollBar::setColor(const ColorVector& color)
{
    // The child pointers start as null, so the tests let a call made during construction pass by.
    if (upButton_)
        upButton_->setColor(color);
    if (downButton_)
        downButton_->setColor(color);
    if (scroller_)
        scroller_->setColor(color);
}

void WScrollBar::layout()
{
    const int32_t w = width();
    const int32_t h = height();
    if (upButton_)
        upButton_->setRect(Rect{0, 0, w, w});
    if (downButton_)
        downButton_->setRect(Rect{0, h - w, w, h});
    if (scroller_)
        scroller_->setRect(Rect{0, w, w, h - w});
}

void WScrollBar::onStepUp(const ButtonPressEvent&)
{
    // The scroller also holds the capture after a press on its track, so steps are dropped then as
    // well as during a drag.
    if (scroller_ && !scroller_->hasCapture())
        scroller_->setPosition(scroller_->position() - scroller_->lineAmount());
}

void WScrollBar::onStepDown(const ButtonPressEvent&)
{
    if (scroller_ && !scroller_->hasCapture())
        scroller_->setPosition(scroller_->position() + scroller_->lineAmount());
}

} // namespace halcyx
