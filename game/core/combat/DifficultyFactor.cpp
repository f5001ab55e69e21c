/*
 * Weighs an attack by the world's difficulty setting, with a neutral 1.0 whenever there is no
 * world, a player is not found, or the sides are not one human and one computer.
 */
#include "game/core/combat/DifficultyFactor.h"

#include "game/entity/Entity.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace kyv {

namespace {

float difficultyTableFactor(int32_t difficulty)
{
    switch (difficulty) {
    case 0:
        return 0.7f;
    case 1:
        return 1.0f;
    case 2:
        return 1.3f;
    case 3:
        return 2.0f;
    case 4:
        return 5.0f;
    default:
        return 1.0f;
    }
}

} // namespace

float difficultyDamageFactor(Entity& attacker, Entity& target)
{
    World* world = World::current.get();
    if (world == nullptr || world->isMultiplayerGame())
        return 1.0f;
    const float factor = difficultyTableFactor(world->options.difficulty);
    const Player* attackerPlayer = world->findPlayer(attacker.playerIndex());
    const Player* targetPlayer = world->findPlayer(target.playerIndex());
    if (attackerPlayer == nullptr || targetPlayer == nullptr)
        return 1.0f;
    // At setting 3 the table gives 2.0, so a human's attack on a computer weighs 0.5. No table
    // value is 0, which the division relies on.
    if (attackerPlayer->isHuman() && targetPlayer->isComputer())
        return 1.0f / factor;
    if (attackerPlayer->isComputer() && targetPlayer->isHuman())
        return factor;
    return 1.0f;
}

} // namespace kyv
