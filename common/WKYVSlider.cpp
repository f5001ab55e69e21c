#include "common/WKYVSlider.h"

#include "halcyx/math/Conversion.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {
// The start value: length x fraction, cut toward zero, within 0..length.
int32_t startValue(float fraction)
{
    return toIntChecked(static_cast<float>(WKYVSlider::kLength) * fraction, 0, WKYVSlider::kLength, 0);
}
} // namespace

WKYVSlider::WKYVSlider(WWindow* parent, Point position, float fraction, EventCallback callback)
    : WHorizontalSlider(parent, position, kLength, 0, callback)
{
    knobImage_ = imageProxyCache.getProxy(WideString("gui/misc/slider"), 0);
    setValue(startValue(fraction));
    setPressSound(WideString("sound/game/BUTN_Slider.wav"));
}

WKYVSlider::~WKYVSlider() = default;

void WKYVSlider::draw(DrawContext& context)
{
    Style* s = style();
    if (s)
        s->drawSunkenPanel(context, Rect{2, 3, length_ + 2, 6}, false);
    if (knobImage_)
        context.drawImage(*knobImage_, Point{value_, 0});
    else if (s)
        s->drawRaisedPanel(context, Rect{value_, 0, value_ + 4, 10}, false);
}

} // namespace kyv
