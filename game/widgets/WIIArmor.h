#pragma once
// The item row of an equipment slot: a row with the big icon that shows the
// item an actor wears or holds in a slot (0 first hand, 1 second hand, 2
// armour). Like every item row it reports clicks and drags to its owner.
#include "game/gui/WIIBase.h"

namespace kyv {

class WIIArmor : public WIIBase {
public:
    // The equipment slot of an actor.
    enum Slot : int32_t { FirstHand = 0, SecondHand = 1, Armour = 2 };

    // A big-icon row in the rectangle with the two callbacks.
    WIIArmor(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& mouseCallback,
             const halcyx::EventCallback& dropCallback);
    ~WIIArmor() override;
};

} // namespace kyv
