#include "game/entity/ai/BrainWorld.h"

#include "game/entity/EntityWorld.h"
#include "game/entity/ai/WorldBrain.h"
#include "halcyx/math/Random.h"

namespace kyv {

BrainWorld::~BrainWorld() = default;

BrainWorld& BrainWorld::current()
{
    if (auto* world = dynamic_cast<BrainWorld*>(EntityWorld::current()))
        return *world;
    // The game's world sits below the AI classes and is read through its own answers.
    if (WorldBrain* answers = WorldBrain::forCurrentWorld())
        return *answers;
    static BrainWorld neutral;
    return neutral;
}

halcyx::Random& BrainWorld::worldRandom()
{
    // Outside a world nothing depends on the draws; they still come from one generator.
    static halcyx::Random detached;
    return detached;
}

} // namespace kyv
