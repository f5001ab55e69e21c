#pragma once
// The sounds of the placed fixtures (core/sound/game/*.wav): the lock
// rattle, unlock and pick sounds and their electronic kinds, the opening,
// closing and destruction of the doors' sound types, the foot locker's
// rummage, opening and closing, and the terminal's granted and denied
// chimes, under the names the fixtures compose. Synthesised here.
#include <string>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// Writes the fixture sounds; 0 on success.
int generateFixtureSounds(const GeneratorContext& context);
// The sound names the generator writes, below "sound/game/", without ".wav".
std::vector<std::string> fixtureSoundNames();

} // namespace kyvcontent
