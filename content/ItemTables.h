#pragma once
// The game tables about items: the entity files a character may take along
// into a multiplayer game (core/tables/multiplayer items.txt).
#include "content/Generator.h"

namespace kyvcontent {

// Writes the item tables; 0 on success.
int generateItemTables(const GeneratorContext& context);

} // namespace kyvcontent
