#include "game/core/Experience.h"

#include <array>
#include <cmath>

#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

// The thresholds of levels 1-15 are fixed; from 16 on each is 1.25 times
// the one before, kept to its two leading digits rounded down.
constexpr std::array<int32_t, 16> kFixedThresholds = {0,     0,     1000,  2000,  4000,  7000,   10000,  15000,
                                                      20000, 30000, 45000, 60000, 80000, 100000, 130000, 170000};

// 170000 x 1.25^(level - 15) as a float, cut to its two leading decimal digits.
int32_t scaledThreshold(int32_t level)
{
    // Multiplying by 1.25 (exactly x + x / 4) step by step in double keeps
    // every step an exact IEEE operation, the same on every machine.
    double scaled = 170000.0;
    for (int32_t i = 15; i < level; ++i)
        scaled *= 1.25;
    const float d = static_cast<float>(scaled);
    // h = 10^(floor(log10(d)) - 1), the place of the second digit; found by
    // comparing with powers of ten, which doubles and floats hold exactly here.
    double power = 1.0;
    while (power * 10.0 <= static_cast<double>(d))
        power *= 10.0;
    const float h = static_cast<float>(power / 10.0);
    const float kept = std::floor(d / h) * h;
    return halcyx::toIntChecked(kept);
}

// Every level's threshold, index = level (index 0 unused).
std::array<int32_t, kMaxLevel + 1> computeThresholds()
{
    std::array<int32_t, kMaxLevel + 1> table{};
    for (int32_t level = 1; level <= kMaxLevel; ++level)
        table[level] = level < 16 ? kFixedThresholds[level] : scaledThreshold(level);
    return table;
}

const std::array<int32_t, kMaxLevel + 1>& thresholds()
{
    static const std::array<int32_t, kMaxLevel + 1> table = computeThresholds();
    return table;
}

} // namespace

int32_t experienceForLevel(int32_t level)
{
    if (level < 1)
        return 0;
    return thresholds()[level < kMaxLevel ? level : kMaxLevel];
}

int32_t levelForExperience(int64_t experience)
{
    if (experience < 0)
        return 0;
    int32_t level = 1;
    while (level < kMaxLevel && thresholds()[level + 1] <= experience)
        ++level;
    return level;
}

} // namespace kyv
