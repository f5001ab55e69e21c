#pragma once
// A check box that draws nothing (its owner draws its art) and answers both
// buttons: a left click toggles it as any check box, a right click reports
// the unchanged state through a callback of its own.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WCheckBox.h"

namespace kyv {

class WCheck : public halcyx::WCheckBox {
public:
    // A box without caption in the state, with its change and right-click callbacks.
    WCheck(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& changeCallback,
           const halcyx::EventCallback& rightCallback, bool checked);
    ~WCheck() override;

    // Buttons 1 and 2: the press sound, the capture, the pressed look.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // The pressed button inside the box: left toggles, any other reports through the right callback.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // The whole rectangle.
    bool hitTest(const halcyx::Point& point) const override;
    // Nothing: the owner draws the box.
    void draw(halcyx::DrawContext& context) override;
    // True.
    bool isTransparent() const override;

    // The button of the last press.
    int32_t pressedButton() const { return pressedButton_; }

private:
    halcyx::EventCallback rightCallback_;
    int32_t pressedButton_ = 0;
};

} // namespace kyv
