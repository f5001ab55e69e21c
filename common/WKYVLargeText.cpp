/*
 * Takes colour and font from the style once, at construction; with no style, whatever WKYVText set
 * up stays in place.
 */
#include "common/WKYVLargeText.h"

#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVLargeText::WKYVLargeText(WWindow* parent, const Rect& rect, const WideString& text, int32_t alignment)
    : WKYVText(parent, rect, text, alignment)
{
    if (Style* s = style()) {
        setColor(s->kyvTextColor());
        setFont(s->largeFont());
    }
}

WKYVLargeText::~WKYVLargeText() = default;

} // namespace kyv
