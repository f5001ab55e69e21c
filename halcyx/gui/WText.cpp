/*
 * Paints the window's text through the style and keeps out of the way of the mouse. The
 * constructors take font and colour from the style when there is one; later text or alignment
 * changes ask for a repaint.
 */
#include "halcyx/gui/WText.h"

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WText::WText(WWindow* parent, const Rect& rect, const WideString& text, int32_t alignment)
    : WWindow(parent, rect), alignment_(alignment)
{
    // Stored directly, so onTextChanged() is not run during construction.
    text_ = text;
    if (style()) {
        labelFont_ = style()->consoleFont();
        color_ = style()->windowTextColor();
    }
    setMouseTransparent(true);
}

WText::WText(WWindow* parent, const Rect& rect, const WideString& text, Font* font, int32_t alignment)
    : WText(parent, rect, text, alignment)
{
    // Replaces the console font chosen by the delegated constructor, even when the given font is
    // null.
    labelFont_ = font;
}

WText::~WText() = default;

void WText::draw(DrawContext& context)
{
    if (style())
        style()->drawText(context, labelFont_, color(), Rect{0, 0, width(), height()}, text(), alignment_, false);
}

bool WText::isTransparent() const
{
    return true;
}

bool WText::hitTest(const Point&) const
{
    return false;
}

void WText::setFont(Font* font)
{
    labelFont_ = font;
}

void WText::onTextChanged()
{
    invalidate();
}

void WText::setAlignment(int32_t alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    invalidate();
}

} // namespace halcyx
