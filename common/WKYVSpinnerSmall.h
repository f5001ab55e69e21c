#pragma once
// A spinner drawn from the small digit strip "gui/font/spin_small".
#include <cstdint>

#include "common/WKYVSpinner.h"

namespace kyv {

class WKYVSpinnerSmall : public WKYVSpinner {
public:
    // A spinner of the given number of cells at the position.
    WKYVSpinnerSmall(halcyx::WWindow* parent, halcyx::Point position, int32_t digits);
    ~WKYVSpinnerSmall() override;
};

} // namespace kyv
