/*
 * Checks that conversions to int32_t and to a fraction give a defined result for values out of
 * range, infinities and NaN as well as ordinary numbers. C++ leaves a cast from double undefined
 * when the truncated value does not fit, so the limits must apply before the cast.
 */
#include "halcyx/math/Conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using halcyx::clampFraction;
using halcyx::toIntChecked;

TEST(Conversion, TruncatesAndLimitsEveryValueTheSameWay)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double value;
        int32_t low, high, ifNaN, expected;
    } cases[] = {
        {"positive fraction truncates", 2.9, -10, 10, 0, 2},
        {"negative fraction truncates toward zero", -2.9, -10, 10, 0, -2},
        {"above the range", 11.5, -10, 10, 0, 10},
        {"below the range", -1e30, -10, 10, 0, -10},
        {"not a number", nan, -10, 10, 7, 7},
        {"infinity", inf, -10, 10, 0, 10},
        {"minus infinity", -inf, -10, 10, 0, -10},
        {"2^31 on the full range", 2147483648.0, INT32_MIN, INT32_MAX, 0, INT32_MAX},
        {"-2^31 - 1 on the full range", -2147483649.0, INT32_MIN, INT32_MAX, 0, INT32_MIN},
        {"fraction just inside a bound", 9.999, 0, 9, 0, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toIntChecked(c.value, c.low, c.high, c.ifNaN), c.expected) << c.name;
    EXPECT_EQ(toIntChecked(nan), 0);
    EXPECT_EQ(toIntChecked(-7.5), -7);
}

TEST(Conversion, FractionsStayBetweenZeroAndOne)
{
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through; here it must become 0.
    EXPECT_EQ(clampFraction(std::nanf("")), 0.0f);
    EXPECT_EQ(clampFraction(-0.5f), 0.0f);
    EXPECT_EQ(clampFraction(0.25f), 0.25f);
    EXPECT_EQ(clampFraction(std::numeric_limits<float>::infinity()), 1.0f);
}
