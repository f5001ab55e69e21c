#pragma once
// The HUD bar's own art: the bar's long backing, the squad panel behind the
// small portraits, the minimap's unit circles and its five noise frames.
// Written as ZAR pictures under core/gui.
#include "content/Generator.h"

namespace kyvcontent {

// "gui/back/game_bar_long", "gui/back/game_bar_panel", "gui/misc/mmap/circle1",
// "gui/misc/mmap/circle5" and "gui/misc/minimap_noise0000" to "...0004".
int generateHudBarArt(const GeneratorContext& context);

} // namespace kyvcontent
