#pragma once
// The game's horizontal slider: a 105-pixel track with a knob picture.
#include <cstdint>

#include "halcyx/gui/WHorizontalSlider.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class WKYVSlider : public halcyx::WHorizontalSlider {
public:
    // The track length in pixels.
    static constexpr int32_t kLength = 105;

    // A slider at the position whose knob starts at the fraction (0 to 1) of the track.
    WKYVSlider(halcyx::WWindow* parent, halcyx::Point position, float fraction, halcyx::EventCallback callback);
    ~WKYVSlider() override;

    // The sunken groove and the knob picture (the engine knob without one).
    void draw(halcyx::DrawContext& context) override;

    halcyx::Image* knobImage() const { return knobImage_.get(); }

private:
    halcyx::RefPtr<halcyx::Image> knobImage_;
};

} // namespace kyv
