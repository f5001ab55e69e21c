/*
 * Each call asks again for the current world; without one, draws continue a single function-local
 * generator that keeps its state between calls.
 */
#include "game/core/combat/CombatWorld.h"

#include "game/world/World.h"

namespace kyv {

World* CombatWorld::world()
{
    return World::current.get();
}

halcyx::Random& CombatWorld::rng()
{
    if (World* current = world())
        return current->rng();
    static halcyx::Random detached;
    return detached;
}

void CombatWorld::printMessage(const char* text)
{
    if (World* current = world())
        current->printMessage("%s", text);
}

} // namespace kyv
