#pragma once
// The built-in campaign (core/campaigns/kyv.cam): a world map of 10 x 8
// cells with its movement picture and cell pictures, three core locations
// (the first visited, with the party on it; the second a bunker), a special
// that morphs and one met once, random forces of the stock actor templates,
// two landscapes and three prefab characters, written by the game's own
// campaign writer; and the missions it names, written by the mission writer.
#include "content/Generator.h"

namespace kyvcontent {

// Writes the campaign's missions, their speech files and the campaign file; 0 on success.
int generateCampaign(const GeneratorContext& context);

} // namespace kyvcontent
