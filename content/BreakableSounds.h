#pragma once
// The sounds of the objects that can be shot to pieces (core/sound/game/...):
// for every sound type a breakable offers, its idle hum ("<type>Default",
// looping) and its breaking ("<type>Death"), and the four debris and four
// metal explosions a breakable falls back on ("DebrisExplosion1" ...
// "MetalExplosion4"). Synthesised here.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Writes the breakable sounds; 0 on success.
int generateBreakableSounds(const GeneratorContext& context);
// The sound names the generator writes, below "sound/game/", without ".wav".
std::vector<std::string> breakableSoundNames();

} // namespace kyvcontent
