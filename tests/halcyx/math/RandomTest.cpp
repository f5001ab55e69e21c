#include <gtest/gtest.h>

#include <cmath>

#include "halcyx/math/Random.h"
#include "halcyx/math/Random32.h"

using namespace halcyx;

// Golden values worked out from the generator's definition, not from this code:
//   state' = state * 214013 + 2531011 (mod 2^32), r = (state' >> 16) & 0x7fff,
//   unit = float(r) * 0.000030518f, where 0.000030518f = 0x1.0000e8p-15.
// From state 0:
//   1: 0*214013 + 2531011                  = 2531011    r = 2531011 >> 16 = 38
//   2: 2531011*214013 + 2531011 mod 2^32   = 505908858  r = 7719
//   3:                                       3539360597 r = 21238
//   4:                                       159719620  r = 2437
//   5:                                       2727824503 r = 8855
//   6:                                       773150046  r = 11797
// The units are the float products 38 * 0x1.0000e8p-15 = 0x1.300114p-10 and so on.
TEST(Random, GoldenSequenceFromStateZero)
{
    struct Step {
        uint32_t state;
        float unit;
    };
    const Step golden[] = {
        {2531011u, 0x1.300114p-10f},   // r 38, about 0.0011597
        {505908858u, 0x1.e271b6p-3f},  // r 7719
        {3539360597u, 0x1.4bd92cp-1f}, // r 21238
        {159719620u, 0x1.30a114p-4f},  // r 2437
        {2727824503u, 0x1.14b8fap-2f}, // r 8855
        {773150046u, 0x1.70a94ep-2f},  // r 11797
    };
    Random rng;
    rng.seed = 0;
    for (const Step& g : golden) {
        SCOPED_TRACE(g.state);
        float u = rng.range(0.0f, 1.0f);
        EXPECT_EQ(rng.seed, g.state);
        EXPECT_EQ(u, g.unit);
    }
}

// From state 12345: states 2644521496 (r 7584), 1255958651 (r 19164),
// 3837989202 (r 25795); range(-3, 7) = -3 + u * 10 in floats:
// u = 0.23144852 -> -0.68551493, u = 0.58484697 -> 2.8484697, u = 0.78721184 -> 4.8721185.
TEST(Random, RangeScalesTheUnit)
{
    Random rng;
    rng.seed = 12345;
    const float golden[] = {-0.6855149269104004f, 2.8484697341918945f, 4.8721184730529785f};
    for (float g : golden) {
        EXPECT_EQ(rng.range(-3.0f, 7.0f), g);
    }
    EXPECT_EQ(rng.seed, 3837989202u);

    // A degenerate range returns its bound and still advances the state.
    rng.seed = 0;
    EXPECT_EQ(rng.range(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(rng.seed, 2531011u);
    // a > b gives values in (b, a].
    rng.seed = 0;
    float v = rng.range(1.0f, 0.0f);
    EXPECT_GT(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}

// normal: r1 from the first step, r2 from the second, state jumps by two steps
// (505908858 - state * 1443076087). Result, all in floats:
//   sqrt(-2 ln(r1 * 0.000030518f)) * cos(r2 * 0.000095875126f).
// From 0: r1 38, r2 7719: u1 = 0.001159684, ln = -6.7596078, radius 3.6768486,
//   angle 0.74006009, cos 0.73842806, result 2.7150881; state 505908858.
// Next: r1 21238, r2 2437 -> radius 0.9312858, cos 0.97282833 -> 0.90598118; state 159719620.
// Next: r1 8855, r2 11797 -> radius 1.6176875, cos 0.42571998 -> 0.68868184; state 773150046.
TEST(Random, NormalIsOneJumpOfTwoSteps)
{
    struct Draw {
        uint32_t state;
        float value;
    };
    const Draw golden[] = {
        {505908858u, 2.715088129043579f},
        {159719620u, 0.905981183052063f},
        {773150046u, 0.6886818408966064f},
    };
    Random rng;
    for (const Draw& g : golden) {
        SCOPED_TRACE(g.state);
        EXPECT_EQ(rng.normal(), g.value);
        EXPECT_EQ(rng.seed, g.state);
    }
}

// clampedNormal(0, 10, 3) from 0: n = 2.7150881, v = 10 * (0.5 + n / 6) = 9.5251465.
TEST(Random, ClampedNormalStaysInsideItsRange)
{
    Random rng;
    EXPECT_EQ(rng.clampedNormal(0.0f, 10.0f, 3.0f), 9.525146484375f);
    EXPECT_EQ(rng.seed, 505908858u);

    // The state whose next 15-bit value is 0: ln 0 is -infinity, the deviate
    // infinite, and the clamp turns it into a bound.
    const uint32_t zeroNext = 2708534849u; // 2708534849 * 214013 + 2531011 = 0 (mod 2^32)
    rng.seed = zeroNext;
    EXPECT_TRUE(std::isinf(Random(rng).normal()));
    float v = rng.clampedNormal(0.0f, 10.0f, 3.0f);
    EXPECT_TRUE(v == 0.0f || v == 10.0f);
    // An empty range gives its bound even when the arithmetic gives no number.
    rng.seed = zeroNext;
    EXPECT_EQ(rng.clampedNormal(4.0f, 4.0f, 3.0f), 4.0f);

    for (uint32_t s = 0; s < 2000; ++s) {
        rng.seed = s * 2654435761u;
        float c = rng.clampedNormal(0.0f, 10.0f, 3.0f);
        ASSERT_GE(c, 0.0f);
        ASSERT_LE(c, 10.0f);
    }
}

TEST(Random, CopyContinuesTheSameSequenceIndependently)
{
    Random a;
    a.seed = 777;
    a.unit();
    Random b = a;
    float fromA[3] = {a.unit(), a.unit(), a.unit()};
    for (float v : fromA) {
        EXPECT_EQ(b.unit(), v);
    }
    EXPECT_EQ(a.seed, b.seed);
}

// Random32 seeded on a fresh generator (all table words 0), worked out from the
// definition: table[54] = s; x = 1, y = s; for k = 0..53 table[21k mod 55] = x,
// (x, y) = (y - x, x); four rounds of table[i] -= table[(i + 31) mod 55];
// i = 0, j = 31; each output: i++, j++ (mod 55), table[i] -= table[j].
TEST(Random32, GoldenOutputsAfterSeeding)
{
    struct Case {
        uint32_t seed;
        uint32_t outputs[5];
    };
    const Case cases[] = {
        {0u, {0x64f62330u, 0x42a7c892u, 0xd8a12780u, 0xbd256032u, 0x89bc2fecu}},
        {12345u, {0x6ad79ac6u, 0xaa8bfe9bu, 0xf489e3c0u, 0x7705e6abu, 0x10a88856u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random32 rng;
        rng.seed(c.seed);
        EXPECT_EQ(rng.seedValue(), c.seed);
        for (uint32_t expected : c.outputs) {
            EXPECT_EQ(rng.next(), expected);
        }
    }
}

TEST(Random32, RangeMapsTheOutput)
{
    Random32 a;
    a.seed(0);
    // First output 0x64f62330 = 1693852464: 1693852464 / 2^32 = 0.39438075
    EXPECT_FLOAT_EQ(a.unit(), 0.39438075f);
    // Second output 0x42a7c892 = 1118292114 -> 0.26037264; range(10, 20) = 12.603726
    EXPECT_FLOAT_EQ(a.range(10.0f, 20.0f), 12.603726f);
}
