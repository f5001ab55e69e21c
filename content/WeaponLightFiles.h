#pragma once
// The light entity files of the weapon light effects ("entities/lights/
// weapons/..."): for every file the effect table names, a light coloured
// after its effect. Muzzle flashes and impact flashes flicker through a
// short text once and then remove themselves; the glow of a projectile
// repeats its text and goes with the flight it follows.
#include <string>

#include "content/Generator.h"
#include "halcyx/math/Vector3.h"

namespace kyvcontent {

// Writes the weapon light files into the core folder; 0 on success.
int generateWeaponLightFiles(const GeneratorContext& context);
// Writes one light entity file (a content path below core) from its description and colour; 0 on success.
int writeLightFile(const GeneratorContext& context, const std::string& path, const std::string& description,
                   const halcyx::Vector3& colour);

} // namespace kyvcontent
