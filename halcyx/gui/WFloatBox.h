#pragma once
// An edit box for one floating-point number shown with five significant
// digits; a commit turns the text into the number and rewrites it.
#include "halcyx/gui/WEditBox.h"

namespace halcyx {

class WFloatBox : public WEditBox {
public:
    // A box of at most 80 characters showing the value.
    WFloatBox(WWindow* parent, const Rect& rect, float value, const EventCallback& changeCallback);
    ~WFloatBox() override;

    // Reads the text as a number (0 when none) and rewrites it.
    void parseText() override;
    // Keeps '-', '+', '.', 'e' and the digits.
    void filterChar(char16_t& character) override;
    // Reports the value with an empty text.
    void fireTextChanged() override;

    // Stores the value and shows it with five significant digits.
    void setValue(float value);
    float getValue() const { return value_; }

private:
    float value_ = 0.0f;
};

} // namespace halcyx
