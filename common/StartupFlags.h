#pragma once
// The start-up flags and folders of the game, set once from the command line
// before start-up and read by the game's parts. The display options and the
// music switch that the command line also sets live with the engine parts
// that read them (halcyx/display/DisplayOptions.h, halcyx/sound/SoundOptions.h).
#include "halcyx/string/WideString.h"

namespace kyv {

// The sound manager is started (true); "-nosound" or a failed sound start clears it.
extern bool soundEnabled;
// Folders given with "-path", joined by ';' (empty: none).
extern halcyx::WideString modPath;
// The replay the game client opens when not empty (nothing sets it).
extern halcyx::WideString replayName;
// The scratch folder of the current game, emptied when the game ends.
inline constexpr const char16_t* currentFolder = u"user/$$current$$/";

} // namespace kyv
