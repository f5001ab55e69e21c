#pragma once
// The item row of the inventory lists: 67 by 37 pixels with the small icon,
// made without a parent for the list box to adopt.
#include "game/gui/WIIBase.h"

namespace kyv {

class WIIList : public WIIBase {
public:
    static constexpr int32_t kWidth = 67;
    static constexpr int32_t kHeight = 37;

    // A small-icon row with the two callbacks.
    WIIList(const halcyx::EventCallback& mouseCallback, const halcyx::EventCallback& dropCallback);
    ~WIIList() override;
};

} // namespace kyv
