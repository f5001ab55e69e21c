#pragma once
// The keypad dialog that asks how many items of a stack to move: the item,
// a five-digit counter, the digits, All, Clear, Done and Cancel.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/NumberPad.h"
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class ButtonPressEvent;
}

namespace kyv {

class WKYVSpinnerLarge;

class WMoveStackInput : public halcyx::WPicture {
public:
    // The counter's limit: at most the last five digits typed remain.
    static constexpr int32_t kModulus = 100000;

    // The dialog centred on the point for the item, with the All count and the count shown first.
    WMoveStackInput(halcyx::WWindow* parent, const halcyx::Point& center, EntityHandle item, int32_t allCount,
                    int32_t initialCount);
    ~WMoveStackInput() override;

    // Return and "npenter" close with Ok, Escape with Cancel; back, A, '.' and digits edit. Consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Consumed.
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // How many of the item's stack to move: at once for a stack of at most one (unless
    // always asked), else from the dialog, held to 1..available unless always asked; 0 when cancelled.
    static int32_t askCount(halcyx::WWindow* parent, EntityHandle unused, EntityHandle item, uint8_t alwaysAsk);

    int32_t enteredCount() const { return enteredCount_; }
    bool freshEntry() const { return freshEntry_; }
    const NumberPad::DigitButtons& digitButtons() const { return digitButtons_; }
    WKYVSpinnerLarge* countSpinner() const { return countSpinner_; }

    // Shows the count on the counter.
    void updateDisplay();
    // The callbacks of the digit buttons, Clear and All.
    void digitPressed(const halcyx::ButtonPressEvent& event);
    void clear(const halcyx::ButtonPressEvent& event);
    void takeAll(const halcyx::ButtonPressEvent& event);

private:
    void enterDigit(int32_t digit);
    void clearCount();
    void allCount();

    NumberPad::DigitButtons digitButtons_{};
    WKYVSpinnerLarge* countSpinner_ = nullptr;
    int32_t enteredCount_ = 0;
    int32_t allCount_ = 0;
    bool freshEntry_ = false;
};

} // namespace kyv
