#pragma once
// The area of an attack shape: who stands inside the sphere a blast, a spray,
// a burst, a cone or a radial attack reaches. The plain search answers in the
// map's walk order (the AI asks it too); the attack shapes take its answer
// without blocking objects and ordered by distance from the attacker, ties by
// table index, so every peer meets the candidates in the same order.
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;

// The entities inside the shape's sphere, in the map search's order ("Radius": the weapon's blast radius around
// the point; "Radial": range + 3 around the attacker; else range + 3 around the point that far toward the aim).
std::vector<EntityHandle> collectAttackArea(Entity& attacker, Entity& weapon, const halcyx::Vector3& point,
                                            const halcyx::WideString& shape);

// collectAttackArea without blocking objects, nearest to the attacker first (ties by table index).
std::vector<EntityHandle> attackCandidates(Entity& attacker, Entity& weapon, const halcyx::Vector3& point,
                                           const halcyx::WideString& shape);

} // namespace kyv
