/*
 * Supplies the base font's defaults, which keep no render data, and a free drawString that hands
 * over to the font's virtual one.
 */
#include "halcyx/font/Font.h"

namespace halcyx {

bool fontDebugOutput = false;

WideString Font::className() const
{
    return WideString("Font");
}

Object* Font::getRenderData() const
{
    return nullptr;
}

void Font::setRenderData(Object*)
{
}

Image& drawString(Image& image, const Point& at, Font& font, const WideString& text, const Rect* clip)
{
    font.drawString(image, at, text, clip);
    return image;
}

} // namespace halcyx
