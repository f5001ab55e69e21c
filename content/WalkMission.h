#pragma once
// The walk test mission (core/missions/test/walk.mis) and its scenario file
// (walk-scenario.txt): a stone yard split by a wall with a doorway, a
// standing actor in front of the doorway, and a block beyond the wall with
// a ladder up its face; the scenario walks an actor around the standing one,
// through the doorway and up the ladder.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the walk test mission and its scenario file; 0 on success.
int generateWalkMission(const GeneratorContext& context);

} // namespace kyvcontent
