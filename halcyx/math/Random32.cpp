/*
 * Steps a 55-word table by wrapping unsigned subtraction, and range() scales the words that next()
 * yields.
 */
#include "halcyx/math/Random32.h"

namespace halcyx {

void Random32::seed(uint32_t s)
{
    seed_ = s;
    table_[54] = s;
    uint32_t x = 1;
    uint32_t y = s;
    for (int k = 0; k < 54; ++k) {
        table_[(21 * k) % 55] = x;
        uint32_t t = y - x;
        y = x;
        x = t;
    }
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 55; ++i) {
            table_[i] -= table_[(i + 31) % 55];
        }
    }
    i_ = 0;
    j_ = 31;
}

uint32_t Random32::next()
{
    // Both indices advance before use, so the first call after seed() computes table_[1] -=
    // table_[32].
    i_ = (i_ + 1) % 55;
    j_ = (j_ + 1) % 55;
    table_[i_] -= table_[j_];
    return table_[i_];
}

float Random32::range(float a, float b)
{
    double u = static_cast<double>(next()) * (1.0 / 4294967296.0);
    // u stays below 1, yet rounding to float can reach b: output 4294967295 over 0 to 1 gives
    // 1.0f.
    return static_cast<float>(static_cast<double>(a) + u * (static_cast<double>(b) - a));
}

} // namespace halcyx
