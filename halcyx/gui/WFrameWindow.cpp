/*
 * Paints the panel by filling its whole rectangle with the style's face colour; without a style it
 * draws nothing.
 */
#include "halcyx/gui/WFrameWindow.h"

#include "halcyx/style/Style.h"

namespace halcyx {

WFrameWindow::WFrameWindow(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
}

WFrameWindow::~WFrameWindow() = default;

void WFrameWindow::draw(DrawContext& context)
{
    if (Style* s = style())
        s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
}

} // namespace halcyx
