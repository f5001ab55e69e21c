#pragma once
// The double-byte (GB2312) glyphs shared by every font: set up once when the
// first font is made, and drawn for codes of two characters of 160 to 255.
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
// The glyph index of a double-byte code: (hi - 0xA1) x 94 + (lo - 0xA1) for
// both bytes within 0xA1..0xFE; -1 for any other code (above 0xFFFF among them).
int32_t doubleByteGlyphIndex(uint32_t code);
// The glyph of a double-byte code at a size (12, 16 or 24), or null (borrowed);
// null for a code without glyph index or another size.
ImageZAR* getDoubleByteGlyph(uint32_t code, int32_t size);

} // namespace halcyx
