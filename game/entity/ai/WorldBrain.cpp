/*
 * Answers a computer brain's questions by passing each one to the current world. One shared object
 * does this: fetching it again points it at the world that is current then, and the other methods
 * read through that pointer. Call forCurrentWorld first and test for null before asking anything.
 */
#include "game/entity/ai/WorldBrain.h"

#include "game/entity/EntityWorld.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace kyv {

WorldBrain* WorldBrain::forCurrentWorld()
{
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    if (world == nullptr)
        return nullptr;
    static WorldBrain answers(*world);
    // The static above is built only on the first successful call, so without this line a second
    // world would be answered from the first.
    answers.world_ = world;
    return &answers;
}

int32_t WorldBrain::worldMode()
{
    return world_->mode;
}

bool WorldBrain::isHumanPlayer(int32_t playerIndex)
{
    const Player* player = world_->findPlayer(playerIndex);
    return player != nullptr && player->isHuman();
}

EntityHandle WorldBrain::firstUnitOf(int32_t playerIndex)
{
    Player* player = world_->playerAt(playerIndex);
    return player != nullptr ? player->getMember(0) : EntityHandle();
}

void WorldBrain::endEntityTurn(EntityHandle unit)
{
    world_->endEntityTurn(unit);
}

bool WorldBrain::isOnExitGrid(EntityHandle unit)
{
    return world_->isOnExitGrid(unit);
}

float WorldBrain::turnCycleSeconds()
{
    return world_->roundSeconds;
}

bool WorldBrain::isSavedGameStreaming()
{
    return World::savedGameMode != 0;
}

halcyx::Random& WorldBrain::worldRandom()
{
    return world_->rng();
}

void WorldBrain::sayIdleSpeech(EntityHandle unit)
{
    world_->sayIdleSpeech(unit);
}

} // namespace kyv
