/*
 * Applies the style's colour and lite font once, while constructing; a missing style leaves the
 * WKYVText settings untouched.
 */
#include "common/WKYVLiteText.h"

#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVLiteText::WKYVLiteText(WWindow* parent, const Rect& rect, const WideString& text, int32_t alignment)
    : WKYVText(parent, rect, text, alignment)
{
    if (Style* s = style()) {
        setColor(s->kyvTextColor());
        setFont(s->liteFont());
    }
}

WKYVLiteText::~WKYVLiteText() = default;

} // namespace kyv
