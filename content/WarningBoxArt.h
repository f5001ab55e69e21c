#pragma once
// The backing of the in-game status icons ("gui/back/warningbox"): a small
// dark plate with an amber rim, wide enough for a status word in the large
// console font. Written as a ZAR picture with alpha under core/gui/back.
#include "content/Generator.h"

namespace kyvcontent {

// Writes "gui/back/warningbox.zar"; 0 on success.
int generateWarningBoxArt(const GeneratorContext& context);

} // namespace kyvcontent
