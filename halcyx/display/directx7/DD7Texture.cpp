/*
 * Derives a texture's coordinates and drawn size once, at construction, so that drawing code such
 * as drawTile just reads them.
 */
#include "halcyx/display/directx7/DD7Texture.h"

namespace halcyx {

// The surface and image sizes are divisors below, so none may be 0.
DD7Texture::DD7Texture(std::unique_ptr<platform::CanvasTexture> surface_, int32_t imageWidth, int32_t imageHeight,
                       int32_t surfaceWidth, int32_t surfaceHeight, int32_t shift_)
    : surface(std::move(surface_)),
      width(imageWidth),
      height(imageHeight),
      scaledWidth(imageWidth << shift_),
      scaledHeight(imageHeight << shift_),
      shift(shift_)
{
    const float scale = static_cast<float>(1u << shift_);
    // A picture 48 wide on a surface 64 wide gives uMax 0.75, which keeps the padding out of the
    // drawn area.
    uMax = static_cast<float>(imageWidth) / static_cast<float>(surfaceWidth);
    vMax = static_cast<float>(imageHeight) / static_cast<float>(surfaceHeight);
    texelU = 1.0f / static_cast<float>(surfaceWidth);
    texelV = 1.0f / static_cast<float>(surfaceHeight);
    invWidth = 1.0f / static_cast<float>(imageWidth);
    invHeight = 1.0f / static_cast<float>(imageHeight);
    scaledTexelU = texelU / scale;
    scaledTexelV = texelV / scale;
    // Shift 2 gives scale 4 and halfScale 2; an unreduced texture gets 0, so drawTile adds no
    // margin.
    halfScale = shift_ != 0 ? scale * 0.5f : 0.0f;
}

DD7Texture::~DD7Texture()
{
    surface.reset();
    secondSurface.reset();
    sourceImage = nullptr;
}

WideString DD7Texture::className() const
{
    return WideString("DD7Texture");
}

uint32_t DD7Texture::memorySize() const
{
    return 4;
}

} // namespace halcyx
