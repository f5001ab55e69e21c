/*
 * Pins the experience curve from both sides: experienceForLevel against known thresholds,
 * levelForExperience against totals at and around them, and then the two against each other up to
 * kMaxLevel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/Experience.h"

namespace kyv {
namespace {

TEST(ExperienceCurve, ThresholdsKeepTwoLeadingDigitsRoundedDown)
{
    struct Case {
        int32_t level;
        int32_t experience;
    };
    // Levels below 2 need nothing, and levels past 50 answer with the 410000000 of level 50
    // instead of growing further.
    const Case cases[] = {
        {-5, 0},         {0, 0},          {1, 0},          {2, 1000},       {9, 30000},
        {15, 170000},    {16, 210000},    {17, 260000},    {18, 330000},    {20, 510000},
        {23, 1000000},   {25, 1500000},   {30, 4800000},   {35, 14000000},  {40, 44000000},
        {44, 100000000}, {45, 130000000}, {50, 410000000}, {51, 410000000}, {1000, 410000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(experienceForLevel(c.level), c.experience) << "level " << c.level;
}

TEST(ExperienceCurve, LevelIsTheHighestWhoseThresholdIsReached)
{
    struct Case {
        int64_t experience;
        int32_t level;
    };
    // A total below zero gives level 0, while zero is already level 1.
    const Case cases[] = {
        {-1, 0},
        {std::numeric_limits<int64_t>::min(), 0},
        {0, 1},
        {999, 1},
        {1000, 2},
        {169999, 14},
        {170000, 15},
        {209999, 15},
        {210000, 16},
        {409999999, 49},
        {410000000, 50},
        {std::numeric_limits<int32_t>::max(), 50},
        {std::numeric_limits<int64_t>::max(), 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelForExperience(c.experience), c.level) << "experience " << c.experience;
}

TEST(ExperienceCurve, EveryThresholdStartsItsLevel)
{
    // Starts at 2 because levels 0 and 1 share the threshold 0, so strict growth would fail at 1.
    for (int32_t level = 2; level <= kMaxLevel; ++level) {
        EXPECT_LT(experienceForLevel(level - 1), experienceForLevel(level)) << level;
        EXPECT_EQ(levelForExperience(experienceForLevel(level)), level);
        // One point short still belongs to the level before: 999 gives 1, 1000 gives 2.
        EXPECT_EQ(levelForExperience(int64_t{experienceForLevel(level)} - 1), level - 1);
    }
}

} // namespace
} // namespace kyv
