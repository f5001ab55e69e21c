#pragma once
// The HUD bar's sentry and overwatch boxes: an image check box coloured in
// its window colour, with a second callback that a right-button release
// fires without changing the state.
#include "halcyx/gui/WImageCheckBox.h"

namespace kyv {

class WSpecialCheckBox : public halcyx::WImageCheckBox {
public:
    // An image check box (unchecked) at the position; the owner sets alwaysTint and the right callback.
    WSpecialCheckBox(halcyx::WWindow* parent, const halcyx::Point& position, const halcyx::EventCallback& leftCallback,
                     const halcyx::WideString& upImageName, const halcyx::WideString& downImageName);
    ~WSpecialCheckBox() override;

    // The down picture when the state differs from the pressed state, else the up one; colourised.
    void draw(halcyx::DrawContext& context) override;
    // Right: the right callback with the unchanged state, handled; other buttons as a check box.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // Whether the up picture is colourised too.
    bool alwaysTint() const { return alwaysTint_; }
    void setAlwaysTint(bool on) { alwaysTint_ = on; }
    // Fired with a CheckBoxChangeEvent on a right-button release.
    void setRightCallback(const halcyx::EventCallback& callback) { rightCallback_ = callback; }

private:
    bool alwaysTint_ = false;
    halcyx::EventCallback rightCallback_;
};

} // namespace kyv
