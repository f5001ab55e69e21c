/*
 * Paints the bar as three solid rectangles laid over each other, so their order matters.
 */
#include "common/WKYVProgressBar.h"

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVProgressBar::WKYVProgressBar(WWindow* parent, const Rect& rect) : WProgressBar(parent, rect)
{
}

WKYVProgressBar::~WKYVProgressBar() = default;

void WKYVProgressBar::draw(DrawContext& context)
{
    if (!style())
        return;
    const ColorVector& green = style()->consoleGreenColor();
    const int32_t w = width();
    const int32_t h = height();
    const int32_t filled = filledWidth();
    context.rect(Rect{0, 0, w, h}, (green * 0.75f).toColor32(), true);
    // Covers all but a 2-pixel rim of the green, which is what makes the frame.
    context.rect(Rect{2, 2, w - 2, h - 2}, Color32::black, true);
    // Starts at the trough's left edge: 48 filled pixels run from x = 2 to 50.
    context.rect(Rect{2, 2, 2 + filled, h - 2}, (green * 0.5f).toColor32(), true);
}

} // namespace kyv
