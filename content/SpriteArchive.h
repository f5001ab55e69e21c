#pragma once
// The core sprite archive core/spr-sprites_0.kyv, whose presence start-up
// checks: every file staged below pack/spr-sprites_0 by the generators that
// run before it, packed into one archive.
#include <filesystem>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/Generator.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace kyvcontent {

// The frames a generator wrote under scratch/<name>/ imported as one
// animation named name; null when they cannot be.
halcyx::RefPtr<halcyx::SpriteAnimation> importScratchAnimation(const std::filesystem::path& scratch,
                                                               const std::string& name);

// Writes the frames (one rotation) under scratch/<name>/ and imports them as
// the animation of that name; null on failure.
halcyx::RefPtr<halcyx::SpriteAnimation> importCanvasFrames(const std::filesystem::path& scratch,
                                                           const std::string& name, const std::vector<Canvas>& frames);

// Appends a sequence of the animation: each entry a frame, or a control code
// (negative) whose operand follows it.
void addCodedSequence(halcyx::Sprite& sprite, const char* name, uint16_t animation,
                      const std::vector<int16_t>& entries);

// Packs the staged files into the archive; 0 on success.
int generateSpriteArchive(const GeneratorContext& context);

} // namespace kyvcontent
