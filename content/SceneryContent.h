#pragma once
// The scenery's content: the pictures of switched machines, the brain
// extractor, a spike trap, a power node, drifting leaves and a flash
// (staged for the sprite archive, sprites/scenery), the extractor's and the
// power node's own sounds (core/sound/game), and the scenery test mission
// with every scenery class (core/missions/test/scenery.mis).
#include "content/Generator.h"

namespace kyvcontent {

// Stages the scenery sprites; 0 on success.
int generateScenerySprites(const GeneratorContext& context);
// Writes the scenery sounds; 0 on success.
int generateScenerySounds(const GeneratorContext& context);
// Writes the scenery test mission and its speech file; 0 on success.
int generateSceneryMission(const GeneratorContext& context);

} // namespace kyvcontent
