#pragma once
// The built-in sounds, synthesised here: short enveloped tones and noise
// bursts written as 16-bit PCM WAV files (core/sound/...).
#include "content/Generator.h"

namespace kyvcontent {

// Writes the user interface sounds (core/sound/gui), the match countdown beep
// (core/sound/game), the demo mission's ambience (core/sound/ambient) and the
// test tone (core/sound/test); 0 on success.
int generateSounds(const GeneratorContext& context);

} // namespace kyvcontent
