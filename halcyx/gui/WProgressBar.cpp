#include "halcyx/gui/WProgressBar.h"

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WProgressBar::WProgressBar(WWindow* parent, const Rect& rect) : WWindow(parent, rect) {}

WProgressBar::~WProgressBar() = default;

void WProgressBar::setFraction(float fraction)
{
    // Not-a-number counts as empty.
    if (!(fraction >= 0.0f))
        fraction = 0.0f;
    if (fraction > 1.0f)
        fraction = 1.0f;
    const int32_t filled = static_cast<int32_t>(static_cast<float>(width() - 4) * fraction);
    if (filled == filledWidth_)
        return;
    filledWidth_ = filled;
    invalidate();
}

void WProgressBar::draw(DrawContext& context)
{
    if (!style())
        return;
    style()->drawSunkenPanel(context, Rect{0, 0, width(), height()}, true);
    style()->drawRaisedPanel(context, Rect{2, 2, 2 + filledWidth_, height() - 2}, true);
}

} // namespace halcyx
