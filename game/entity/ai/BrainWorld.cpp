#include "game/entity/ai/BrainWorld.h"

#include "game/entity/EntityWorld.h"
#include "game/entity/ai/WorldBrain.h"
#include "halcyx/math/Random.h"

namespace kyv {

BrainWorld::~BrainWorld() = default;

BrainWorld& BrainWorld::current()
{
    // Every brain asks at every event: the answer is worked out once for each
    // current world (the casts would cost more than the questions).
    static BrainWorld* resolved = nullptr;
    static uint64_t resolvedGeneration = 0;
    const uint64_t generation = EntityWorld::currentGeneration();
    if (resolved != nullptr && resolvedGeneration == generation)
        return *resolved;
    static BrainWorld neutral;
    resolved = &neutral;
    if (auto* world = dynamic_cast<BrainWorld*>(EntityWorld::current()))
        resolved = world;
    // The game's world sits below the AI classes and is read through its own answers.
    else if (WorldBrain* answers = WorldBrain::forCurrentWorld())
        resolved = answers;
    resolvedGeneration = generation;
    return *resolved;
}

halcyx::Random& BrainWorld::worldRandom()
{
    // Outside a world nothing depends on the draws; they still come from one generator.
    static halcyx::Random detached;
    return detached;
}

} // namespace kyv
