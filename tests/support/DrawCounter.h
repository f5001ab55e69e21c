#pragma once
// Counts the draws a piece of code took from a generator, without a hook in
// the engine: a copy of the state before the call is stepped until it meets
// the state after it. Later rule tests assert draw counts and order with it.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "halcyx/math/Random.h"

namespace kyv::test {

// Steps between two states of one generator: how many draws lead from
// `before` to `after`; -1 when the states do not meet within `limit` steps.
inline int32_t drawsBetween(const halcyx::Random& before, const halcyx::Random& after, int32_t limit = 1 << 16)
{
    halcyx::Random walker = before;
    for (int32_t steps = 0; steps <= limit; ++steps) {
        if (walker.seed == after.seed)
            return steps;
        walker.next();
    }
    return -1;
}

// The draws a call takes from the generator: drawsBetween the states before and after it.
template <typename Call> int32_t drawsTakenBy(halcyx::Random& rng, Call&& call)
{
    const halcyx::Random before = rng;
    call();
    return drawsBetween(before, rng);
}

// The state one step before a given state (the generator's step undone).
inline uint32_t stateBefore(uint32_t state)
{
    // Newton's iteration gives 214013's inverse mod 2^32 (each round doubles the correct bits).
    uint32_t inverse = 214013u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    return (state - 2531011u) * inverse;
}

// A seed whose next draws give 15-bit results passing the tests in order
// (tests[i] judges draw i); 0 when none is found. Lets a test choose its
// rolls: seedForDraws({[](uint32_t r) { return r % 100 == 95; }, ...}).
using DrawTest = std::function<bool(uint32_t)>;
inline uint32_t seedForDraws(std::initializer_list<DrawTest> tests)
{
    const DrawTest* first = tests.begin();
    for (uint32_t result = 0; result < 0x8000u; ++result) {
        if (!(*first)(result))
            continue;
        for (uint32_t rest = 0; rest < 0x20000u; ++rest) {
            // The state after the first draw: the result in bits 16-30, the other bits free.
            const uint32_t after = ((rest >> 16) << 31) | (result << 16) | (rest & 0xffffu);
            halcyx::Random probe;
            probe.seed = after;
            bool all = true;
            for (const DrawTest* t = first + 1; t != tests.end() && all; ++t)
                all = (*t)(probe.next());
            if (all)
                return stateBefore(after);
        }
    }
    return 0;
}

// The draw test of a skill roll's percentile (1..100) equal to a value.
inline DrawTest percentileIs(int32_t value)
{
    return [value](uint32_t result) { return static_cast<int32_t>(result % 100u) + 1 == value; };
}

} // namespace kyv::test
