#pragma once
// The art of the in-game game menu and skill window: their backings and the
// skill buttons' up and down faces, sized so the widest usable skill name
// fits in the large font. Written as ZAR pictures under core/gui.
#include "content/Generator.h"

namespace kyvcontent {

// "gui/back/menu", "gui/back/talentrix", "gui/btn/skill_up" and "gui/btn/skill_dn".
int generateMenuArt(const GeneratorContext& context);

} // namespace kyvcontent
