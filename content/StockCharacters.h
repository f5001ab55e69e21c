#pragma once
// The stock multiplayer characters: a character file for each
// (core/characters/multiplayer/*.chr), made from the generated soldier
// templates by the game's character writer, and the list of them that the
// squad screen offers (core/tables/mplayer.txt, one file a line).
#include <string>
#include <utility>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// The names and stories the character selection shows: "name_" and "desc_" with each stock character's
// display name, with its texts.
std::vector<std::pair<std::string, std::string>> stockCharacterStories();

// Writes the stock character files and their list; 0 on success.
int generateStockCharacters(const GeneratorContext& context);

} // namespace kyvcontent
