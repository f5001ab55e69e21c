/*
 * Shows a current and a maximum value as a row of two cached pictures; setValues stores them and
 * asks for a repaint, and draw reads them then.
 */
#include "game/gui/ingame/WActionPoints.h"

#include <algorithm>

#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

WActionPoints::WActionPoints(halcyx::WWindow* parent, const halcyx::Point& position)
    : WWindow(parent, halcyx::Rect{position.x, position.y, position.x + 270, position.y + 13})
{
    frontImage_ = halcyx::imageProxyCache.getProxy(halcyx::WideString(kFrontImage), 0);
    backImage_ = halcyx::imageProxyCache.getProxy(halcyx::WideString(kBackImage), 0);
}

WActionPoints::~WActionPoints() = default;

void WActionPoints::setValues(int32_t current, int32_t maximum)
{
    if (current == current_ && maximum == maximum_)
        return;
    current_ = current;
    maximum_ = maximum;
    invalidate();
}

void WActionPoints::draw(halcyx::DrawContext& context)
{
    if (!frontImage_ || !backImage_)
        return;
    const int32_t n = std::min(maximum_, kMaxDots);
    // The tint belongs to the picture's palette, not to the draw call, so it must be set before
    // the loop.
    if (halcyx::Palette* p = frontImage_->palette())
        p->setModulation(halcyx::ColorVector::green * 1.5f);
    // With 3 of 5 points, front dots go to x 1, 10 and 19, back dots to 28 and 37.
    for (int32_t i = 0; i < n; ++i)
        context.drawImage(i < current_ ? *frontImage_ : *backImage_, halcyx::Point{1 + kDotStep * i, 1});
}

} // namespace kyv
