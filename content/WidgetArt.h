#pragma once
// The themed widget art of the game's screens, drawn here: the button faces
// and their pressed and released overlays, check box, slider knob, digit
// strips of the spinners, the message and input box backings, the pull-down
// backing and the player colour swatch. Written as ZAR pictures (with alpha)
// under core/gui, found by their names without extension.
#include "content/Generator.h"

namespace kyvcontent {

// Every picture of the themed widgets (core/gui/btn, core/gui/misc, core/gui/font, core/gui/back).
int generateWidgetArt(const GeneratorContext& context);

} // namespace kyvcontent
