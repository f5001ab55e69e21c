#pragma once
// The pictures of the placed fixtures ("sprites/fixtures/..."): a door with
// "Closed", "Death" and the opening, opened and closing sequences for both
// swings ("In", "Out"), a wall switch and a foot locker with "Closed",
// "Opening", "Opened" and "Closing", and an alarm box. The movements send
// the -44 sound cue at their first frame, so the door and the locker sound
// their opening and closing and the door its destruction. Painted here,
// imported with the engine's animation importer and staged for the core
// sprite archive.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Stages the fixture sprites; 0 on success.
int generateFixtureSprites(const GeneratorContext& context);
// The sprite files the generator stages, below the archive root.
std::vector<std::string> fixtureSpriteFiles();

} // namespace kyvcontent
