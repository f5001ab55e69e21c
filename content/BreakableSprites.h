#pragma once
// The pictures of the objects that can be shot to pieces
// ("sprites/breakables/<name>.spr"): the intact object ("default") and its
// break, a burst of fire that leaves the scorched wreck ("Death", ending on
// the wreck). Painted here, imported with the engine's animation importer
// and staged for the core sprite archive.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Stages the breakable sprites; 0 on success.
int generateBreakableSprites(const GeneratorContext& context);
// The sprite files the generator stages, below the archive root.
std::vector<std::string> breakableSpriteFiles();

} // namespace kyvcontent
