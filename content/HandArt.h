#pragma once
// The hand slots of the HUD bar: for each hand the slot's face up and down,
// the magazine well and the aimed-shot box off and on (core/gui/btn), and the
// sounds of switching items and of the aimed-shot box (core/sound/game).
#include "content/Generator.h"

namespace kyvcontent {

// The sixteen hand pictures and the two hand sounds.
int generateHandArt(const GeneratorContext& context);

} // namespace kyvcontent
