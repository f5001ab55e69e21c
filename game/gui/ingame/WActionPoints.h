#pragma once
// The HUD bar's row of action-point dots: one dot per point of the maximum
// (at most 20), lit for the points still available.
#include <cstdint>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WActionPoints : public halcyx::WWindow {
public:
    // The dot pictures, the dots shown at most and their spacing.
    static constexpr const char* kFrontImage = "gui/misc/ap_dot_front";
    static constexpr const char* kBackImage = "gui/misc/ap_dot_back";
    static constexpr int32_t kMaxDots = 20;
    static constexpr int32_t kDotStep = 9;

    // A 270 x 13 row at the position, both values 0.
    WActionPoints(halcyx::WWindow* parent, const halcyx::Point& position);
    ~WActionPoints() override;

    // Stores the values and repaints, only when one changed.
    void setValues(int32_t current, int32_t maximum);
    // min (maximum, 20) dots from (1, 1), 9 pixels apart: front for i < current, else back.
    void draw(halcyx::DrawContext& context) override;
    // True: the bar shows between the dots.
    bool isTransparent() const override { return true; }

    int32_t current() const { return current_; }
    int32_t maximum() const { return maximum_; }
    halcyx::Image* frontImage() const { return frontImage_.get(); }
    halcyx::Image* backImage() const { return backImage_.get(); }

private:
    halcyx::RefPtr<halcyx::Image> frontImage_;
    halcyx::RefPtr<halcyx::Image> backImage_;
    int32_t current_ = 0;
    int32_t maximum_ = 0;
};

} // namespace kyv
