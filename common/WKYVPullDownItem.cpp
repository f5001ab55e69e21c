/*
 * Replaces the engine item's painting with a bare caption; without a style nothing is drawn.
 */
#include "common/WKYVPullDownItem.h"

#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVPullDownItem::WKYVPullDownItem(const Point& size, Image* icon, const WideString& caption,
                                   const EventCallback& selectCallback, const EventCallback& activateCallback,
                                   bool indented)
    : WPullDownItem(size, icon, caption, selectCallback, activateCallback, indented)
{
}

WKYVPullDownItem::~WKYVPullDownItem() = default;

void WKYVPullDownItem::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    // Chosen afresh on each draw, so no highlight state is kept here.
    const ColorVector& colour = isMouseInside() ? s->consoleSelectColor() : s->consoleGreenColor();
    // A row 16 pixels high gives the caption y = 1 to 15.
    s->drawText(context, s->normalFont(), colour, Rect{8, 1, width(), height() - 1}, text(), Style::AlignLeft, false);
}

} // namespace kyv
