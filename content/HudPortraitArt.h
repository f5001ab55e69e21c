#pragma once
// The squad portrait's and the HUD bar controls' art and sounds: character
// portraits (with "no_char" for a name without one), the 14 rank badges,
// the action-point dots, the faces of the panel, stance, sentry, overwatch,
// map, text and squad buttons, and the in-game button clicks.
#include "content/Generator.h"

namespace kyvcontent {

// "gui/char/", "gui/rank/", "gui/misc/ap_dot_*", the HUD "gui/btn/" faces and their "sound/game/" clicks.
int generateHudPortraitArt(const GeneratorContext& context);

} // namespace kyvcontent
