#pragma once
// The core sprite archive core/spr-sprites_0.kyv, whose presence start-up
// checks: every file staged below pack/spr-sprites_0 by the generators that
// run before it, packed into one archive.
#include <filesystem>
#include <string>

#include "content/Generator.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace kyvcontent {

// The frames a generator wrote under scratch/<name>/ imported as one
// animation named name; null when they cannot be.
halcyx::RefPtr<halcyx::SpriteAnimation> importScratchAnimation(const std::filesystem::path& scratch,
                                                               const std::string& name);

// Packs the staged files into the archive; 0 on success.
int generateSpriteArchive(const GeneratorContext& context);

} // namespace kyvcontent
