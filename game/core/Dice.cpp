/*
 * Both draws advance the caller's generator; a raw percentile result of 250 gives 51.
 */
#include "game/core/Dice.h"

#include "halcyx/math/Conversion.h"

namespace kyv {

int32_t percentileRoll(halcyx::Random& rng)
{
    return static_cast<int32_t>(rng.next() % 100u) + 1;
}

int32_t d100(halcyx::Random& rng)
{
    return halcyx::toIntChecked(rng.range(0.0f, 100.0f), 0, 99, 0);
}

} // namespace kyv
