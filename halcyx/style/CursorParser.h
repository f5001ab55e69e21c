#pragma once
// The one-line text form of a cursor, used by the style file and the game's
// cursor table:  Cursor( image, Point( x, y ) )
// The image name is a run of characters up to the next blank, or a double-
// quoted string; blanks may stand between all other parts.
#include "halcyx/display/Cursor.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

// A new cursor (owned by the caller) with the shared image of the name, opaque
// black and the hot spot; null for malformed text, an empty image name or an
// image that cannot be loaded. Reports nothing.
RefPtr<Cursor> parseCursor(const WideString& text);

} // namespace halcyx
