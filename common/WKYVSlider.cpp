/*
 * Draws a groove of fixed length with a knob over it, and leaves the handling of the value to the
 * base slider.
 */
#include "common/WKYVSlider.h"

#include "halcyx/math/Conversion.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVSlider::WKYVSlider(WWindow* parent, Point position, float fraction, EventCallback callback)
    : WHorizontalSlider(parent, position, kLength, 0, callback)
{
    knobImage_ = imageProxyCache.getProxy(WideString("gui/misc/slider"), 0);
    // The value is kept in track pixels, so draw can use it directly as the knob's left edge.
    setValue(fractionOfLength(fraction, kLength));
    setPressSound(WideString("sound/game/BUTN_Slider.wav"));
}

WKYVSlider::~WKYVSlider() = default;

void WKYVSlider::draw(DrawContext& context)
{
    Style* s = style();
    if (s)
        s->drawSunkenPanel(context, Rect{2, 3, length_ + 2, 6}, false);
    // Drawn after the groove so that the knob covers it.
    if (knobImage_)
        context.drawImage(*knobImage_, Point{value_, 0});
    else if (s)
        s->drawRaisedPanel(context, Rect{value_, 0, value_ + 4, 10}, false);
}

} // namespace kyv
