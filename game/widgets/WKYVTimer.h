#pragma once
// The keypad dialog that asks for the delay of a timer mine, entered as
// minutes and seconds (M:SS), and queues the set-timer command.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/NumberDialog.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class Client;
class WKYVSpinnerLarge;

class WKYVTimer : public NumberDialog<halcyx::WWindow> {
public:
    // The entry's limit: at most the last three digits typed remain.
    static constexpr int32_t kModulus = 1000;

    // The dialog centred on the point for the item, showing 1:00. Backspace does nothing here.
    WKYVTimer(halcyx::WWindow* parent, const halcyx::Point& center, EntityHandle item);
    ~WKYVTimer() override;

    // For a timer mine: asks for the delay and queues the set-timer command for a delay other than 0.
    static void askTimer(halcyx::WWindow* parent, Client& client, EntityHandle actor, EntityHandle item);
    // The seconds of an entered value read as minutes x 100 + seconds.
    static int32_t secondsOf(int32_t value);

    WKYVSpinnerLarge* minutesSpinner() const { return minutesSpinner_; }
    WKYVSpinnerLarge* secondsSpinner() const { return secondsSpinner_; }

protected:
    void showValue(bool rolling) override;

private:
    WKYVSpinnerLarge* minutesSpinner_ = nullptr;
    WKYVSpinnerLarge* secondsSpinner_ = nullptr;
};

} // namespace kyv
