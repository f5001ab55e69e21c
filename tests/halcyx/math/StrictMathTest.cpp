/*
 * Checks the strict maths functions in two ways: dense sweeps compare them with the C library
 * evaluated in double, and tables and single calls pin down known and special values. In the float
 * sweeps ulpDistance measures the error and one step is allowed; results compared in double get a
 * small relative error instead. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "halcyx/math/StrictMath.h"

using namespace halcyx;

namespace {

// Distance in units of the last place between two finite floats.
int64_t ulpDistance(float a, float b)
{
    if (a == b) {
        return 0;
    }
    // A float's bits are a sign and a magnitude, so a negative pattern is mapped to its negated
    // magnitude. Keys then rise with the value and neighbours differ by one, across zero too: the
    // smallest negative float gets -1 and the smallest positive one 1. The keys are 64 bits wide
    // because the largest finite float and its negative lie 4278190078 steps apart.
    auto key = [](float f) {
        int32_t i = std::bit_cast<int32_t>(f);
        return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : static_cast<int64_t>(i);
    };
    int64_t d = key(a) - key(b);
    return d < 0 ? -d : d;
}

} // namespace

// The own functions agree with the C library's double results rounded to
// float, to the last place, over the ranges the engine uses.
TEST(StrictMath, AgreesWithTheLibraryToTheLastPlace)
{
    // The arguments stay strictly between 0 and 1 (the last, i = 32761, gives about 0.9998), so
    // each logarithm here is finite and negative.
    for (int i = 1; i <= 32767; i += 7) {
        float x = static_cast<float>(i) * 0.000030518f;
        SCOPED_TRACE(x);
        // ASSERT ends the test at the first bad argument, which the trace names, instead of
        // reporting thousands of failures.
        ASSERT_LE(ulpDistance(strictLog(x), static_cast<float>(std::log(static_cast<double>(x)))), 1);
    }
    for (float x = -50.0f; x <= 50.0f; x += 0.0137f) {
        SCOPED_TRACE(x);
        ASSERT_LE(ulpDistance(strictSin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1);
        ASSERT_LE(ulpDistance(strictCos(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1);
    }
    // The bounds keep std::exp finite and non-zero, as it is the divisor. Near -740 the result is
    // a subnormal only about 85 steps above zero, so a ratio within 1e-14 there means the very
    // same value.
    for (double x = -740.0; x <= 705.0; x += 0.731) {
        SCOPED_TRACE(x);
        ASSERT_NEAR(strictExp(x) / std::exp(x), 1.0, 1e-14);
    }
    for (float y = -20.0f; y <= 20.0f; y += 0.37f) {
        for (float x = -20.0f; x <= 20.0f; x += 0.41f) {
            SCOPED_TRACE(testing::Message() << y << ", " << x);
            // The floats are widened exactly and the result is rounded to float once, in the
            // comparison below, so the reference carries practically no error of its own.
            const double expected = std::atan2(static_cast<double>(y), static_cast<double>(x));
            ASSERT_LE(ulpDistance(strictAtan2(y, x), static_cast<float>(expected)), 1);
        }
    }
    // 1.0 is missing because its logarithm is zero and the ratio would be 0/0.
    for (double x : {1e-300, 0.5, 1.5, 7.25, 1e10, 1e300}) {
        EXPECT_NEAR(strictLog(x) / std::log(x), 1.0, 1e-15);
    }
}

TEST(StrictMath, SpecialValues)
{
    // Infinities compare equal to themselves and can be tested with EXPECT_EQ; NaN equals nothing,
    // hence isnan.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(strictLog(1.0f), 0.0f);
    EXPECT_EQ(strictLog(0.0f), -inf);
    EXPECT_EQ(strictLog(inf), inf);
    EXPECT_TRUE(std::isnan(strictLog(-1.0f)));
    EXPECT_EQ(strictSin(0.0f), 0.0f);
    EXPECT_EQ(strictCos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(strictCos(inf)));
    EXPECT_EQ(strictSqrt(4.0f), 2.0f);
    EXPECT_EQ(strictExp(0.0), 1.0);
    // The largest double is about e^709.78, and anything below about e^-745.13 rounds to zero, so
    // 710 and -746 lie just past the two ends.
    EXPECT_EQ(strictExp(710.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(strictExp(-746.0), 0.0);
    EXPECT_TRUE(std::isnan(strictExp(std::numeric_limits<double>::quiet_NaN())));
    // The axes and the quadrants' signs, as the C library answers them.
    const float pi = 3.14159265f;
    EXPECT_EQ(strictAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(strictAtan2(1.0f, 0.0f), pi / 2.0f);
    EXPECT_EQ(strictAtan2(-1.0f, 0.0f), -pi / 2.0f);
    EXPECT_EQ(strictAtan2(0.0f, -1.0f), pi);
    // Only the sign of the zero differs from the line above, and it decides which side of the
    // negative x axis is meant.
    EXPECT_EQ(strictAtan2(-0.0f, -1.0f), -pi);
    EXPECT_EQ(strictAtan2(1.0f, inf), 0.0f);
    EXPECT_EQ(strictAtan2(inf, -1.0f), pi / 2.0f);
    EXPECT_TRUE(std::isnan(strictAtan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    // Huge angles stay finite and in range.
    EXPECT_LE(std::fabs(strictSin(3.0e38f)), 1.0f);
}

// Arc cosine, power and base-10 logarithm at known values: the double forms
// agree with them to about the last places, whole results are exact, and
// the float forms give the float nearest the true value.
TEST(StrictMath, AcosPowAndLog10AtKnownValues)
{
    constexpr double pi = 3.14159265358979323846;
    struct Case {
        const char* what;
        double value;
        double expected;
    };
    const Case cases[] = {
        {"acos 1", strictAcos(1.0), 0.0},
        {"acos -1", strictAcos(-1.0), pi},
        {"acos 0", strictAcos(0.0), pi / 2.0},
        {"acos 0.5", strictAcos(0.5), pi / 3.0},
        {"acos -0.5", strictAcos(-0.5), 2.0 * pi / 3.0},
        {"acos sqrt(1/2)", strictAcos(0.70710678118654752440), pi / 4.0},
        {"acos 0.999999", strictAcos(0.999999), 1.4142136802445852e-03},
        {"pow 2^10", strictPow(2.0, 10.0), 1024.0},
        {"pow 10^9", strictPow(10.0, 9.0), 1e9},
        {"pow 10^-2", strictPow(10.0, -2.0), 0.01},
        {"pow -2^3", strictPow(-2.0, 3.0), -8.0},
        {"pow -2^-2", strictPow(-2.0, -2.0), 0.25},
        {"pow 2^0.5", strictPow(2.0, 0.5), 1.41421356237309504880},
        {"pow 1000^1.5", strictPow(1000.0, 1.5), 31622.776601683793320},
        {"pow 3^100", strictPow(3.0, 100.0), 5.1537752073201133103e47},
        {"pow 0.5^-0.5", strictPow(0.5, -0.5), 1.41421356237309504880},
        {"log10 1", strictLog10(1.0), 0.0},
        {"log10 1000", strictLog10(1000.0), 3.0},
        {"log10 1e22", strictLog10(1e22), 22.0},
        {"log10 2", strictLog10(2.0), 0.30102999566398119521},
        {"log10 0.001", strictLog10(0.001), -3.0},
        {"log10 12345", strictLog10(12345.0), 4.0914910942679511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tolerance follows the size of the expected value: 1e-5 for 1e9. For an expected 0
        // only 1e-300 is left, which in practice demands zero itself.
        EXPECT_NEAR(c.value, c.expected, std::fabs(c.expected) * 1e-14 + 1e-300);
    }
    // Exact where the values are exact, so whole results truncate as expected.
    EXPECT_EQ(strictPow(10.0, 9.0), 1e9);
    // A result one step below 3 would pass the table's tolerance, yet truncate to 2.
    EXPECT_EQ(strictLog10(1000.0), 3.0);
    EXPECT_EQ(strictLog10(1000.0f), 3.0f);
    EXPECT_EQ(strictAcos(0.5f), static_cast<float>(pi / 3.0));
    EXPECT_EQ(strictAcos(-1.0f), static_cast<float>(pi));
    EXPECT_EQ(strictPow(1000.0f, 1.5f), static_cast<float>(31622.776601683793));
    EXPECT_EQ(strictPow(2.0f, -1.0f), 0.5f);
}

TEST(StrictMath, AcosPowAndLog10SpecialValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(strictAcos(1.0000001)));
    EXPECT_TRUE(std::isnan(strictAcos(-2.0)));
    EXPECT_TRUE(std::isnan(strictAcos(nan)));
    // An exponent of zero and a base of one give 1 even when the other argument is NaN.
    EXPECT_EQ(strictPow(nan, 0.0), 1.0);
    EXPECT_EQ(strictPow(1.0, nan), 1.0);
    EXPECT_TRUE(std::isnan(strictPow(-2.0, 0.5)));
    EXPECT_TRUE(std::isnan(strictPow(2.0, nan)));
    EXPECT_EQ(strictPow(0.0, 2.0), 0.0);
    EXPECT_EQ(strictPow(0.0, -1.0), inf);
    // The zero's sign survives only an odd whole exponent; -0.5 and 2 are not odd.
    EXPECT_EQ(strictPow(-0.0, -1.0), -inf);
    EXPECT_EQ(strictPow(0.0, -0.5), inf);
    // -8 is -(2^3), so the magnitude is 2^(3 * 65) = 2^195, and the odd exponent keeps the minus
    // sign.
    EXPECT_EQ(strictPow(-8.0, 65.0), -std::ldexp(1.0, 195));
    EXPECT_EQ(strictPow(2.0, inf), inf);
    EXPECT_EQ(strictPow(0.5, inf), 0.0);
    EXPECT_EQ(strictPow(-1.0, inf), 1.0);
    EXPECT_EQ(strictPow(inf, -2.0), 0.0);
    EXPECT_EQ(strictPow(-inf, 3.0), -inf);
    EXPECT_EQ(strictPow(10.0, 400.0), inf);
    // The same overflow with a fractional exponent, which cannot be reached by repeated
    // multiplication alone.
    EXPECT_EQ(strictPow(10.0, 400.5), inf);
    EXPECT_EQ(strictPow(10.0, -400.5), 0.0);
    EXPECT_EQ(strictLog10(0.0), -inf);
    EXPECT_EQ(strictLog10(inf), inf);
    EXPECT_TRUE(std::isnan(strictLog10(-1.0)));
}
