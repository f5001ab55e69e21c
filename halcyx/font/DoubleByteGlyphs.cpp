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

int32_t doubleByteGlyphIndex(uint32_t code)
{
    constexpr uint32_t kFirst = 0xA1;
    constexpr uint32_t kLast = 0xFE;
    constexpr uint32_t kPerRow = 94;
    if (code > 0xFFFF)
        return -1;
    const uint32_t hi = code >> 8;
    const uint32_t lo = code & 0xFF;
    if (hi < kFirst || hi > kLast || lo < kFirst || lo > kLast)
        return -1;
    return static_cast<int32_t>((hi - kFirst) * kPerRow + (lo - kFirst));
}

ImageZAR* getDoubleByteGlyph(uint32_t code, int32_t size)
{
    if (doubleByteGlyphIndex(code) < 0 || (size != 12 && size != 16 && size != 24))
        return nullptr;
    // Without glyph sources every double-byte code draws nothing.
    return nullptr;
}

} // namespace halcyx
