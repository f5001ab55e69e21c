#pragma once
// The game tables about items: the entity files a character may take along
// into a multiplayer game (core/tables/multiplayer items.txt).
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Writes the item tables; 0 on success.
int generateItemTables(const GeneratorContext& context);
// The entity files the multiplayer items table lists, in table order.
const std::vector<std::string>& multiplayerItemPaths();

} // namespace kyvcontent
