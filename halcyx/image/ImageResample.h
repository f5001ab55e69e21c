#pragma once
// High-quality scaling of 32-bit images: a separable two-pass resampler
// driven by a filter registered by name in the filter manager, with the
// weights of each output column and row in 16.16 fixed point.
#include "halcyx/image/Image32.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

// Fills the whole destination with the source scaled to the destination's
// size through the named filter (scale multiplies the filter's blur); false,
// changing nothing, for an empty image or an unknown filter.
bool resample(Image32& source, Image32& destination, const WideString& filterName, float scale);

} // namespace halcyx
