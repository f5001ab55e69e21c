#pragma once
// kyvtool sound-render: plays a sound file through the offline mixer into a WAV file.
#include "tools/kyvtool/Commands.h"

namespace kyvtool {

// sound-render <sound-file> <out.wav> [--seconds N]: renders the sound as the
// game plays it (44.1 kHz stereo) and prints the level of the result.
int soundRender(const Arguments& arguments);

} // namespace kyvtool
