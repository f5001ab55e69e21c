#pragma once
// The keypad dialog that asks for the delay of a timer mine, entered as
// minutes and seconds (M:SS), and queues the set-timer command.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/NumberPad.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
}

namespace kyv {

class Client;
class WKYVSpinnerLarge;

class WKYVTimer : public halcyx::WWindow {
public:
    // The entry's limit: at most the last three digits typed remain.
    static constexpr int32_t kModulus = 1000;

    // The dialog centred on the point for the item, showing 1:00.
    WKYVTimer(halcyx::WWindow* parent, const halcyx::Point& center, EntityHandle item);
    ~WKYVTimer() override;

    // Return and "npenter" close with Ok, Escape with Cancel; '.' and digits edit. Consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Consumed.
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // For a timer mine: asks for the delay and queues the set-timer command for a delay other than 0.
    static void askTimer(halcyx::WWindow* parent, Client& client, EntityHandle actor, EntityHandle item);
    // The seconds of an entered value read as minutes x 100 + seconds.
    static int32_t secondsOf(int32_t value);

    int32_t enteredValue() const { return enteredValue_; }
    bool freshEntry() const { return freshEntry_; }
    const NumberPad::DigitButtons& digitButtons() const { return digitButtons_; }
    WKYVSpinnerLarge* minutesSpinner() const { return minutesSpinner_; }
    WKYVSpinnerLarge* secondsSpinner() const { return secondsSpinner_; }

    // Shows the minutes and the seconds.
    void updateDisplay();
    // The callbacks of the digit buttons and Clear.
    void digitPressed(const halcyx::ButtonPressEvent& event);
    void clear(const halcyx::ButtonPressEvent& event);

private:
    void enterDigit(int32_t digit);
    void clearValue();

    NumberPad::DigitButtons digitButtons_{};
    WKYVSpinnerLarge* minutesSpinner_ = nullptr;
    WKYVSpinnerLarge* secondsSpinner_ = nullptr;
    int32_t enteredValue_ = 100;
    bool freshEntry_ = false;
};

} // namespace kyv
