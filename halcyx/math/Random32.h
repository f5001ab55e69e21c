#pragma once
// A 55-word subtractive generator with 32-bit outputs.
#include <cstdint>

namespace halcyx {

class Random32 {
public:
    // A generator whose table words are all 0 (seed it before use).
    Random32() = default;

    // Stores the seed and initialises the table.
    void seed(uint32_t s);
    // The seed given last.
    uint32_t seedValue() const { return seed_; }
    // Next 32-bit output.
    uint32_t next();
    // Next value in [0, 1]: output x 2^-32.
    float unit() { return range(0.0f, 1.0f); }
    // a + output x 2^-32 x (b - a).
    float range(float a, float b);

private:
    uint32_t seed_ = 0;
    uint32_t table_[55] = {};
    int i_ = 0;
    int j_ = 31;
};

} // namespace halcyx
