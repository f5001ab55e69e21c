/*
 * Draws a menu divider as a darker line with a lighter one directly below it, and passes no
 * callbacks to its base.
 */
#include "halcyx/gui/WPullDownSeperator.h"

#include "halcyx/math/Color32.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

WPullDownSeperator::WPullDownSeperator(const Point& size) : WListItem(size, EventCallback(), EventCallback())
{
}

WPullDownSeperator::~WPullDownSeperator() = default;

void WPullDownSeperator::draw(DrawContext& context)
{
    const int32_t w = width();
    // A height of 8 gives y = 3, so the lines lie on rows 3 and 4.
    const int32_t y = height() / 2 - 1;
    context.line(Point{5, y}, Point{w - 5, y}, Color32::rgb(100, 100, 100, 80));
    context.line(Point{5, y + 1}, Point{w - 5, y + 1}, Color32::rgb(200, 200, 200, 80));
}

bool WPullDownSeperator::isTransparent() const
{
    return true;
}

} // namespace halcyx
