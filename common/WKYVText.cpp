#include "common/WKYVText.h"

#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVText::WKYVText(WWindow* parent, const Rect& rect, const WideString& text, int32_t alignment)
    : WText(parent, rect, text, alignment)
{
    if (Style* s = style()) {
        setColor(s->consoleGreenColor());
        setFont(s->consoleFont());
    }
}

WKYVText::~WKYVText() = default;

} // namespace kyv
