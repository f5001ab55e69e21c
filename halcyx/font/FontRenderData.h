#pragma once
// What a render parks on a font (Font::setRenderData): its own texture form
// of the font. The display lets the texture's surface go before it recreates
// its buffers and has the texture made again afterwards, through the font
// manager, which holds the fonts.
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class FontRenderData : public Object {
public:
    // Lets the texture's surface go when it has one; the texture itself stays, to be made again.
    virtual void releaseTextureSurface() = 0;
    // Makes the texture again on the display that recreated its buffers (a display of another kind changes nothing).
    virtual void restoreTexture(Object& display) = 0;
};

} // namespace halcyx
