#pragma once
// The full-screen pictures, painted here as procedural scenes of a burned-out
// march country and written as 800 x 600 JPEGs through the engine's writer:
// the seven wait pictures (core/gui/wait, each with a dark band for the
// progress bar 57 to 75 pixels above the bottom), the title screen with the
// game's name, the end screens and the backdrops of the credits and quotes.
#include "content/Generator.h"

namespace kyvcontent {

// The wait pictures and the front-end pictures (core/gui/wait, core/gui/back).
int generateSceneArt(const GeneratorContext& context);

} // namespace kyvcontent
