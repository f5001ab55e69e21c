#pragma once
// A button of the turn bar: an image button that draws a second text as its
// label in place of its caption.
#include "halcyx/gui/WImageButton.h"

namespace kyv {

class WEndButton : public halcyx::WImageButton {
public:
    // At the position, sized to its down picture, without a border.
    WEndButton(halcyx::WWindow* parent, const halcyx::Point& position, const halcyx::EventCallback& pressCallback,
               const halcyx::WideString& upImageName, const halcyx::WideString& downImageName);
    ~WEndButton() override;

    // The pictures without the caption, then the second text (shifted while pressed).
    void draw(halcyx::DrawContext& context) override;
    // True: the bar's background shows through.
    bool isTransparent() const override { return true; }

    void setSecondText(const halcyx::WideString& text) { secondText_ = text; }
    const halcyx::WideString& secondText() const { return secondText_; }

private:
    halcyx::WideString secondText_;
};

} // namespace kyv
