#pragma once
// The two percentile draws of the rules, each one step of the world's
// generator. Skill rolls count 1 to 100; the combat rules count 0 to 99.
#include <cstdint>

#include "halcyx/math/Random.h"

namespace kyv {

// The skill rolls' percentile: the 15-bit result mod 100, plus 1 (1..100).
int32_t percentileRoll(halcyx::Random& rng);
// The combat rules' d100: one uniform draw in [0, 100), truncated (0..99).
int32_t d100(halcyx::Random& rng);

} // namespace kyv
