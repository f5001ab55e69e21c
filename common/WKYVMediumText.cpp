/*
 * Reads its colour and medium font from the style during construction only; when there is no
 * style, the base label's settings remain.
 */
#include "common/WKYVMediumText.h"

#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVMediumText::WKYVMediumText(WWindow* parent, const Rect& rect, const WideString& text, int32_t alignment)
    : WKYVText(parent, rect, text, alignment)
{
    if (Style* s = style()) {
        setColor(s->kyvTextColor());
        setFont(s->mediumFont());
    }
}

WKYVMediumText::~WKYVMediumText() = default;

} // namespace kyv
