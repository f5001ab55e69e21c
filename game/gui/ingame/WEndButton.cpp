/*
 * Paints a picture button in two passes: the base class with its caption blanked, then the second
 * text through the style.
 */
#include "game/gui/ingame/WEndButton.h"

#include "halcyx/math/Rect.h"
#include "halcyx/style/Style.h"

namespace kyv {

WEndButton::WEndButton(halcyx::WWindow* parent, const halcyx::Point& position,
                       const halcyx::EventCallback& pressCallback, const halcyx::WideString& upImageName,
                       const halcyx::WideString& downImageName)
    : WImageButton(parent, position, pressCallback, upImageName, downImageName, true)
{
}

WEndButton::~WEndButton() = default;

void WEndButton::draw(halcyx::DrawContext& context)
{
    // The caption is put aside while the pictures are drawn (no change is reported).
    halcyx::WideString caption;
    // text_ must be swapped back before the early returns below, or the button would lose its
    // caption.
    caption.swap(text_);
    WImageButton::draw(context);
    caption.swap(text_);
    if (caption.isEmpty() && secondText_.isEmpty())
        return;
    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    // Pressing moves the text 3 pixels left: at width 40 it spans 2 to 42, pressed -1 to 39.
    const int32_t m = isPressed() ? -1 : 2;
    s->drawText(context, captionFont(), captionColor(), halcyx::Rect{m, 6, width() + m, height() / 2 + 6}, secondText_,
                alignment(), false);
}

} // namespace kyv
