#pragma once
// The traps test mission (core/missions/test/traps.mis): a stone yard where a
// sapper of the human seat carries a pressure mine, a trigger mine, a radio
// trigger, a timer mine and a first-aid kit, a bomber stands by with a second
// timer mine, and raiders of a computer seat wait across the yard. Units and
// items are tagged so that a command script can name them.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the traps test mission; 0 on success.
int generateTrapsMission(const GeneratorContext& context);

} // namespace kyvcontent
