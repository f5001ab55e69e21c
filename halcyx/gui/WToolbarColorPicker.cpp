/*
 * Wraps a colour button in a sunken panel and leaves the colour itself in that button, so
 * setColor() and getColor() pass straight through. When the button reports a change, the owner
 * gets an event that names this picker and calls getColor() for the value.
 */
#include "halcyx/gui/WToolbarColorPicker.h"

#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

WToolbarColorPicker::WToolbarColorPicker(WWindow* parent, const Point& position, const ColorVector& color,
                                         const EventCallback& changeCallback)
    : WWindow(parent, Rect{position.x, position.y, position.x + 100, position.y + 26}), changeCallback_(changeCallback)
{
    // The swatch is 70 x 14, which leaves 6 pixels above and below it and 24 at its right inside
    // the 100 x 26 frame.
    swatch_ = new WColorPickButton(this, Rect{6, 6, 76, 20}, ColorVector::white,
                                   EventCallback(this, &WToolbarColorPicker::swatchChanged), WideString());
    swatch_->setColor(color);
}

WToolbarColorPicker::~WToolbarColorPicker()
{
    changeCallback_ = EventCallback();
}

void WToolbarColorPicker::draw(DrawContext& context)
{
    if (Style* s = style())
        s->drawSunkenPanel(context, Rect{0, 0, width(), height()}, false);
}

bool WToolbarColorPicker::isTransparent() const
{
    return true;
}

void WToolbarColorPicker::setColor(const ColorVector& color)
{
    swatch_->setColor(color);
}

ColorVector WToolbarColorPicker::getColor() const
{
    return swatch_->color();
}

void WToolbarColorPicker::swatchChanged(const ColorChangedEvent&)
{
    changeCallback_.fire(WindowEvent(this));
}

} // namespace halcyx
