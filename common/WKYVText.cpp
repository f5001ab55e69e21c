#include "common/WKYVText.h"

#include <algorithm>

#include "halcyx/font/Font.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKYVText::WKYVText(WWindow* parent, const Rect& rect, const WideString& text, int32_t alignment)
    : WText(parent, rect, text, alignment), givenHeight_(rect.height())
{
    if (Style* s = style()) {
        setColor(s->consoleGreenColor());
        setFont(s->consoleFont());
    }
}

WKYVText::~WKYVText() = default;

void WKYVText::setFont(Font* font)
{
    WText::setFont(font);
    fitToFont();
}

void WKYVText::moveTo(const Point& point)
{
    WText::moveTo(Point{point.x, point.y - above_});
}

void WKYVText::setSize(const Point& size)
{
    givenHeight_ = size.y;
    WText::setSize(Point{size.x, height()});
    fitToFont();
}

void WKYVText::fitToFont()
{
    Font* font = labelFont_;
    if (font == nullptr && style() != nullptr)
        font = style()->normalFont();
    const int32_t fontHeight = font != nullptr ? font->getHeight() : 0;
    const int32_t givenTop = rect().top + above_;
    // The text is drawn centred in the window: the window's middle stays the given rectangle's middle (rounded
    // as the centring rounds), so the letters stand where the rectangle puts them.
    above_ = fontHeight > givenHeight_ ? (fontHeight - givenHeight_) / 2 : 0;
    const int32_t windowHeight = std::max(givenHeight_, fontHeight);
    if (rect().top != givenTop - above_)
        WText::moveTo(Point{rect().left, givenTop - above_});
    if (height() != windowHeight)
        WText::setSize(Point{width(), windowHeight});
}

} // namespace kyv
