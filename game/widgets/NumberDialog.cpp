/*
 * Holds a number entered digit by digit, on top of either of two widget bases. Pad buttons and
 * typed characters both end in enterDigit or replaceValue, which change enteredValue_ and then
 * refresh the display. Return and escape close the dialog with different exit codes.
 */
#include "game/widgets/NumberDialog.h"

#include <algorithm>

#include "game/widgets/DialogKeys.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

template <class Base> NumberDialog<Base>::~NumberDialog() = default;

template <class Base> void NumberDialog<Base>::setEnteredValue(int32_t value)
{
    // Keeps the value in 0..modulus_ - 1: with a modulus of 1000, 1500 becomes 999 and -5 becomes
    // 0. modulus_ must be at least 1, or the clamp bounds cross.
    enteredValue_ = std::clamp(value, 0, modulus_ - 1);
    showValue(false);
}

template <class Base> void NumberDialog<Base>::addPad(const char* titleKey, EntityHandle item)
{
    digitButtons_ = NumberPad::addFrame(this, titleKey, item, EventCallback(this, &NumberDialog::digitPressed),
                                        EventCallback(this, &NumberDialog::clear));
}

template <class Base> void NumberDialog<Base>::beginEntry()
{
    freshEntry_ = true;
    this->setFocus();
}

template <class Base> void NumberDialog<Base>::replaceValue(int32_t value)
{
    enteredValue_ = std::clamp(value, 0, modulus_ - 1);
    freshEntry_ = false;
    updateDisplay();
}

template <class Base> void NumberDialog<Base>::dropLastDigit()
{
    // Integer division drops the last digit: 123 becomes 12, 7 becomes 0, and 0 stays 0.
    enteredValue_ /= 10;
    updateDisplay();
}

template <class Base> void NumberDialog<Base>::enterDigit(int32_t digit)
{
    enteredValue_ = NumberPad::enterDigit(enteredValue_, digit, modulus_, freshEntry_);
    updateDisplay();
}

template <class Base> void NumberDialog<Base>::digitPressed(const ButtonPressEvent& event)
{
    const int32_t digit = NumberPad::digitOf(digitButtons_, event.source);
    if (digit >= 0)
        enterDigit(digit);
}

template <class Base> void NumberDialog<Base>::clear(const ButtonPressEvent&)
{
    replaceValue(0);
}

template <class Base> bool NumberDialog<Base>::editKey(uint8_t)
{
    return false;
}

template <class Base> bool NumberDialog<Base>::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers)
{
    bool sound = false;
    if (keyCode == dialogkeys::kReturn || keyCode == dialogkeys::kPadEnter)
        this->requestClose(kExitOk);
    else if (keyCode == dialogkeys::kEscape)
        this->requestClose(kExitCancel);
    else
        sound = editKey(keyCode);
    // Tested apart from the key code, so a key that editKey has handled can still enter its
    // character; the shared flag keeps it to one sound.
    if (character == '.') {
        replaceValue(0);
        sound = true;
    } else if (character >= '0' && character <= '9') {
        enterDigit(character - '0');
        sound = true;
    }
    if (sound)
        playWidgetSound(WideString(NumberPad::kNumberSound));
    return true;
}

template <class Base> bool NumberDialog<Base>::onKeyRelease(uint8_t, uint8_t, KeyModifiers)
{
    return true;
}

// The member bodies are defined in this source file, so a further base needs its own instantiation
// here.
template class NumberDialog<WWindow>;
template class NumberDialog<WPicture>;

} // namespace kyv
