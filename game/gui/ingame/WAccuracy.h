#pragma once
// The accuracy pop-up of the HUD bar: four choices (95%, 66%, 33%, 1%) in the
// colours of the percentage scale. Choosing one sends the accuracy order for
// the selected squad members; any press closes the pop-up.
#include <cstdint>
#include <functional>

#include "halcyx/gui/WPicture.h"

namespace halcyx {
class ButtonPressEvent;
class WButton;
} // namespace halcyx

namespace kyv {

class WGameWorld;

class WAccuracy : public halcyx::WPicture {
public:
    // What a choice orders: the world view's accuracy order with the percentage.
    using Order = std::function<void(int32_t percentage)>;
    // The choices, top to bottom.
    static constexpr int32_t kChoices[4] = {95, 66, 33, 1};

    // The pop-up at the position, sized to "gui/back/accuracy"; takes the mouse.
    WAccuracy(halcyx::WWindow* parent, WGameWorld* view, const halcyx::Point& position, Order order);
    ~WAccuracy() override;

    // A choice's press: the order with its value (when not negative), then close with Cancel.
    void onChoice(const halcyx::ButtonPressEvent& event);
    // A press no choice took closes the pop-up with Cancel; handled.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // The picture's transparency flag.
    bool isTransparent() const override;

    WGameWorld* view() const { return view_; }
    // The choice button of a row (0 = 95%).
    halcyx::WButton* choice(size_t row) const { return buttons_[row]; }

private:
    WGameWorld* view_;
    Order order_;
    halcyx::WButton* buttons_[4] = {};
};

} // namespace kyv
