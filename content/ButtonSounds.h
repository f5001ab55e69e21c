#pragma once
// The sounds of the themed widgets, synthesised here: short clicks, thunks
// and ticks, one for each kind of control (core/sound/game/*.wav).
#include "content/Generator.h"

namespace kyvcontent {

// The widget sounds of core/sound/game.
int generateButtonSounds(const GeneratorContext& context);

} // namespace kyvcontent
