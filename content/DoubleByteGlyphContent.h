#pragma once
// The double-byte glyph sources: the three 1-bit glyph matrices and the
// three work images the engine builds double-byte glyphs through.
#include <cstdint>
#include <vector>

#include "content/Generator.h"

namespace kyvcontent {

// The glyph matrices "GLYPHMATRIX12/16/24.zqw" and the work images
// "Chinese12/16/24.png", in core/.
int generateDoubleByteGlyphs(const GeneratorContext& context);

// The matrix of one size (12, 16 or 24): every glyph of the GB2312 grid that
// the size holds, synthesised from its index; empty for another size.
std::vector<uint8_t> synthesiseGlyphMatrix(int32_t size);

} // namespace kyvcontent
