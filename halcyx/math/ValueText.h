#pragma once
// Reads the text forms of the small value types that configuration files
// hold: "Integer3( x, y, z )" and "Point( x, y )". Blanks between the parts
// are skipped; the word is matched letter by letter; text after the closing
// ")" is ignored. With `bare` allowed, the word and the "(" may be left out.
#include <cstdint>
#include <string_view>

#include "halcyx/math/Integer3.h"
#include "halcyx/math/Point.h"

namespace halcyx {

// The three integers of an Integer3 text; false (out untouched) when a part is missing or wrong.
bool readInteger3Text(std::string_view text, bool bare, Integer3& out);
// The two integers of a Point text; false (out untouched) when a part is missing or wrong.
bool readPointText(std::string_view text, bool bare, Point& out);

} // namespace halcyx
