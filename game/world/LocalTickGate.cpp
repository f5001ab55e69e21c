#include "game/world/LocalTickGate.h"

#include "game/world/World.h"

namespace kyv {

bool LocalTickGate::canRunTick(const World& /*world*/)
{
    return true;
}

void LocalTickGate::runFrame(World& world)
{
    world.seedBase = world.tickCount;
}

} // namespace kyv
