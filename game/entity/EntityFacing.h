#pragma once
// Turning an entity to face a point.
#include "halcyx/math/Vector3.h"

namespace kyv {

class Entity;

// Turns the entity to face the point (nothing when it stands there).
void turnEntityToward(Entity& entity, const halcyx::Vector3& point);

} // namespace kyv
