/*
 * Implements a button that fires on the press itself and repeats while held. A left press captures
 * the mouse, fires once and starts the delay timer; its tick fires again and starts the repeat
 * timer. Dragging off the button stops both timers, and coming back restarts the repeat without a
 * new delay.
 */
#include "halcyx/gui/WSpeedButton.h"

#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimerTickEvent.h"

namespace halcyx {

WSpeedButton::WSpeedButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback,
                           const WideString& caption)
    : WWindow(parent, rect), pressCallback_(pressCallback)
{
    if (style())
        captionColor_ = style()->buttonTextColor();
    setText(caption);
}

WSpeedButton::~WSpeedButton() = default;

void WSpeedButton::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    const Rect r{0, 0, width(), height()};
    if (pressed_)
        s->drawPressedButton(context, r, true);
    else
        s->drawRaisedButton(context, r, true);
    // The caption moves one pixel right and down with the pressed look.
    const Rect textRect = pressed_ ? Rect{1, 1, width() + 1, height() + 1} : r;
    s->drawText(context, s->normalFont(), captionColor_, textRect, text(), Style::AlignCenter, false);
}

uint8_t WSpeedButton::onMouseMove(const Point& point, KeyModifiers)
{
    if (!hasCapture()) {
        // Without the capture no press is under way, so a timer still running is stopped here.
        stopTimers();
        return 1;
    }
    const bool inside = hitTest(point);
    // Only crossing the edge acts, so moves within the button neither restart the repeat nor cut
    // the first delay short.
    if (inside != pressed_) {
        pressed_ = inside;
        if (inside)
            repeatTimer_.start(EventCallback(this, &WSpeedButton::onRepeat), kRepeatPeriodMs, true);
        else
            stopTimers();
    }
    invalidate();
    return 1;
}

uint8_t WSpeedButton::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    // A second left press while captured would fire again and restart the delay, so it is
    // swallowed.
    if (button != kMouseLeft || hasCapture())
        return 1;
    captureMouse();
    pressed_ = true;
    repeatDelayTimer_.start(EventCallback(this, &WSpeedButton::onRepeatDelay), kRepeatDelayMs, false);
    pressCallback_.fire(ButtonPressEvent(this, point));
    invalidate();
    return 1;
}

uint8_t WSpeedButton::onMouseRelease(const Point&, uint8_t button, KeyModifiers)
{
    releaseMouse();
    if (button == kMouseLeft) {
        pressed_ = false;
        stopTimers();
        invalidate();
    }
    return 1;
}

void WSpeedButton::setTextColor(const ColorVector& color)
{
    captionColor_ = color;
    invalidate();
}

void WSpeedButton::onRepeatDelay(const TimerTickEvent&)
{
    // The first repeat is fired here after kRepeatDelayMs; onRepeat sends the later ones,
    // kRepeatPeriodMs apart.
    repeatTimer_.start(EventCallback(this, &WSpeedButton::onRepeat), kRepeatPeriodMs, true);
    // Repeat events carry no meaningful point; (0, 0) is sent.
    pressCallback_.fire(ButtonPressEvent(this, Point{0, 0}));
}

void WSpeedButton::onRepeat(const TimerTickEvent&)
{
    pressCallback_.fire(ButtonPressEvent(this, Point{0, 0}));
}

void WSpeedButton::stopTimers()
{
    // Both are stopped because the button may be let go during the delay or during the repeat.
    repeatDelayTimer_.stop();
    repeatTimer_.stop();
}

} // namespace halcyx
