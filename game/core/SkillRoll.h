#pragma once
// Skill rolls: a percentile roll against a chance, then a second roll that
// decides whether the success or failure is critical. Both draw from the
// world's generator; a skill roll always takes exactly two draws, first and
// second, which is part of the lock-step contract between peers.
#include <cstdint>

#include "game/core/RollResult.h"
#include "halcyx/math/Random.h"

namespace kyv {

class Attributes;

// Rolls a skill use with a chance in percent (it may exceed 100) and a critical bonus (the final criticalChance).
RollResult rollSkill(halcyx::Random& rng, const Attributes& actor, int32_t chance, int32_t criticalBonus);
// The second half of a skill roll: draws the critical roll and judges a margin.
RollResult rollOutcome(halcyx::Random& rng, const Attributes& actor, int32_t margin, int32_t criticalBonus);

} // namespace kyv
