#pragma once
// The volume needle of the sound page: a needle over a track of the page's
// picture, 0 at the left end and 100 at the right. A left press on the
// track (where the bright track picture is not clear) jumps the needle there
// and holds it until the button is released; each move fires the change.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WVolumeSlider : public halcyx::WWindow {
public:
    // The slider's size and its track: length, value at the right end, where the needle is drawn.
    static constexpr int32_t Width = 402;
    static constexpr int32_t Height = 32;
    static constexpr int32_t Range = 372;
    static constexpr int32_t Scale = 100;
    static constexpr int32_t NeedleX = 9;
    static constexpr int32_t NeedleY = 3;
    // The sound of a press on the track.
    static constexpr const char* PressSound = "sound/game/BUTN_Slider.wav";

    // A slider at the position of the parent showing the value.
    WVolumeSlider(halcyx::WWindow* parent, halcyx::Point position, int32_t value,
                  const halcyx::EventCallback& callback);
    ~WVolumeSlider() override;

    // The needle (the drag needle while held) at the position; the track is the page's.
    void draw(halcyx::DrawContext& context) override;
    // True.
    bool isTransparent() const override;
    // While held: the needle follows the pointer.
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    // Left button on the track: the needle jumps there and is held.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Left button: the needle is let go.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The value the needle stands for, 0 .. 100 (truncated).
    int32_t getValue() const;
    // Moves the needle to the value; fires nothing.
    void setValue(int32_t value);
    int32_t position() const { return position_; }

private:
    // Keeps the needle on the track.
    void clampPosition();
    // Fires the change and repaints.
    void moved();

    int32_t position_ = 0;
    halcyx::EventCallback callback_;
    halcyx::RefPtr<halcyx::Image> needle_;
    halcyx::RefPtr<halcyx::Image> dragNeedle_;
    halcyx::RefPtr<halcyx::Image> hitImage_;
};

} // namespace kyv
