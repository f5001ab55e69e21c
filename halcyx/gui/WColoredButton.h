#pragma once
// A push button showing a colour swatch under its caption.
#include "halcyx/gui/WButton.h"
#include "halcyx/math/ColorVector.h"

namespace halcyx {

class WColoredButton : public WButton {
public:
    // A button with the swatch colour and the caption.
    WColoredButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, const ColorVector& color,
                   const WideString& caption);
    ~WColoredButton() override;

    // The button face, the swatch and the caption, shifted while pressed.
    void draw(DrawContext& context) override;
    // Stores the swatch colour; repaints only when it differs.
    void setColor(const ColorVector& color) override;

    // The swatch colour.
    const ColorVector& color() const { return swatchColor_; }

protected:
    ColorVector swatchColor_;
};

} // namespace halcyx
