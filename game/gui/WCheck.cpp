/*
 * Handles a click as a press and release pair: the press stores the button and takes the capture,
 * and the release acts only for that same button while the capture is held.
 */
#include "game/gui/WCheck.h"

#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"

namespace kyv {

using namespace halcyx;

WCheck::WCheck(WWindow* parent, const Rect& rect, const EventCallback& changeCallback,
               const EventCallback& rightCallback, bool checked)
    : WCheckBox(parent, rect, changeCallback, WideString(), checked), rightCallback_(rightCallback)
{
}

WCheck::~WCheck() = default;

uint8_t WCheck::onMousePress(const Point&, uint8_t button, KeyModifiers)
{
    pressedButton_ = button & 0xFF;
    if (button != 1 && button != 2)
        return 1;
    // The state flips only on release, so the old state picks the sound, for a right press too.
    if (!checked_ && !checkSound_.isEmpty())
        playWidgetSound(checkSound_);
    else if (checked_ && !uncheckSound_.isEmpty())
        playWidgetSound(uncheckSound_);
    captureMouse();
    pressed_ = true;
    invalidate();
    return 1;
}

uint8_t WCheck::onMouseRelease(const Point& point, uint8_t button, KeyModifiers)
{
    if (button != pressedButton_ || !hasCapture())
        return 1;
    pressed_ = false;
    releaseMouse();
    invalidate();
    // Letting go outside cancels the click, after the capture and the pressed look are cleared.
    if (!hitTest(point))
        return 1;
    if (button == 1) {
        checked_ = !checked_;
        changeCallback_.fire(CheckBoxChangeEvent(this, checked_));
        tellGroup();
    } else {
        rightCallback_.fire(CheckBoxChangeEvent(this, checked_));
    }
    return 1;
}

bool WCheck::hitTest(const Point& point) const
{
    // The right and bottom edges are outside: a width of 20 takes x 0 to 19.
    return point.x >= 0 && point.y >= 0 && point.x < width() && point.y < height();
}

void WCheck::draw(DrawContext&)
{
}

bool WCheck::isTransparent() const
{
    return true;
}

} // namespace kyv
