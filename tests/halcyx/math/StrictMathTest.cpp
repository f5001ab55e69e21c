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
    for (int i = 1; i <= 32767; i += 7) {
        float x = static_cast<float>(i) * 0.000030518f;
        SCOPED_TRACE(x);
        ASSERT_LE(ulpDistance(strictLog(x), static_cast<float>(std::log(static_cast<double>(x)))), 1);
    }
    for (float x = -50.0f; x <= 50.0f; x += 0.0137f) {
        SCOPED_TRACE(x);
        ASSERT_LE(ulpDistance(strictSin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1);
        ASSERT_LE(ulpDistance(strictCos(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1);
    }
    for (double x = -740.0; x <= 705.0; x += 0.731) {
        SCOPED_TRACE(x);
        ASSERT_NEAR(strictExp(x) / std::exp(x), 1.0, 1e-14);
    }
    for (float y = -20.0f; y <= 20.0f; y += 0.37f) {
        for (float x = -20.0f; x <= 20.0f; x += 0.41f) {
            SCOPED_TRACE(testing::Message() << y << ", " << x);
            const double expected = std::atan2(static_cast<double>(y), static_cast<double>(x));
            ASSERT_LE(ulpDistance(strictAtan2(y, x), static_cast<float>(expected)), 1);
        }
    }
    for (double x : {1e-300, 0.5, 1.5, 7.25, 1e10, 1e300}) {
        EXPECT_NEAR(strictLog(x) / std::log(x), 1.0, 1e-15);
    }
}

TEST(StrictMath, SpecialValues)
{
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
    EXPECT_EQ(strictExp(710.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(strictExp(-746.0), 0.0);
    EXPECT_TRUE(std::isnan(strictExp(std::numeric_limits<double>::quiet_NaN())));
    // The axes and the quadrants' signs, as the C library answers them.
    const float pi = 3.14159265f;
    EXPECT_EQ(strictAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(strictAtan2(1.0f, 0.0f), pi / 2.0f);
    EXPECT_EQ(strictAtan2(-1.0f, 0.0f), -pi / 2.0f);
    EXPECT_EQ(strictAtan2(0.0f, -1.0f), pi);
    EXPECT_EQ(strictAtan2(-0.0f, -1.0f), -pi);
    EXPECT_EQ(strictAtan2(1.0f, inf), 0.0f);
    EXPECT_EQ(strictAtan2(inf, -1.0f), pi / 2.0f);
    EXPECT_TRUE(std::isnan(strictAtan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    // Huge angles stay finite and in range.
    EXPECT_LE(std::fabs(strictSin(3.0e38f)), 1.0f);
}
