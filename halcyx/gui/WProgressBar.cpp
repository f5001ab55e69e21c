/*
 * Keeps a progress fraction as a fill width in whole pixels and draws it as a raised panel inside
 * a sunken one.
 */
#include "halcyx/gui/WProgressBar.h"

#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WProgressBar::WProgressBar(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
}

WProgressBar::~WProgressBar() = default;

void WProgressBar::setFraction(float fraction)
{
    // Not-a-number counts as empty.
    fraction = clampFraction(fraction);
    // The 4 pixels are the 2-pixel margins on both sides: a width of 104 at 0.5 fills 50.
    const int32_t filled = toIntChecked(static_cast<float>(width() - 4) * fraction);
    // Comparing pixels rather than fractions skips repaints for steps too small to see.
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
