#pragma once
// What attack resolution asks of the world it runs in: the world itself,
// its generator and its game messages. Outside a world (tools, editors)
// the draws come from one detached generator and messages go nowhere.
#include "halcyx/math/Random.h"

namespace kyv {

class World;

class CombatWorld {
public:
    // The current world; null when there is none.
    static World* world();
    // The world's generator, or the detached one without a world.
    static halcyx::Random& rng();
    // Prints a game message through the world (nothing without one).
    static void printMessage(const char* text);
};

} // namespace kyv
