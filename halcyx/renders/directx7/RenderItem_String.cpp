/*
 * Turns a line of text into one triangle list over the font texture. draw returns early without a
 * usable font or text, or when the line lies wholly above or below the clip, then walks the
 * characters with a pen that moves right, adding two triangles for each glyph that touches the
 * clip horizontally. Glyphs are kept or dropped whole, not cut. The drawing state is touched just
 * before the submission, so a label with nothing to show leaves it alone.
 */
#include "halcyx/renders/directx7/RenderItem_String.h"

#include <vector>

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/ImmediateDrawing.h"
#include "halcyx/display/directx7/TLVertex.h"
#include "halcyx/renders/directx7/DD7Font.h"

namespace halcyx {

RenderItem_String::RenderItem_String(DD7Font* font, int32_t x, int32_t y, uint32_t argb, const WideString& text,
                                     const Rect& clip)
    : font_(font), x_(x), y_(y), colour_(argb), text_(text), clip_(clip)
{
}

RenderItem_String::~RenderItem_String() = default;

const char* RenderItem_String::type() const
{
    return "String";
}

void RenderItem_String::draw(DD7Display& display)
{
    DD7Texture* texture = font_ ? font_->texture() : nullptr;
    if (texture == nullptr || !texture->hasSurface() || font_->glyphs().empty() || text_.isEmpty())
        return;
    const std::vector<GlyphRect>& glyphs = font_->glyphs();
    const float lineHeight = glyphs[0].bottom - glyphs[0].top;
    // The first glyph's height stands for the whole line; a line that merely touches an edge of
    // the clip still passes.
    if (!(static_cast<float>(y_) <= static_cast<float>(clip_.bottom) &&
          static_cast<float>(clip_.top) <= static_cast<float>(y_) + lineHeight))
        return;

    const uint32_t length = text_.length() < kMaxLength ? text_.length() : kMaxLength;
    std::vector<TLVertex> vertices;
    vertices.reserve(size_t(length) * 6);
    const float o = texture->halfScale;
    const float top = static_cast<float>(y_) + 0.5f - o;
    float pen = static_cast<float>(x_);
    for (uint32_t i = 0; i < length; ++i) {
        // Glyph 0 is character 32, so 'A' (65) is glyph 33. The signed 64-bit type lets codes
        // below 32 turn negative and fail the test instead of wrapping.
        const int64_t index = int64_t{text_[i]} - 32;
        if (index < 0 || index >= static_cast<int64_t>(glyphs.size())) {
            pen += 8.0f;
            continue;
        }
        const GlyphRect& g = glyphs[static_cast<size_t>(index)];
        const float w = g.right - g.left;
        const float h = g.bottom - g.top;
        if (pen <= static_cast<float>(clip_.right) && static_cast<float>(clip_.left) <= pen + w) {
            const float left = pen + 0.5f - o;
            const float right = pen + w + o + 0.5f;
            const float bottom = static_cast<float>(y_) + h + o + 0.5f;
            const float u0 = g.left * texture->texelU;
            const float u1 = g.right * texture->texelU;
            const float v0 = g.top * texture->texelV;
            const float v1 = g.bottom * texture->texelV;
            const auto vertex = [&](float x, float y, float u, float v) {
                vertices.push_back(TLVertex{x, y, kGlyphDepth, kGlyphRhw, colour_, u, v});
            };
            vertex(left, top, u0, v0);
            vertex(right, top, u1, v0);
            vertex(left, bottom, u0, v1);
            vertex(right, top, u1, v0);
            vertex(left, bottom, u0, v1);
            vertex(right, bottom, u1, v1);
        }
        // Moved for clipped glyphs too, so later ones keep their place: from 10, a glyph 7 wide
        // leads to 17, and a character without a glyph then leads to 25.
        pen += w;
    }
    if (vertices.empty())
        return;
    // Consecutive labels share the block. The box and sprite items set their own kind, which
    // forces it to be applied again; other drawing that changes the state must do likewise. The
    // texture is bound every time, since the kind doesn't tell which font was used.
    if (ImmediateDrawing::lastDrawKind != kString) {
        ImmediateDrawing::applyBlock(display, GTexA);
        ImmediateDrawing::lastDrawKind = kString;
    }
    ImmediateDrawing::bindTexture(display, 0, texture);
    ImmediateDrawing::drawVertices(display, platform::CanvasPrimitive::triangleList, vertices.data(),
                                   static_cast<int32_t>(vertices.size()));
}

} // namespace halcyx
