#pragma once
// The art of the options screen: its top and bottom plates, the three page
// backings (knob wells, the provider and mode lists' glass, the four volume
// tracks), the tab row in each of its three states, the knob turned to each
// of its four choices, and the volume needles with the track's hit picture.
// Written as ZAR pictures under core/gui.
#include "content/Generator.h"

namespace kyvcontent {

// "gui/back/options_*", "gui/btn/optionstab1".."3", "gui/btn/radio1".."4", "gui/misc/volume_*".
int generateOptionsArt(const GeneratorContext& context);

} // namespace kyvcontent
