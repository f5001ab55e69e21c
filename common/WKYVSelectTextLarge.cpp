/*
 * Builds an ordinary select label, then replaces the main colour and the font that the base
 * constructors chose.
 */
#include "common/WKYVSelectTextLarge.h"

#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVSelectTextLarge::WKYVSelectTextLarge(WWindow* parent, const Rect& rect, const EventCallback& clickCallback,
                                         const WideString& text, int32_t alignment)
    : WKYVSelectText(parent, rect, clickCallback, text, alignment)
{
    if (Style* s = style()) {
        setColor(s->kyvTextColor());
        // Also refits the window, since WKYVText::setFont grows it around a lower rectangle.
        setFont(s->largeFont());
    }
}

WKYVSelectTextLarge::~WKYVSelectTextLarge() = default;

} // namespace kyv
