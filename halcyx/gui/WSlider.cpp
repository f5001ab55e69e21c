/*
 * Turns pointer positions along a track into a value counted in pixels. A left press sets the
 * value and takes the capture, moves go through track while it is held, and a left release ends
 * it. Pointer input stores the value before firing the callback, so a handler already sees the new
 * one; setValue stores without firing.
 */
#include "halcyx/gui/WSlider.h"

#include <algorithm>

#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/style/Style.h"

namespace halcyx {

namespace {
// Half the knob's length, which centres the knob on the pointer. With length 100, a pointer at 52
// gives 50, at 1 gives 0 and at 103 gives 100.
constexpr int32_t kKnobOffset = 2;
constexpr int32_t kAcross = 16;
} // namespace

WSlider::WSlider(WWindow* parent, const Point& position, int32_t length, int32_t value,
                 const EventCallback& changeCallback, bool vertical)
    : WWindow(parent), changeCallback_(changeCallback), vertical_(vertical), length_(length)
{
    moveTo(position);
    // The 4 extra pixels hold the knob at its far end, where it covers length to length + 4.
    if (vertical)
        setSize(Point{kAcross, length + 4});
    else
        setSize(Point{length + 4, kAcross});
    setValue(value);
}

WSlider::~WSlider() = default;

void WSlider::setValue(int32_t value)
{
    value_ = std::max(std::min(value, length_), 0);
    invalidate();
}

bool WSlider::isTransparent() const
{
    return true;
}

void WSlider::track(const Point& point)
{
    const int32_t c = vertical_ ? point.y : point.x;
    value_ = std::max(std::min(c - kKnobOffset, length_), 0);
    changeCallback_.fire(SliderChangedEvent(this, value_, length_));
    invalidate();
}

uint8_t WSlider::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    if (button != kMouseLeft)
        return 1;
    playWidgetSound(pressSound_);
    const int32_t c = vertical_ ? point.y : point.x;
    value_ = std::max(std::min(c - kKnobOffset, length_), 0);
    captureMouse();
    changeCallback_.fire(SliderChangedEvent(this, value_, length_));
    invalidate();
    return 1;
}

uint8_t WSlider::onMouseMove(const Point& point, KeyModifiers)
{
    if (hasCapture())
        track(point);
    return 1;
}

uint8_t WSlider::onMouseRelease(const Point&, uint8_t button, KeyModifiers)
{
    // The sound plays for any button, but only the left one gives up the capture.
    playWidgetSound(releaseSound_);
    if (button == kMouseLeft) {
        releaseMouse();
        invalidate();
    }
    return 1;
}

void WSlider::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    if (vertical_) {
        // The groove starts 2 pixels in, so the knob's middle, at value_ + 2, runs exactly from
        // one end to the other.
        s->drawSunkenPanel(context, Rect{3, 2, 6, length_ + 2}, false);
        s->drawRaisedPanel(context, Rect{0, value_, 10, value_ + 4}, false);
    } else {
        s->drawSunkenPanel(context, Rect{2, 3, length_ + 2, 6}, false);
        s->drawRaisedPanel(context, Rect{value_, 0, value_ + 4, 10}, false);
    }
}

} // namespace halcyx
