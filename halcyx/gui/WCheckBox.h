#pragma once
// A two-state check box: a sunken box with a tick and a centred caption. A
// left click that ends inside it flips the state and reports it with a
// CheckBoxChangeEvent; inside a WGroupBox the click also makes it the
// group's one selected box.
#include <cstdint>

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
