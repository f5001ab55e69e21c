#pragma once
// The sprites entities are drawn with: the selection circle under units
// (sprites/misc/circle.spr) and a unit (sprites/units/soldier.spr) with a
// "default" stance and its actions in eight directions, whose sequences use
// every control code of the sequence player. The frames are painted here as
// PNG files, imported with the engine's animation importer and staged for
// the core sprite archive.
#include "content/Generator.h"

namespace kyvcontent {

// Stages the circle and unit sprites; 0 on success.
int generateUnitSprites(const GeneratorContext& context);

} // namespace kyvcontent
