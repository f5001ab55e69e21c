#pragma once
// The in-game pop-up art: the accuracy pop-up's backing, the aimed-shot
// target window's backing and one body silhouette for every physical type
// of the race table. Written as ZAR pictures (with alpha) under core/gui.
#include "content/Generator.h"

namespace kyvcontent {

// "gui/back/accuracy", "gui/back/target" and the "gui/target/" silhouettes.
int generatePopupArt(const GeneratorContext& context);

} // namespace kyvcontent
