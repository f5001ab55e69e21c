#pragma once
// The chance that a stray round of a burst strikes a bystander near the line
// of fire. It shares its units, searches and attack check with the chance to
// hit, but weighs the terms its own way: the shooter's skill, accuracy and a
// still aim spare bystanders, while closeness to the line of fire, darkness
// and an injured shooter endanger them. It draws nothing.
#include "game/core/AttackCheck.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

class Entity;

// The chance (0 .. 40) that one stray round aimed at the impact point strikes the bystander; use it only when
// no failure flag is set. The raw chance keeps the unclamped sum.
AttackCheck bystanderHitChance(Entity& attacker, const halcyx::Vector3& impact, Entity& bystander, Entity& weapon);

} // namespace kyv
