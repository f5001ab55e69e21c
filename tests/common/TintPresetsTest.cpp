// The colour tables: sizes, scaling of bytes and percentages, and the
// wrapping of team and encounter indices.
#include <gtest/gtest.h>

#include "common/TintPresets.h"

namespace kyv {
namespace {

using halcyx::SpriteTint;

// True when the tint holds exactly what makeTintPreset makes of the bytes and percentages.
bool holds(const SpriteTint& t, int r, int g, int b, int w1, int w2)
{
    // About 1/255. Floats are compared exactly below, so the check must multiply by this same
    // constant; dividing by 255 could differ in the last bit.
    const float perByte = 0.003921569f;
    return t.colour.r == static_cast<float>(r) * perByte && t.colour.g == static_cast<float>(g) * perByte &&
        t.colour.b == static_cast<float>(b) * perByte && t.amount == static_cast<float>(w1) * 0.01f &&
        t.desaturation == static_cast<float>(w2) * 0.01f;
}

TEST(TintPresets, TablesHoldTheirEntries)
{
    // Fatal checks, because the cases below index up to the last entry of each table.
    ASSERT_EQ(teamTintPresets.size(), 16u);
    ASSERT_EQ(skinTintPresets.size(), 8u);
    ASSERT_EQ(hairTintPresets.size(), 9u);
    ASSERT_EQ(encounterTintPresets.size(), 8u);
    struct Case {
        const SpriteTint& tint;
        int r, g, b, w1, w2;
    };
    // Each row gives an entry, its three colour bytes, then amount and desaturation in percent.
    const Case cases[] = {
        {teamTintPresets[0], 255, 0, 0, 75, 50},       {teamTintPresets[8], 255, 255, 255, 75, 100},
        {teamTintPresets[9], 128, 67, 0, 100, 50},     {teamTintPresets[15], 128, 0, 62, 100, 50},
        {skinTintPresets[3], 50, 30, 10, 75, 50},      {skinTintPresets[7], 255, 255, 255, 100, 100},
        {hairTintPresets[5], 255, 145, 20, 75, 50},    {hairTintPresets[7], 0, 0, 0, 100, 100},
        {hairTintPresets[8], 255, 255, 255, 100, 100}, {encounterTintPresets[4], 0, 160, 255, 25, 50},
        {encounterTintPresets[7], 0, 0, 0, 50, 50},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The index is added because a failed holds would otherwise say only that it was false.
        EXPECT_TRUE(holds(c.tint, c.r, c.g, c.b, c.w1, c.w2)) << "case " << i;
    }
}

TEST(TintPresets, BytesAndPercentagesScaleBySinglePrecisionConstants)
{
    const SpriteTint t = makeTintPreset(0, 128, 255, 75, 100);
    EXPECT_EQ(t.colour.r, 0.0f);
    EXPECT_EQ(t.colour.g, 128.0f * 0.003921569f);
    EXPECT_EQ(t.colour.b, 255.0f * 0.003921569f);
    // 75 times 0.01f must round to exactly 0.75f, and 100 times it to exactly 1.0f.
    EXPECT_EQ(t.amount, 0.75f);
    EXPECT_EQ(t.desaturation, 1.0f);
}

TEST(TintPresets, TeamAndEncounterIndicesWrap)
{
    // With 16 team entries, 17 wraps to entry 1 and 16 to entry 0, whose values match the first
    // case of the table test.
    EXPECT_TRUE(holds(teamTintPreset(17), 255, 135, 0, 100, 50));
    EXPECT_TRUE(holds(teamTintPreset(16), 255, 0, 0, 75, 50));
    EXPECT_TRUE(holds(encounterTintPreset(9), 15, 150, 0, 50, 50));
    // With 8 entries, -1 must wrap to the last one, 7. The % operator alone would leave -1 in C++,
    // so negative indices need their own handling.
    EXPECT_TRUE(holds(encounterTintPreset(-1), 0, 0, 0, 50, 50));
}

} // namespace
} // namespace kyv
