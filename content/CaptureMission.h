#pragma once
// The capture-the-flag test mission (core/missions/test/capture.mis): a stone
// yard with a flag of each of two teams, the computer seat's runner beside
// its own flag, and room for four peers. Units and flags are tagged so that a
// command script can name them.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the capture-the-flag test mission; 0 on success.
int generateCaptureMission(const GeneratorContext& context);

} // namespace kyvcontent
