#pragma once
// The tiles the map is built from, painted here as shaded boxes and written
// with the engine's own tile writer into core/tiles: the two stand-ins for a
// missing and a damaged tile file, a 6 x 1 x 6 floor, walls along x and z,
// a post, a roof, a stair, a window, a trellis, a cover, a ladder, an exit
// grid and an animated water floor; and the world editor's two clips of
// those tiles under core/editor/clips, one in the older clip form.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the tile files; 0 on success.
int generateTiles(const GeneratorContext& context);

} // namespace kyvcontent
