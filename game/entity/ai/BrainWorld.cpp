#include "game/entity/ai/BrainWorld.h"

#include "game/entity/EntityWorld.h"
#include "halcyx/math/Random.h"

namespace kyv {

BrainWorld::~BrainWorld() = default;

BrainWorld& BrainWorld::current()
{
    if (auto* world = dynamic_cast<BrainWorld*>(EntityWorld::current()))
        return *world;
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
