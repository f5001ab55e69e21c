#pragma once
// The user's folders under the search path: saved games, characters and the
// scratch folder of the current game with its warning file.
#include "halcyx/string/WideString.h"

namespace kyv {

// Creates "user", "user/save", "user/char" and the current folder, and writes its warning file.
void createUserFolders();
// Deletes every file under the current folder; its sub-folders stay.
void cleanCurrentFolder();
// Deletes every file under the folder, recursively; folders are kept.
void cleanFolder(const halcyx::WideString& folder);

} // namespace kyv
