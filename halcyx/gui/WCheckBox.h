#pragma once
// A two-state check box: a sunken box with a tick and a centred caption. A
// left click that ends inside it flips the state and reports it with a
// CheckBoxChangeEvent; inside a WGroupBox the click also makes it the
// group's one selected box.
#include <cstdint>
#include <span>

#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WText;

class WCheckBox : public WWindow {
public:
    // A box with the caption in the given state.
    WCheckBox(WWindow* parent, const Rect& rect, const EventCallback& changeCallback, const WideString& caption,
              bool checked);
    ~WCheckBox() override;

    // The sunken box, the tick when checked, the caption.
    void draw(DrawContext& context) override;
    // Passes the caption to the label; the box's own text stays empty.
    void setText(const WideString& text) override;
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;

    // Sets the state; with notify, reports it and tells a parent group.
    void setChecked(bool checked, bool notify);
    bool isChecked() const { return checked_; }
    // Whether the left button is held inside the box.
    bool isPressed() const { return pressed_; }
    // The caption label, a child over the whole box.
    WText* captionLabel() const { return captionLabel_; }
    // The first column right of the tick (its lines reach column 15).
    static constexpr int32_t CaptionLeft = 16;
    // Puts the caption label right of the tick over the rest of the box, so that a caption centred in it never
    // runs over the tick; again after the box is resized.
    void placeCaptionBesideTick();
    // Lays the boxes side by side over the columns [left, right) of their parent and the rows [top, bottom):
    // each as wide as its caption beside the tick needs, with an even share of what the row has left, the
    // captions beside the ticks.
    static void layOutRow(std::span<WCheckBox* const> boxes, int32_t left, int32_t right, int32_t top, int32_t bottom);
    // The sounds played when a left press lands on an unchecked (checked) box.
    void setCheckSound(const WideString& sound) { checkSound_ = sound; }
    void setUncheckSound(const WideString& sound) { uncheckSound_ = sound; }

protected:
    // Tells a parent group box that this box is now its selection.
    void tellGroup();

    WideString checkSound_;
    WideString uncheckSound_;
    WText* captionLabel_ = nullptr;
    bool pressed_ = false;
    EventCallback changeCallback_;
    bool checked_ = false;
};

} // namespace halcyx
