#pragma once
// One frame of a sprite animation drawn by the hardware render: each layer's
// texture as a rectangle cut to the clip, coloured by the layer's colourise
// and the sprite's light, faded by its opacity, with an additive pass for
// light above full brightness; drawn as soon as it is made.
#include <array>
#include <cstdint>

#include "halcyx/display/directx7/RenderItem.h"
#include "halcyx/display/directx7/TLVertex.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Rect.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace halcyx {

struct SpriteCell;

class RenderItem_Sprite : public RenderItem {
public:
    // Per layer: colour r, g, b and amount.
    struct Colourise {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float amount = 0.0f;
    };

    // The cell of the animation (retained) with its origin at (x, y).
    RenderItem_Sprite(int32_t x, int32_t y, SpriteAnimation* animation, const SpriteCell* cell,
                      const std::array<Colourise, 4>& colourise, float opacity, bool checker, const ColorVector& light,
                      const Rect& clip);

    // "Sprite".
    const char* type() const override;
    // The layers with a picture and a texture, each in one or two passes.
    void draw(DD7Display& display) override;

    // The vertex colour of a layer before the block decides alpha: light x
    // colourise, negatives 0; with additive blocks the excess above 1 goes to
    // excess (and the colour is cut to 1), without them the colour is halved.
    static ColorVector layerColour(const ColorVector& light, const Colourise& colourise, bool additive,
                                   ColorVector& excess);

    // The screen point of the frame's origin.
    int32_t x() const { return x_; }
    int32_t y() const { return y_; }

private:
    // The layer's rectangle on the screen cut to the clip, as a strip; false when empty.
    bool layerQuad(int32_t layer, uint32_t colour, std::array<TLVertex, 4>& quad) const;

    int32_t x_;
    int32_t y_;
    RefPtr<SpriteAnimation> animation_;
    const SpriteCell* cell_;
    std::array<Colourise, 4> colourise_;
    float opacity_;
    bool checker_;
    ColorVector light_;
    Rect clip_;
};

} // namespace halcyx
