#include "halcyx/font/DoubleByteGlyphs.h"

namespace halcyx {

bool hasMarkedTextMarker(const char16_t* text, uint32_t length)
{
    if (length < markedTextMarkerLength)
        return false;
    for (uint32_t i = 0; i < markedTextMarkerLength; ++i) {
        if (text[i] != markedTextMarker[i])
            return false;
    }
    return true;
}

void initDoubleByteGlyphs()
{
    // No glyph sources are installed yet: nothing to load.
}

ImageZAR* getDoubleByteGlyph(uint32_t, int32_t)
{
    // Without glyph sources every double-byte code draws nothing.
    return nullptr;
}

} // namespace halcyx
