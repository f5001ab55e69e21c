#pragma once
// The one checked conversion from floating point to integers. A plain cast
// of a value outside the integer's range (or of not-a-number) is undefined
// and differs between machines; everything that turns a float into an
// integer, in the interface and in the world alike, goes through here and
// gets the same integer on every peer.
#include <cstdint>
#include <limits>

namespace halcyx {

// Truncates toward zero and limits the result to low..high; not a number
// gives ifNaN.
int32_t toIntChecked(double value, int32_t low, int32_t high, int32_t ifNaN);

// Truncates toward zero into the whole 32-bit range; not a number gives 0.
inline int32_t toIntChecked(double value)
{
    return toIntChecked(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0);
}

// A fraction limited to 0..1; not a number counts as 0.
float clampFraction(float fraction);

// A fraction of a length (a slider's track, a picker's field): length x
// fraction in float, cut toward zero and kept within 0..length; not a number
// gives 0.
inline int32_t fractionOfLength(float fraction, int32_t length)
{
    return toIntChecked(static_cast<float>(length) * fraction, 0, length, 0);
}

} // namespace halcyx
