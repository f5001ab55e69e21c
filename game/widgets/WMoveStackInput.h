#pragma once
// The keypad dialog that asks how many items of a stack to move: the item,
// a five-digit counter, the digits, All, Clear, Done and Cancel.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/NumberDialog.h"
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class ButtonPressEvent;
}

namespace kyv {

class WKYVSpinnerLarge;

class WMoveStackInput : public NumberDialog<halcyx::WPicture> {
public:
    // The counter's limit: at most the last five digits typed remain.
    static constexpr int32_t kModulus = 100000;

    // The dialog centred on the point for the item, with the All count and the count shown first.
    WMoveStackInput(halcyx::WWindow* parent, const halcyx::Point& center, EntityHandle item, int32_t allCount,
                    int32_t initialCount);
    ~WMoveStackInput() override;

    // How many of the item's stack to move: at once for a stack of at most one (unless
    // always asked), else from the dialog, held to 1..available unless always asked; 0 when cancelled.
    static int32_t askCount(halcyx::WWindow* parent, EntityHandle unused, EntityHandle item, uint8_t alwaysAsk);

    int32_t enteredCount() const { return enteredValue(); }
    WKYVSpinnerLarge* countSpinner() const { return countSpinner_; }

    // The callback of All.
    void takeAll(const halcyx::ButtonPressEvent& event);

protected:
    void showValue(bool rolling) override;
    // Back drops the last digit; A takes the All count.
    bool editKey(uint8_t keyCode) override;

private:
    WKYVSpinnerLarge* countSpinner_ = nullptr;
    int32_t allCount_ = 0;
};

} // namespace kyv
