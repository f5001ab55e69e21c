#pragma once
// The keypad dialog that asks for the frequency (0 to 999) of a trigger mine
// or trap trigger, and queues the set-frequency command (and, for a mine,
// the use command that lays it).
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/NumberDialog.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class Client;
class WKYVSpinnerLarge;

class WKYVFrequency : public NumberDialog<halcyx::WWindow> {
public:
    // The entry's limit: at most the last three digits typed remain.
    static constexpr int32_t kModulus = 1000;

    // The dialog centred on the point for the item, showing the last frequency of the item's player.
    WKYVFrequency(halcyx::WWindow* parent, const halcyx::Point& center, EntityHandle item);
    ~WKYVFrequency() override;

    // For a trigger mine or trap trigger: asks for the frequency, starting from the actor's
    // player's last one, and queues the set-frequency command (and the use command for a trap).
    static void askFrequency(halcyx::WWindow* parent, Client& client, EntityHandle actor, EntityHandle item);
    // The last frequency of the player of the index in the current world, held to 0..999;
    // the fallback when no world or no player record has that index.
    static int32_t lastFrequencyOf(int32_t playerIndex, int32_t fallback);

    WKYVSpinnerLarge* valueSpinner() const { return valueSpinner_; }

protected:
    void showValue(bool rolling) override;
    // Back drops the last digit.
    bool editKey(uint8_t keyCode) override;

private:
    WKYVSpinnerLarge* valueSpinner_ = nullptr;
};

} // namespace kyv
