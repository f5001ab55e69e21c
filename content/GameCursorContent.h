#pragma once
// The game's cursor table "gui/cursors.cfg" and its 25 cursor pictures, drawn
// here. The table goes into core/gui; the pictures are staged for the core
// sprite archive (pack/spr-sprites_0/gui/cursors/game/*.zar).
#include "content/Generator.h"

namespace kyvcontent {

// The folder, under the data folder, whose files the core sprite archive packs.
inline constexpr const char* spriteArchiveStage = "pack/spr-sprites_0";

// Writes the cursor table and stages the pictures; 0 on success.
int generateGameCursors(const GeneratorContext& context);

} // namespace kyvcontent
