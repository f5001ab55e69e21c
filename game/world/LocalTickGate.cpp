/*
 * Lets every tick run, and advances the world's seed base once per frame.
 */
#include "game/world/LocalTickGate.h"

#include "game/world/World.h"
#include "halcyx/math/Random.h"

namespace kyv {

bool LocalTickGate::canRunTick(const World& /*world*/)
{
    return true;
}

void LocalTickGate::runFrame(World& world)
{
    halcyx::Random generator;
    generator.seed = static_cast<uint32_t>(world.seedBase);
    // The returned value is dropped; the stepped seed is what counts.
    generator.next();
    world.seedBase = static_cast<int32_t>(generator.seed);
}

} // namespace kyv
