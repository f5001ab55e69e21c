#pragma once
// The default style of the built-in content: "gui/def_style.cfg" with our own
// colours and timings, and the cursor pictures and panel wallpaper it names,
// all drawn here. The font strips it names come from the font generator.
#include "content/Generator.h"

namespace kyvcontent {

// The style file, the cursors (core/gui/cursors) and the wallpaper (core/gui/style).
int generateStyle(const GeneratorContext& context);

} // namespace kyvcontent
