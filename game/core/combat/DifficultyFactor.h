#pragma once
// The difficulty setting's weight on a fight between a human player's side
// and a computer's: it scales damage and shifts the chance to hit.
namespace kyv {

class Entity;

// The factor of the world's difficulty (0 .. 4: 0.7, 1.0, 1.3, 2.0, 5.0; any other 1.0) for an attack of the
// attacker on the target: the factor when a computer's unit attacks a human's, its inverse the other way round,
// 1.0 otherwise and always in a multiplayer game.
float difficultyDamageFactor(Entity& attacker, Entity& target);

} // namespace kyv
