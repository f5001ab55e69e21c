#pragma once
// The quick-save file: one saved game under "user/save/" whose name is the
// game text "mission_quickSaveFile". The in-game quick save and quick load
// and the title screen's quick load build its path here, so they always
// meet at the same file.
#include "halcyx/string/WideString.h"

namespace kyv {

// The name used when the text is missing or is no simple file name.
inline constexpr const char* kDefaultQuickSaveName = "quicksave";

// True for a simple file name: 1 to 64 letters, digits, '_', '-', '.' or
// blanks, not starting with '.' or a blank (no folder, drive or escape).
bool isSimpleFileName(const halcyx::WideString& name);
// The name from the text when it is a simple file name, else the default.
halcyx::WideString quickSaveName(const halcyx::WideString& text);
// "user/save/" + the name of the game text "mission_quickSaveFile" + ".sav".
halcyx::WideString quickSavePath();

} // namespace kyv
