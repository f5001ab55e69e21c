/*
 * Styles the heading when a style exists and makes its whole rectangle answer the mouse for the
 * tool tip.
 */
#include "game/gui/WOptionTitle.h"

#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WOptionTitle::WOptionTitle(WWindow* parent, const Rect& rect, const WideString& text, const WideString& help)
    : WKYVText(parent, rect, text, Style::AlignLeft)
{
    if (Style* s = style()) {
        setColor(s->buttonYellowColor());
        setFont(s->largeFont());
    }
    setToolTip(help);
}

WOptionTitle::~WOptionTitle() = default;

bool WOptionTitle::hitTest(const Point& point) const
{
    // The right and bottom edges are outside, as the label's coordinates start at 0.
    return isVisible() && point.x >= 0 && point.x < width() && point.y >= 0 && point.y < height();
}

} // namespace kyv
