/*
 * Moves the click from press to release and ties the highlight to the pointer entering and
 * leaving.
 */
#include "common/WKYVHiliteText.h"

namespace kyv {

using namespace halcyx;

WKYVHiliteText::WKYVHiliteText(WWindow* parent, const Rect& rect, const EventCallback& clickCallback,
                               const WideString& text, int32_t alignment)
    : WKYVSelectText(parent, rect, clickCallback, text, alignment)
{
}

WKYVHiliteText::~WKYVHiliteText() = default;

uint8_t WKYVHiliteText::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    // The base handler is not called, so the click is left to onMouseRelease.
    return 1;
}

uint8_t WKYVHiliteText::onMouseRelease(const Point&, uint8_t, KeyModifiers)
{
    // Fires for whichever button was released.
    fireClick();
    return 1;
}

void WKYVHiliteText::onMouseEnter(const Point&)
{
    setHighlighted(true);
}

void WKYVHiliteText::onMouseLeave()
{
    setHighlighted(false);
}

} // namespace kyv
