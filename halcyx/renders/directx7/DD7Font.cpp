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

WideString DD7Font::className() const
{
    return WideString("DD7Font");
}

uint32_t DD7Font::memorySize() const
{
    return 4;
}

} // namespace halcyx
