#pragma once
// What the number dialogs share past their keypad: the entered number held
// below a modulus, the fresh-entry rule, the digit buttons and Clear, and the
// keys that close or edit. Base is the kind of window the dialog is.
#include <cstdint>
#include <utility>

#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/NumberPad.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
}

namespace kyv {

template <class Base> class NumberDialog : public Base {
public:
    // The window built from the base's arguments, holding numbers from 0 to modulus - 1.
    template <class... Args>
    explicit NumberDialog(int32_t modulus, Args&&... args) : Base(std::forward<Args>(args)...), modulus_(modulus)
    {
    }
    ~NumberDialog() override;

    // Return and "npenter" close with Ok, Escape with Cancel; '.', digits and the dialog's own keys edit. Consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Consumed.
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    int32_t enteredValue() const { return enteredValue_; }
    // Sets the number, held to 0..modulus - 1, and shows it at once.
    void setEnteredValue(int32_t value);
    bool freshEntry() const { return freshEntry_; }
    const NumberPad::DigitButtons& digitButtons() const { return digitButtons_; }

    // Rolls the counters to the number.
    void updateDisplay() { showValue(true); }
    // The callbacks of the digit buttons and Clear.
    void digitPressed(const halcyx::ButtonPressEvent& event);
    void clear(const halcyx::ButtonPressEvent& event);

protected:
    // Shows the number on the counters, rolling to it or at once.
    virtual void showValue(bool rolling) = 0;
    // A key other than Return, "npenter" and Escape: true when it edited the number.
    virtual bool editKey(uint8_t keyCode);

    // The keypad frame with the title and the item row, its buttons bound to this dialog.
    void addPad(const char* titleKey, EntityHandle item);
    // The next digit typed replaces the number; takes the keyboard.
    void beginEntry();
    // Replaces the number (held to 0..modulus - 1); the next digit appends to it.
    void replaceValue(int32_t value);
    // Drops the last digit.
    void dropLastDigit();

private:
    void enterDigit(int32_t digit);

    NumberPad::DigitButtons digitButtons_{};
    int32_t modulus_ = 1;
    int32_t enteredValue_ = 0;
    bool freshEntry_ = false;
};

extern template class NumberDialog<halcyx::WWindow>;
extern template class NumberDialog<halcyx::WPicture>;

} // namespace kyv
