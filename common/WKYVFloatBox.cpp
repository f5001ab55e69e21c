/*
 * Hands its painting to the drawing routine shared with WKYVEditBox, while value handling stays
 * with WFloatBox.
 */
#include "common/WKYVFloatBox.h"

#include "common/WKYVEditBox.h"

namespace kyv {

using namespace halcyx;

WKYVFloatBox::WKYVFloatBox(WWindow* parent, const Rect& rect, float value, const EventCallback& changeCallback)
    : WFloatBox(parent, rect, value, changeCallback)
{
}

WKYVFloatBox::~WKYVFloatBox() = default;

void WKYVFloatBox::draw(DrawContext& context)
{
    // The backing is painted before the routine looks for a style.
    WKYVEditBox::drawThemed(*this, context, true);
}

bool WKYVFloatBox::isTransparent() const
{
    return true;
}

} // namespace kyv
