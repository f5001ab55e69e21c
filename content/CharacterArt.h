#pragma once
// The character screen's art: its creation and review backings, the filler
// pieces of the full frame, the name-row buttons, arrows, plus and minus,
// tag boxes, the skill slider and the three tab faces (ZAR pictures under
// core/gui), and the seven portrait lists (core/tables), which name the
// squad portraits under gui/char.
#include "content/Generator.h"

namespace kyvcontent {

// "gui/back/CharCreate", "CharReview", "Char_filler", "CharRightFill", the "gui/btn/" faces and the lists.
int generateCharacterArt(const GeneratorContext& context);

} // namespace kyvcontent
