#pragma once
// The colour of a map height: one band per storey (13 map units) from 63 up,
// as the height slider draws them and the map tints by height.
#include <cstdint>

#include "halcyx/math/ColorVector.h"

namespace kyv {

// The band colour of a height in map units.
halcyx::ColorVector heightBandColor(int32_t height);
// The band colours of the heights 0 to 255, for the map's tint by height.
const halcyx::ColorVector* heightBandColours();

} // namespace kyv
