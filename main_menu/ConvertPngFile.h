#pragma once
// The picture converter of the content tools: one PNG file into a ZAR image
// beside it.
#include "halcyx/string/WideString.h"

namespace kyv {

// Writes the picture of the path as a ZAR image of the same folder and name
// with the extension "zar" (an existing one is overwritten). Every failure
// is a warning; true in every case, so a batch goes on with the next file.
bool convertPngFile(const halcyx::WideString& path);

} // namespace kyv
