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

} // namespace halcyx
