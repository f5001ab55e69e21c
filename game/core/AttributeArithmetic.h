#pragma once
// The arithmetic the attribute records share: adding an amount without
// signed overflow, and adding or subtracting another record's values scaled
// by a strength.
#include <cstdint>
#include <limits>

#include "halcyx/math/Conversion.h"

namespace kyv {

// value + amount formed in 64 bits and limited to the range of int32_t.
inline int32_t saturatingAdd(int32_t value, int64_t amount)
{
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    // Beyond twice the range the sum is saturated whatever the value.
    if (amount > 2 * high)
        return static_cast<int32_t>(high);
    if (amount < 2 * low)
        return static_cast<int32_t>(low);
    const int64_t sum = static_cast<int64_t>(value) + amount;
    return static_cast<int32_t>(sum > high ? high : (sum < low ? low : sum));
}

// values[i] = truncate(values[i] + sign x other[i] x factor), the sum formed in
// single precision and truncated toward zero (limited to the 32-bit range).
inline void addScaledValues(int32_t* values, const int32_t* other, int32_t count, float factor, float sign)
{
    for (int32_t i = 0; i < count; ++i) {
        const float sum = static_cast<float>(values[i]) + sign * (static_cast<float>(other[i]) * factor);
        values[i] = halcyx::toIntChecked(sum);
    }
}

} // namespace kyv
