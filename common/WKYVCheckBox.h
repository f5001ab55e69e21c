#pragma once
// The game's check box: the "check_up" / "check_dn" pictures with a lite
// caption label to their right; the caption takes clicks as the box does.
#include <cstdint>

#include "halcyx/gui/WImageCheckBox.h"

namespace kyv {

class WKYVCheckBox : public halcyx::WImageCheckBox {
public:
    // A check box at the position, sized to its picture and caption.
    WKYVCheckBox(halcyx::WWindow* parent, halcyx::Point position, halcyx::EventCallback callback,
                 const halcyx::WideString& caption, bool checked);
    ~WKYVCheckBox() override;

    // True: the picture's clear parts show what lies below.
    bool isTransparent() const override;
    // Anywhere inside the visible box, caption included.
    bool hitTest(const halcyx::Point& point) const override;
    // Sets the caption and fits the box and the label to it.
    void setText(const halcyx::WideString& text) override;

private:
    // The caption's width in the style's lite font (0 without one).
    int32_t captionWidth(const halcyx::WideString& text) const;
    // The width of the checked picture (0 without one).
    int32_t boxWidth() const;
};

} // namespace kyv
