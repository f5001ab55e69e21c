/*
 * Draws a push button whose face carries a colour swatch with the caption over it. The style
 * paints the face and the caption, while the swatch is filled here from the stored colour;
 * setColor changes that colour and asks for a repaint.
 */
#include "halcyx/gui/WColoredButton.h"

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WColoredButton::WColoredButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback,
                               const ColorVector& color, const WideString& caption)
    : WButton(parent, rect, pressCallback, caption), swatchColor_(color)
{
}

WColoredButton::~WColoredButton() = default;

void WColoredButton::setColor(const ColorVector& color)
{
    if (color == swatchColor_)
        return;
    swatchColor_ = color;
    invalidate();
}

void WColoredButton::draw(DrawContext& context)
{
    const int32_t w = width();
    const int32_t h = height();
    const bool down = isPressed();
    Style* s = style();
    if (s) {
        if (down)
            s->drawPressedButton(context, Rect{0, 0, w, h}, true);
        else
            s->drawRaisedButton(context, Rect{0, 0, w, h}, true);
    }
    // Pressed, the swatch moves one pixel right and down: a 60 x 20 button goes from (4, 4)-(56,
    // 16) to (5, 5)-(57, 17).
    const Rect swatch = down ? Rect{5, 5, w - 3, h - 3} : Rect{4, 4, w - 4, h - 4};
    context.rect(swatch, swatchColor_.toColor32(), true);
    if (s) {
        const Rect captionRect = down ? Rect{7, 1, w - 5, h + 1} : Rect{6, 0, w - 6, h};
        s->drawText(context, s->normalFont(), s->buttonTextColor(), captionRect, text(), Style::AlignCenter, false);
    }
}

} // namespace halcyx
