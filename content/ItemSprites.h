#pragma once
// The pictures of the carried items and of their shots: every item sprite
// ("sprites/items/<look>.spr") with its map picture ("default") and its big
// and small inventory icons ("guibig", "guismall"); the projectiles in
// flight and the impact sparks and blasts ("sprites/impactfx/..."), whose
// "default" sequence shows a hit and "floor" a miss, the blasts sending the
// explosion sound cue. Painted here, imported with the engine's animation
// importer and staged for the core sprite archive.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Stages the item, projectile and impact sprites; 0 on success.
int generateItemSprites(const GeneratorContext& context);
// The sprite files the generator stages, below the archive root.
std::vector<std::string> itemSpriteFiles();

} // namespace kyvcontent
