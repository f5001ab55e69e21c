#pragma once
// The effects test mission (core/missions/test/effects.mis): a stone yard at
// night with three armed units of the human seat facing three dummies of a
// second seat across it: a gunner with a minigun (bursts only) and its rounds, a
// grenadier with a frag grenade and a burner with a flamer and its fuel, the
// arms in their packs and tagged so that a command script can name them.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the effects test mission; 0 on success.
int generateEffectsMission(const GeneratorContext& context);

} // namespace kyvcontent
