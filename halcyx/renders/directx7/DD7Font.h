#pragma once
// The hardware render's label font: one texture holding every glyph of a
// font image, with the rectangle of each glyph (character codes from 32
// upward, in code order) in texture pixels. Parked on a font, it is the
// font's render data, whose texture the display releases and restores.
#include <vector>

#include "halcyx/display/directx7/DD7Texture.h"
#include "halcyx/display/directx7/DD7TexturePixels.h"
#include "halcyx/font/FontRenderData.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class DD7Display;
class Image;

class DD7Font : public FontRenderData {
public:
    // A font with an empty glyph table and no texture.
    DD7Font() = default;

    // A font whose texture and glyph table the display makes from the font
    // image; null when no texture results.
    static RefPtr<DD7Font> create(DD7Display& display, Image* fontImage);

    // "DD7Font".
    WideString className() const override;
    // 4.
    uint32_t memorySize() const override;

    // Lets the texture's surface go (the texture stays).
    void releaseTextureSurface() override;
    // The texture made again on a DirectDraw 7 display (DD7Display::restoreTexture).
    void restoreTexture(Object& display) override;

    // The texture (null once released with its surface gone) and the glyph rectangles.
    DD7Texture* texture() const { return texture_.get(); }
    void setTexture(RefPtr<DD7Texture> texture) { texture_ = std::move(texture); }
    const std::vector<GlyphRect>& glyphs() const { return glyphs_; }
    std::vector<GlyphRect>& glyphs() { return glyphs_; }

private:
    RefPtr<DD7Texture> texture_;
    std::vector<GlyphRect> glyphs_;
};

} // namespace halcyx
