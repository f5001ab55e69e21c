#pragma once
// The rotary knob of the option pages: a title, up to four labelled choices
// around a knob and the knob's picture turned to the current choice. A press
// on the knob steps it back and forth through the choices; a press on a
// label picks that choice. Hovering a label shows that choice's help text.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/event/EventCallback.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WRadioButton : public halcyx::WWindow {
public:
    // The knob's size; it lies 50 pixels right of the position it is given.
    static constexpr int32_t Width = 245;
    static constexpr int32_t Height = 105;
    static constexpr int32_t OffsetX = 50;
    // At most this many choices (labels, label rectangles and knob pictures).
    static constexpr int32_t MaxChoices = 4;
    // The sound of a turn in either direction.
    static constexpr const char* TurnSound = "sound/game/Butn_OptionKnob.wav";

    // A knob at (x + 50, y) of the parent; the title is shown upper-cased, the help text is the
    // window's; the value is kept as given, even outside the choices.
    WRadioButton(halcyx::WWindow* parent, halcyx::Point position, const halcyx::WideString& title,
                 const halcyx::WideString& help, int32_t value, std::vector<halcyx::WideString> labels,
                 std::vector<halcyx::WideString> helpTexts, const halcyx::EventCallback& callback);
    ~WRadioButton() override;

    // Title, the labels and the knob picture of the current value (none outside the pictures).
    void draw(halcyx::DrawContext& context) override;
    // True: the page's picture shows around the knob.
    bool isTransparent() const override;
    // The help text of the label under the pointer, else the general one; nothing over the bottom 20 pixels.
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    // Any button: a step on the knob, a label picks its choice; a change sounds and fires the callback.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // Shows a value set from elsewhere: no sound, no callback.
    void setValue(int32_t value);

    int32_t value() const { return value_; }
    int32_t direction() const { return direction_; }
    int32_t choiceCount() const { return static_cast<int32_t>(labels_.size()); }
    const halcyx::WideString& title() const { return title_; }

    // The label rectangle of a choice, in the knob's coordinates.
    static halcyx::Rect labelRect(int32_t choice);
    // Whether a point lies on the knob itself.
    bool onKnob(const halcyx::Point& point) const;

private:
    int32_t value_ = 0;
    std::vector<halcyx::WideString> labels_;
    std::vector<halcyx::WideString> helpTexts_;
    int32_t direction_ = 1;
    halcyx::EventCallback callback_;
    halcyx::WideString title_;
    halcyx::WideString help_;
    std::array<halcyx::RefPtr<halcyx::Image>, MaxChoices> knobImages_;
    halcyx::WideString turnDownSound_;
    halcyx::WideString turnUpSound_;
};

} // namespace kyv
