/*
 * Leaves the integer handling to WIntBox and borrows only the painting from WKYVEditBox.
 */
#include "common/WKYVIntBox.h"

#include "common/WKYVEditBox.h"

namespace kyv {

using namespace halcyx;

WKYVIntBox::WKYVIntBox(WWindow* parent, const Rect& rect, int32_t value, const EventCallback& changeCallback)
    : WIntBox(parent, rect, value, changeCallback)
{
}

WKYVIntBox::~WKYVIntBox() = default;

void WKYVIntBox::draw(DrawContext& context)
{
    // The true asks for the half-opaque black backing.
    WKYVEditBox::drawThemed(*this, context, true);
}

bool WKYVIntBox::isTransparent() const
{
    return true;
}

} // namespace kyv
