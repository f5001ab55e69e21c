#pragma once
// The experience curve: how much experience each character level needs.
// Levels run from 1 (no experience) to 50; totals are taken in 64 bits so
// that sums past the 32-bit range still find their level.
#include <cstdint>

namespace kyv {

// The highest character level.
inline constexpr int32_t kMaxLevel = 50;

// Experience needed to reach a level: 0 below level 1, the level-50 value above it.
int32_t experienceForLevel(int32_t level);
// The level an experience total reaches: 0 below 0, at most 50.
int32_t levelForExperience(int64_t experience);

} // namespace kyv
