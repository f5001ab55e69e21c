#pragma once
// The name and the description a screen shows for an entity: the text
// tables' look-ups (Language) fed with the entity's "customName" and
// "Display Name", whether it is an actor, and the current world's mission
// text table.
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;

// The name to show for the entity.
halcyx::WideString getEntityName(Entity& entity);
// The description to show for the entity: its kind's; none when it bears a name of its own.
halcyx::WideString getEntityDescription(Entity& entity);

} // namespace kyv
