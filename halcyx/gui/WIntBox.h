#pragma once
// An edit box for one integer: only signs and digits can be typed, and a
// commit turns the text into the number and rewrites it.
#include "halcyx/gui/WEditBox.h"

namespace halcyx {

class WIntBox : public WEditBox {
public:
    // A box of at most 50 characters showing the value.
    WIntBox(WWindow* parent, const Rect& rect, int32_t value, const EventCallback& changeCallback);
    ~WIntBox() override;

    // Reads the text as a decimal integer (0 when none) and rewrites it.
    void parseText() override;
    // Keeps '-', '+' and the digits.
    void filterChar(char16_t& character) override;
    // Reports the value with an empty text.
    void fireTextChanged() override;

    // Stores the value and shows it.
    void setValue(int32_t value);
    int32_t getValue() const { return value_; }

private:
    int32_t value_ = 0;
};

} // namespace halcyx
