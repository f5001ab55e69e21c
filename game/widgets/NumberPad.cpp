/*
 * Builds the keypad shared by the number dialogs and does the arithmetic behind it, keeping no
 * state of its own. addFrame creates the widgets and hands back the digit buttons in an array
 * indexed by digit; digitOf uses that array to turn a pressed button back into its digit, and
 * enterDigit folds a digit into the number. The positions are fixed pixels laid out against the
 * background art, whose size addBackground gives to the dialog.
 */
#include "game/widgets/NumberPad.h"

#include <string>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "game/gui/WIIBase.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

using namespace halcyx;

Point NumberPad::centeredTopLeft(const Point& center, const Point& size)
{
    // The halves are integer divisions: a width of 321 centred on x = 400 starts at 400 - 160 =
    // 240.
    return Point{center.x - size.x / 2, center.y - size.y / 2};
}

Point NumberPad::centerOver(const WWindow* parent)
{
    return parent ? Point{parent->width() / 2, parent->height() / 2} : Point{0, 0};
}

void NumberPad::addBackground(WWindow* dialog, const Point& center)
{
    auto* back = new WPicture(dialog, Point{0, 0}, WideString(kBackground));
    back->setMouseTransparent(true);
    // The picture must exist before this point, because the dialog takes its size from the art and
    // not from a constant.
    const Point size{back->width(), back->height()};
    const Point at = centeredTopLeft(center, size);
    dialog->setRect(Rect{at.x, at.y, at.x + size.x, at.y + size.y});
}

WImageButton* NumberPad::addRoundButton(WWindow* dialog, const Point& at, bool large, const WideString& caption,
                                        const EventCallback& callback)
{
    auto* button = large ? new WImageButton(dialog, at, callback, WideString("gui/btn/roundlg_up"),
                                            WideString("gui/btn/roundlg_dn"), true)
                         : new WImageButton(dialog, at, callback, WideString("gui/btn/roundsm_up"),
                                            WideString("gui/btn/roundsm_dn"), true);
    button->setText(caption);
    button->setTextAlignment(Style::AlignCenter);
    if (Style* s = button->style()) {
        button->setFont(s->largeFont());
        button->setTextColor(s->buttonYellowColor());
    }
    button->setPressSound(WideString(kNumberSound));
    return button;
}

Point NumberPad::digitPosition(int32_t digit)
{
    // Zero needs its own place: the formula below would give it column -1, left of the 1.
    if (digit == 0)
        return Point{179, 190};
    const int32_t row = (digit - 1) / 3; // 1-3 at the bottom, 7-9 at the top
    const int32_t column = (digit - 1) % 3;
    // For digit 5, row and column are both 1, giving (219, 128); for digit 7 they are 2 and 0,
    // giving (180, 97).
    return Point{180 + 39 * column, 159 - 31 * row};
}

NumberPad::DigitButtons NumberPad::addFrame(WWindow* dialog, const char* titleKey, EntityHandle item,
                                            const EventCallback& digitCallback, const EventCallback& clearCallback)
{
    new WKYVLargeText(dialog, Rect{76, 9, 246, 36}, language.text(WideString(titleKey)), Style::AlignCenter);
    new WKYVButton(dialog, Point{25, 190}, EventCallback(dialog, &WWindow::closeOk),
                   language.text(WideString("genericGui_done")), WKYVButton::Small);
    new WKYVButton(dialog, Point{25, 215}, EventCallback(dialog, &WWindow::closeCancel),
                   language.text(WideString("genericGui_cancel")), WKYVButton::Small);
    DigitButtons digits{};
    for (int32_t d = 0; d < 10; ++d)
        digits[static_cast<size_t>(d)] =
            addRoundButton(dialog, digitPosition(d), false, WideString(std::to_string(d).c_str()), digitCallback);
    // Clear is left out of the returned array, so digitOf answers -1 for it.
    addRoundButton(dialog, Point{218, 190}, true, language.text(WideString("calc_clear")), clearCallback);
    auto* row = new WIIBase(dialog, Rect{19, 44, 158, 117}, EventCallback(), EventCallback());
    row->setDragDisabled(true);
    row->setItem(item);
    return digits;
}

int32_t NumberPad::digitOf(const DigitButtons& buttons, const WWindow* button)
{
    for (size_t d = 0; d < buttons.size(); ++d)
        if (buttons[d] == button)
            return static_cast<int32_t>(d);
    return -1;
}

int32_t NumberPad::enterDigit(int32_t number, int32_t digit, int32_t modulus, bool& freshEntry)
{
    // The flag is the caller's own, passed by reference; clearing it here makes the following
    // digit append.
    if (freshEntry) {
        number = 0;
        freshEntry = false;
    }
    // The remainder keeps the result below the modulus by dropping leading digits: with modulus
    // 1000, typing 4 after 123 gives 1234 % 1000 = 234. The modulus must be positive, and at most
    // 214748364 so that number * 10 + digit still fits in 32 bits.
    return (number * 10 + digit) % modulus;
}

} // namespace kyv
