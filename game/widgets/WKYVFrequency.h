#pragma once
// The keypad dialog that asks for the frequency (0 to 999) of a trigger mine
// or trap trigger, and queues the set-frequency command (and, for a mine,
// the use command that lays it).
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

class WKYVFrequency : public halcyx::WWindow {
public:
    // The entry's limit: at most the last three digits typed remain.
    static constexpr int32_t kModulus = 1000;

    // The dialog centred on the point for the item, showing the last frequency of the item's player.
    WKYVFrequency(halcyx::WWindow* parent, const halcyx::Point& center, EntityHandle item);
    ~WKYVFrequency() override;

    // Return and "npenter" close with Ok, Escape with Cancel; back, '.' and digits edit. Consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Consumed.
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // For a trigger mine or trap trigger: asks for the frequency, starting from the actor's
    // player's last one, and queues the set-frequency command (and the use command for a trap).
    static void askFrequency(halcyx::WWindow* parent, Client& client, EntityHandle actor, EntityHandle item);
    // The last frequency of the player of the index in the current world, held to 0..999;
    // the fallback when no world or no player record has that index.
    static int32_t lastFrequencyOf(int32_t playerIndex, int32_t fallback);

    int32_t enteredValue() const { return enteredValue_; }
    // Sets the number and shows it at once.
    void setEnteredValue(int32_t value);
    bool freshEntry() const { return freshEntry_; }
    const NumberPad::DigitButtons& digitButtons() const { return digitButtons_; }
    WKYVSpinnerLarge* valueSpinner() const { return valueSpinner_; }

    // Shows the number on the counter.
    void updateDisplay();
    // The callbacks of the digit buttons and Clear.
    void digitPressed(const halcyx::ButtonPressEvent& event);
    void clear(const halcyx::ButtonPressEvent& event);

private:
    void enterDigit(int32_t digit);
    void clearValue();

    NumberPad::DigitButtons digitButtons_{};
    WKYVSpinnerLarge* valueSpinner_ = nullptr;
    int32_t enteredValue_ = 0;
    bool freshEntry_ = false;
};

} // namespace kyv
