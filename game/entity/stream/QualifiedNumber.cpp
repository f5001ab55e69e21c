/*
 * Tests a value against a number drawn from a range, so with unequal bounds the same value can
 * pass once and fail the next time.
 */
#include "game/entity/stream/QualifiedNumber.h"

#include <algorithm>

#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"

namespace kyv {

void QualifiedNumber::clear()
{
    mode = 0;
    first = 0;
    second = 0;
}

int32_t QualifiedNumber::random(halcyx::Random& rng) const
{
    // Sorted because range takes the low bound first: 7 and 3 draw over 3 to 7.
    const float low = static_cast<float>(std::min(first, second));
    const float high = static_cast<float>(std::max(first, second));
    return halcyx::toIntChecked(rng.range(low, high));
}

bool QualifiedNumber::test(int32_t value, halcyx::Random& rng, void (*report)(const char* message)) const
{
    // A draw of 5 lets 4 pass in mode 0, 6 in mode 1 and 5 in mode 2.
    const int32_t r = random(rng);
    switch (mode) {
    case 0:
        return value < r;
    case 1:
        return value > r;
    case 2:
        return value == r;
    default:
        if (report != nullptr)
            report("invalid qualified number mode");
        return false;
    }
}

} // namespace kyv
