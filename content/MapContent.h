#pragma once
// The generated maps, built in code on the generated tiles and written with
// the engine's map writer into core/maps: "one_region.map" and
// "two_regions.map", each a "<mapManager>" block holding a small ground with
// a two-storey house (the second with the house across the regions' border).
#include "content/Generator.h"

namespace kyvcontent {

// Writes the map files; the tiles must have been generated. 0 on success.
int generateMaps(const GeneratorContext& context);

} // namespace kyvcontent
