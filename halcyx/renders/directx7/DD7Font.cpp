/*
 * Keeps a label font's glyph texture and glyph table, which the display makes together, and lets
 * the texture's surface be released and restored.
 */
#include "halcyx/renders/directx7/DD7Font.h"

#include "halcyx/display/directx7/DD7Display.h"

namespace halcyx {

RefPtr<DD7Font> DD7Font::create(DD7Display& display, Image* fontImage)
{
    RefPtr<DD7Font> font = makeRef<DD7Font>();
    font->texture_ = display.createFontTexture(fontImage, font->glyphs_);
    if (!font->texture_)
        return nullptr;
    return font;
}

void DD7Font::releaseTextureSurface()
{
    if (texture_ && texture_->surface)
        texture_->releaseSurface();
}

void DD7Font::restoreTexture(Object& display)
{
    // Another kind of display leaves the texture alone; otherwise the result replaces the held
    // reference.
    if (auto* dd7 = dynamic_cast<DD7Display*>(&display); dd7 != nullptr && texture_)
        texture_ = dd7->restoreTexture(texture_);
}

WideString DD7Font::className() const
{
    return WideString("DD7Font");
}

uint32_t DD7Font::memorySize() const
{
    return 4;
}

} // namespace halcyx
