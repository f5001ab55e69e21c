/*
 * Paints a panel in its plain colour or covers it with copies of an image, starting the tiles from
 * the screen's origin or, with local tiling, from the window's own corner.
 */
#include "halcyx/gui/WBackground.h"

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WBackground::WBackground(WWindow* parent, const Rect& rect, Image* image) : WWindow(parent, rect), image_(image)
{
    setMouseTransparent(true);
    if (style())
        color_ = style()->panelFaceColor();
}

WBackground::WBackground(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    if (style())
        color_ = style()->panelFaceColor();
}

WBackground::~WBackground() = default;

void WBackground::draw(DrawContext& context)
{
    if (!image_) {
        context.rect(Rect{0, 0, width(), height()}, color().toColor32(), true);
        return;
    }
    const int32_t iw = image_->width(), ih = image_->height();
    // The sizes are divisors and loop steps below, so zero must not get past here.
    if (iw <= 0 || ih <= 0)
        return; // an empty image has no tiles
    // The screen's origin in window coordinates, unless tiling locally.
    const Point start = localTiling_ ? Point{0, 0} : Point{-context.origin().x, -context.origin().y};
    int32_t x0 = start.x, y0 = start.y;
    // Skips whole tiles left of the window, rounding up, which keeps the pattern's phase. With x0
    // = -250 and iw = 64, three tiles (192) are skipped and x0 becomes -58.
    if (x0 + iw < 0)
        x0 += (-(x0 + iw) + iw - 1) / iw * iw;
    if (y0 + ih < 0)
        y0 += (-(y0 + ih) + ih - 1) / ih * ih;
    for (int32_t y = y0; y <= height(); y += ih)
        for (int32_t x = x0; x <= width(); x += iw)
            context.drawImage(*image_, Point{x, y});
}

} // namespace halcyx
