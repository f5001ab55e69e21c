#pragma once
// The answer of an attack check: the chance to hit in percent, the chance
// before clamping and the failure flags.
#include <cstdint>

namespace kyv {

class AttackCheck {
public:
    // Chance 0, no failure.
    AttackCheck() = default;
    // A check with the given values.
    AttackCheck(uint8_t chance_, int16_t rawChance_, uint16_t failureFlags_)
        : chance(chance_), rawChance(rawChance_), failureFlags(failureFlags_)
    {
    }

    uint8_t chance = 0;
    int16_t rawChance = 0;
    uint16_t failureFlags = 0; // bit i: failure reason i applies
};

} // namespace kyv
