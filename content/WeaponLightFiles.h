#pragma once
// The light entity files of the weapon light effects ("entities/lights/
// weapons/..."): for every file the effect table names, a light coloured
// after its effect. Muzzle flashes and impact flashes flicker through a
// short text once and then remove themselves; the glow of a projectile
// repeats its text and goes with the flight it follows.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the weapon light files into the core folder; 0 on success.
int generateWeaponLightFiles(const GeneratorContext& context);

} // namespace kyvcontent
