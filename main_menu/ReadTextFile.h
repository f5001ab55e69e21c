#pragma once
// Whole text files as text: 16-bit text that begins with the UTF-16
// little-endian byte-order mark, or 8-bit text taken byte for character.
#include "halcyx/string/WideString.h"

namespace halcyx {
class File;
}

namespace kyv {

// The rest of the file from its current position as text.
halcyx::WideString readTextFile(halcyx::File& file);

} // namespace kyv
