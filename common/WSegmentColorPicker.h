#pragma once
// The editor of one sprite-part tint: a colour swatch button, sliders for the
// colourise amount ("A") and the desaturation ("S"), and for skin, hair and
// team a row of preset colour chips. Every change made through it is
// reported with a WindowEvent naming the picker.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
class WColorPickButton;
class WHorizontalSlider;
class WListBox;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WSegmentColorPicker : public halcyx::WWindow {
public:
    // Kinds of segment: 0 and 1 without presets, 2 skin, 3 hair, 4 team colours.
    enum SegmentKind : int32_t { kPlain = 0, kBase = 1, kSkin = 2, kHair = 3, kTeam = 4 };
    // Length of both sliders: amounts are kept in steps of 1/70.
    static constexpr int32_t kSliderLength = 70;

    // A picker at the position (100 x 70, or 100 x 50 for kind 0) showing the tint.
    WSegmentColorPicker(halcyx::WWindow* parent, const halcyx::Point& position, const halcyx::SpriteTint& tint,
                        const halcyx::EventCallback& changeCallback, int32_t segmentKind);
    // Disconnects the change callback.
    ~WSegmentColorPicker() override;

    // A sunken frame around the picker, not filled.
    void draw(halcyx::DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;

    // The tint shown: the swatch colour and both slider values over their length.
    halcyx::SpriteTint getColor() const;
    // Shows the tint (amounts cut to slider steps); reports nothing.
    void setColor(const halcyx::SpriteTint& tint);

    int32_t segmentKind() const { return segmentKind_; }
    halcyx::WColorPickButton* swatchButton() const { return swatchButton_; }
    halcyx::WHorizontalSlider* amountSlider() const { return amountSlider_; }
    halcyx::WHorizontalSlider* desaturationSlider() const { return desaturationSlider_; }
    halcyx::WListBox* presetList() const { return presetList_; }

private:
    // A child changed the tint: passed on as the picker's own change.
    void onChildChanged(const halcyx::Event& event);
    // A preset chip was chosen.
    void onPreset(const halcyx::WindowEvent& event);

    halcyx::EventCallback changeCallback_;
    int32_t segmentKind_ = kPlain;
    halcyx::WColorPickButton* swatchButton_ = nullptr;
    halcyx::WHorizontalSlider* amountSlider_ = nullptr;
    halcyx::WHorizontalSlider* desaturationSlider_ = nullptr;
    halcyx::WListBox* presetList_ = nullptr;
};

} // namespace kyv
