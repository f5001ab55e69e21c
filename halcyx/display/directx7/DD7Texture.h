#pragma once
// A texture made from an image by the DirectDraw 7 display: its surface on
// the 3D device, the picture's size within the surface, the texture
// coordinates derived from both, where the picture is drawn and under which
// key and slot it is filed, and the image it was made from when it can be
// rebuilt after its surface was lost.
#include <cstdint>
#include <memory>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "platform/CanvasTexture.h"

namespace halcyx {

class DD7Texture : public Object {
public:
    // Over the surface (may be null): the picture of imageWidth x imageHeight
    // on a surface of surfaceWidth x surfaceHeight, reduced by shift halvings.
    DD7Texture(std::unique_ptr<platform::CanvasTexture> surface, int32_t imageWidth, int32_t imageHeight,
               int32_t surfaceWidth, int32_t surfaceHeight, int32_t shift);
    // Releases the surface, the second surface and the source image.
    ~DD7Texture() override;

    // "DD7Texture".
    WideString className() const override;
    // 4.
    uint32_t memorySize() const override;
    // Whether the surface is there and usable (not lost with its device).
    bool hasSurface() const { return surface && !surface->isLost(); }
    // Lets the surface go (the texture can be rebuilt from its source image).
    void releaseSurface() { surface.reset(); }

    std::unique_ptr<platform::CanvasTexture> surface;
    std::unique_ptr<platform::CanvasTexture> secondSurface;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    float uMax = 0.0f;
    float vMax = 0.0f;
    float texelU = 0.0f;
    float texelV = 0.0f;
    float scaledTexelU = 0.0f;
    float scaledTexelV = 0.0f;
    float invWidth = 0.0f;
    float invHeight = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    int32_t scaledWidth = 0;
    int32_t scaledHeight = 0;
    int32_t shift = 0;
    float halfScale = 0.0f;
    int32_t key = 0;
    int32_t slot = 0;
    int32_t slotCount = 0;
    uint32_t userValue = 0;
    RefPtr<Image> sourceImage;
};

} // namespace halcyx
