#pragma once
// What the three number dialogs share: their keypad and frame (title, Done,
// Cancel, Clear, the ten digits, the item row) and the editing of the number.
#include <array>
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/math/Point.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class WImageButton;
class WWindow;
} // namespace halcyx

namespace kyv {

class NumberPad {
public:
    using DigitButtons = std::array<halcyx::WImageButton*, 10>;

    // The sound of every keypad button and of the keys that edit.
    static constexpr const char* kNumberSound = "sound/game/BUTN_Number.wav";
    // The art every number dialog is drawn on.
    static constexpr const char* kBackground = "gui/back/multi-take";

    // The top-left corner of a dialog of the size centred on the point.
    static halcyx::Point centeredTopLeft(const halcyx::Point& center, const halcyx::Point& size);
    // Where a dialog opened over the parent is centred: its middle, or the origin without a parent.
    static halcyx::Point centerOver(const halcyx::WWindow* parent);
    // Lays the background art under the dialog and sizes the dialog to it, centred on the point.
    static void addBackground(halcyx::WWindow* dialog, const halcyx::Point& center);
    // A circular button (small or large) with a centred yellow caption in the large font.
    static halcyx::WImageButton* addRoundButton(halcyx::WWindow* dialog, const halcyx::Point& at, bool large,
                                                const halcyx::WideString& caption,
                                                const halcyx::EventCallback& callback);
    // The title, Done, Cancel, Clear, the ten digit buttons (index = digit) and the item row.
    static DigitButtons addFrame(halcyx::WWindow* dialog, const char* titleKey, EntityHandle item,
                                 const halcyx::EventCallback& digitCallback,
                                 const halcyx::EventCallback& clearCallback);
    // Where the digit's button goes.
    static halcyx::Point digitPosition(int32_t digit);
    // The digit of a button, or -1.
    static int32_t digitOf(const DigitButtons& buttons, const halcyx::WWindow* button);

    // Appends a digit to a number of at most (modulus - 1); a fresh entry starts from 0.
    static int32_t enterDigit(int32_t number, int32_t digit, int32_t modulus, bool& freshEntry);
};

} // namespace kyv
