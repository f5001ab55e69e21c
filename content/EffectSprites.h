#pragma once
// The pictures of blood and sparks that the combat effects show: the wound
// sprays by the size of the hit ("sprites/impactfx/bloodspurting.spr",
// "bloodspraying.spr", "bloodgushing.spr"), the sparks of machines
// ("robotsparks.spr"), the stains of a bleeding walker ("BloodTrails.spr",
// whose frame is the size of the stain), the invisible flight of a
// Gauss slug ("Projectile Invisi.spr") and the flamer's tongue of flame
// ("flame.spr"). Blood is painted white so the effect's tint colours it.
// Staged for the core sprite archive.
#include "content/Generator.h"

namespace kyvcontent {

// Stages the blood, spark, invisible flight and flame sprites; 0 on success.
int generateEffectSprites(const GeneratorContext& context);

} // namespace kyvcontent
