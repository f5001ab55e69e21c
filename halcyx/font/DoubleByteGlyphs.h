#pragma once
// The double-byte (GB2312) glyphs shared by every font: set up once when the
// first font is made, and drawn for codes of two characters of 160 or more.
#include <cstdint>

#include "halcyx/image/ImageZAR.h"

namespace halcyx {

// A text starting with these 7 characters is drawn and measured without
// them; while it is drawn, fonts of 24 pixels or more use 24-pixel glyphs.
inline constexpr char16_t markedTextMarker[] = u"~ZQWPPP";
inline constexpr uint32_t markedTextMarkerLength = 7;

// True when the text starts with the marker.
bool hasMarkedTextMarker(const char16_t* text, uint32_t length);
// Makes the double-byte glyph sources ready (once per process).
void initDoubleByteGlyphs();
// The glyph of a double-byte code at a size (12, 16 or 24), or null (borrowed).
ImageZAR* getDoubleByteGlyph(uint32_t code, int32_t size);

} // namespace halcyx
