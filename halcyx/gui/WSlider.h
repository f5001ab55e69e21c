#pragma once
// A fixed-length track with a 4-pixel knob whose value is a pixel offset
// 0..length. A left press puts the knob's edge 2 pixels before the pointer
// and drags it; every press and move reports a SliderChangedEvent.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WSlider : public WWindow {
public:
    // A slider at the position, 16 wide across and length + 4 along the track.
    WSlider(WWindow* parent, const Point& position, int32_t length, int32_t value, const EventCallback& changeCallback,
            bool vertical);
    ~WSlider() override;

    // The sunken track and the raised knob.
    void draw(DrawContext& context) override;
    // True: the track shows what lies below it.
    bool isTransparent() const override;
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;

    // Sets the value limited to 0..length (no event).
    void setValue(int32_t value);
    int32_t value() const { return value_; }
    int32_t length() const { return length_; }
    bool isVertical() const { return vertical_; }
    // The sound files played on press and on release (empty: none).
    void setPressSound(const WideString& sound) { pressSound_ = sound; }
    void setReleaseSound(const WideString& sound) { releaseSound_ = sound; }

protected:
    // Takes the value from a pointer position along the track and reports it.
    void track(const Point& point);

    int32_t value_ = 0;
    EventCallback changeCallback_;
    bool vertical_ = false;
    int32_t length_ = 0;
    WideString pressSound_;
    WideString releaseSound_;
};

} // namespace halcyx
