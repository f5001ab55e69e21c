#include "halcyx/math/Random.h"

#include "halcyx/math/StrictMath.h"

namespace halcyx {

namespace {

constexpr uint32_t kMultiplier = 214013u;
constexpr uint32_t kIncrement = 2531011u;
// Two steps at once: state x 214013^2 + 2531011 x 214014 (mod 2^32), that is
// 505908858 - state x 1443076087.
constexpr uint32_t kJumpConstant = 505908858u;
constexpr uint32_t kJumpMultiplier = 1443076087u;
constexpr float kUnitFactor = 0.000030518f;
constexpr float kAngleFactor = 0.000095875126f; // kUnitFactor x pi

uint32_t fifteenBits(uint32_t state)
{
    return (state >> 16) & 0x7fffu;
}

} // namespace

uint32_t Random::step()
{
    seed = seed * kMultiplier + kIncrement;
    return fifteenBits(seed);
}

float Random::unit()
{
    return static_cast<float>(step()) * kUnitFactor;
}

float Random::range(float a, float b)
{
    float u = unit();
    return a + u * (b - a);
}

float Random::normal()
{
    uint32_t r1 = fifteenBits(seed * kMultiplier + kIncrement);
    seed = kJumpConstant - seed * kJumpMultiplier;
    uint32_t r2 = fifteenBits(seed);
    float radius = strictSqrt(-2.0f * strictLog(static_cast<float>(r1) * kUnitFactor));
    return radius * strictCos(static_cast<float>(r2) * kAngleFactor);
}

float Random::clampedNormal(float low, float high, float spread)
{
    float n = normal();
    float v = low + (high - low) * (0.5f + n / (2.0f * spread));
    // Written so that a value that is not a number becomes a bound.
    float result = v < high ? v : high;
    return result > low ? result : low;
}

} // namespace halcyx
