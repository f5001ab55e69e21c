#pragma once
// A comparison against a number or a number range: a mode (0 less than,
// 1 more than, 2 exactly) and two 16-bit numbers that bound the range.
#include <cstdint>

namespace halcyx {
class Random;
}

namespace kyv {

struct QualifiedNumber {
    uint8_t mode = 0;
    int16_t first = 1;
    int16_t second = 1;

    // Mode 0, numbers 1 and 1.
    QualifiedNumber() = default;
    // Sets the mode and both numbers.
    QualifiedNumber(uint8_t mode_, int16_t first_, int16_t second_) : mode(mode_), first(first_), second(second_) {}
    // Sets all three to 0.
    void clear();
    // One draw over the range (either order), truncated toward zero.
    int32_t random(halcyx::Random& rng) const;
    // Compares value with one draw by the mode; an unknown mode hands
    // "invalid qualified number mode" to report (when given) and answers false.
    bool test(int32_t value, halcyx::Random& rng, void (*report)(const char* message) = nullptr) const;

    friend bool operator==(const QualifiedNumber& a, const QualifiedNumber& b)
    {
        return a.mode == b.mode && a.first == b.first && a.second == b.second;
    }
};

} // namespace kyv
