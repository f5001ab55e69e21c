#pragma once
// The built-in test movie (core/movies/test.mkv): 320 x 240, 30 frames at
// 15 frames a second. Four colour bars scroll across the upper part; a row
// of 30 cells along the bottom counts the frames (cells 0..n lit white on
// frame n, the rest dark grey); a 440 Hz tone plays under it.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the test movie; 0 on success.
int generateMovies(const GeneratorContext& context);

} // namespace kyvcontent
