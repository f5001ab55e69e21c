#include "halcyx/math/Conversion.h"

namespace halcyx {

int32_t toIntChecked(double value, int32_t low, int32_t high, int32_t ifNaN)
{
    if (value != value)
        return ifNaN;
    // Every int32 is exact in a double, so these comparisons decide the
    // range before any cast happens.
    if (value <= static_cast<double>(low))
        return low;
    if (value >= static_cast<double>(high))
        return high;
    // Strictly between the bounds, so the cut toward zero stays within them.
    return static_cast<int32_t>(value);
}

float clampFraction(float fraction)
{
    if (!(fraction >= 0.0f))
        return 0.0f;
    if (fraction > 1.0f)
        return 1.0f;
    return fraction;
}

} // namespace halcyx
