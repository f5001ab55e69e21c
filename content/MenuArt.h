#pragma once
// The art of the in-game game menu and skill window: their backings and the
// skill buttons' up and down faces, sized so the widest usable skill name
// fits in the large font. Written as ZAR pictures under core/gui.
#include <cstdint>

#include "content/Generator.h"

namespace kyvcontent {

class Canvas;

// The in-game panels' steel: a dark gradient with grain, a rim and a bevel over the whole canvas.
void steelPlate(Canvas& canvas);
// A console window of dark green glass sunk into the plate, with an amber edge.
void glassWell(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A well of pale paper in a steel rim, where the description panels set their dark letters.
void paperWell(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);

// "gui/back/menu", "gui/back/talentrix", "gui/btn/skill_up" and "gui/btn/skill_dn".
int generateMenuArt(const GeneratorContext& context);

} // namespace kyvcontent
