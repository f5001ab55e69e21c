#pragma once
// Reading a text file as a list of lines (name lists and the like).
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

// Appends the file's non-empty lines (8-bit text, LF or CR LF, at most 254
// characters a line: the rest of a longer one is the next line); a file that
// does not open adds nothing.
void readTextLines(const halcyx::WideString& path, std::vector<halcyx::WideString>& lines);

} // namespace kyv
