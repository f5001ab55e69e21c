#pragma once
// The game's linear congruential generator. Every peer of a network game
// runs the world in lock-step, so the arithmetic below is part of the
// game's behaviour: the same seed gives the same sequence everywhere.
// Users seed it by assigning `seed`; copying continues the same sequence
// independently.
#include <cstdint>

namespace halcyx {

class Random {
public:
    uint32_t seed = 0;

    // One step: the 15-bit value 0 to 32767.
    uint32_t next() { return step(); }
    // Next value in [0, 1): one step, the 15-bit value x 0.000030518.
    float unit();
    // a + unit x (b - a), one step.
    float range(float a, float b);
    // A standard normal deviate from two steps.
    float normal();
    // A normal value centred in [low, high] (spread deviations each side), clamped to it.
    float clampedNormal(float low, float high, float spread);

private:
    // One step: state = state x 214013 + 2531011 (mod 2^32); returns bits 16-30.
    uint32_t step();
};

} // namespace halcyx
