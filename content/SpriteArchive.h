#pragma once
// The core sprite archive core/spr-sprites_0.kyv, whose presence start-up
// checks: every file staged below pack/spr-sprites_0 by the generators that
// run before it, packed into one archive.
#include "content/Generator.h"

namespace kyvcontent {

// Packs the staged files into the archive; 0 on success.
int generateSpriteArchive(const GeneratorContext& context);

} // namespace kyvcontent
