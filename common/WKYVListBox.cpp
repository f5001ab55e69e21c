/*
 * Suppresses the engine list's own painting and declares it see-through; everything else stays
 * with WListBox.
 */
#include "common/WKYVListBox.h"

namespace kyv {

using namespace halcyx;

WKYVListBox::WKYVListBox(WWindow* parent, const Rect& rect) : WListBox(parent, rect)
{
}

WKYVListBox::~WKYVListBox() = default;

void WKYVListBox::draw(DrawContext&)
{
}

bool WKYVListBox::isTransparent() const
{
    return true;
}

} // namespace kyv
