#pragma once
// The entity templates (".ent" files under core/entities) that the game's
// tables and missions name, the carried weapons, rounds and armour (see
// ItemContent), the natural weapons, the actor entities (a soldier per armour, a
// critter, a robot and a gun turret) and the demo squad's units, made from short
// descriptions through the game's own entity record writer.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the entity templates; 0 on success.
int generateEntityTemplates(const GeneratorContext& context);

} // namespace kyvcontent
