#pragma once
// A spinner drawn from the large digit strip "gui/font/spin_large".
#include <cstdint>

#include "common/WKYVSpinner.h"

namespace kyv {

class WKYVSpinnerLarge : public WKYVSpinner {
public:
    // A spinner of the given number of cells at the position.
    WKYVSpinnerLarge(halcyx::WWindow* parent, halcyx::Point position, int32_t digits);
    ~WKYVSpinnerLarge() override;
};

} // namespace kyv
