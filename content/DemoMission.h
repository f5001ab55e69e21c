#pragma once
// The demo mission (core/missions/demo/demo.mis) and its speech file
// (demo.txt): the generated building map, items from the generated entity
// templates, a human and a computer seat on two teams, zones, variables,
// timers, objectives and the briefing, written by the game's mission writer.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the demo mission and its speech file; 0 on success.
int generateDemoMission(const GeneratorContext& context);

} // namespace kyvcontent
