#pragma once
// The colour scale of the percentage readouts: red for low chances, then
// orange, gold and yellow-green for the highest.
#include <cstdint>

#include "halcyx/math/Color32.h"
#include "halcyx/math/ColorVector.h"

namespace kyv {

// The colour of a percentage: red below 33, orange below 66, gold below 95, else yellow-green.
halcyx::Color32 accuracyColor(int32_t percentage);
// The same as a floating-point colour (each channel n / 255).
halcyx::ColorVector accuracyColorVector(int32_t percentage);

} // namespace kyv
