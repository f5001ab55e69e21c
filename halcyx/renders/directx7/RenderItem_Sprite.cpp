/*
 * Draws up to four textured layers of a sprite cell directly through ImmediateDrawing. For each
 * layer, draw asks layerColour for the tint and the part above full brightness, chooses a state
 * block from what the display allows, has layerQuad build the cut rectangle, and submits it;
 * left-over brightness may go into a second pass over the same quad. Tint, block and vertex alpha
 * depend on each other, so a change to one choice must be carried through the others.
 */
#include "halcyx/renders/directx7/RenderItem_Sprite.h"

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7RenderState.h"
#include "halcyx/display/directx7/DD7Texture.h"
#include "halcyx/display/directx7/ImmediateDrawing.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/sprite/SpriteCell.h"

namespace halcyx {

namespace {

// The render list's source, which the layers' "No render state" reports name.
const char* const kListSource = "halcyx/display/directx7/dd7_renderlist";

uint32_t byteOf(float value)
{
    return static_cast<uint32_t>(toIntChecked(static_cast<double>(value) * 255.0, 0, 255, 0));
}

uint32_t argbOf(float alpha, const ColorVector& c)
{
    return packArgb(byteOf(alpha), byteOf(c.r), byteOf(c.g), byteOf(c.b));
}

DD7Texture* layerTexture(const SpriteCellLayer& layer)
{
    return layer.picture ? static_cast<DD7Texture*>(layer.texture.get()) : nullptr;
}

// With an additive block, 1.4 becomes 1.0 and 0.4 is returned for the second pass. Without one,
// 1.4 becomes 0.7 and 0 is returned, so no second pass follows; a value of 2 or more ends at 1.
float cutChannel(float& c, bool additive)
{
    if (!additive) {
        c = c * 0.5f;
        c = c > 1.0f ? 1.0f : c;
        return 0.0f;
    }
    if (c <= 1.0f)
        return 0.0f;
    const float excess = c - 1.0f;
    c = 1.0f;
    return excess;
}

} // namespace

// The cell is a bare pointer, and holding the animation is what keeps it alive, so the cell must
// come from that animation.
RenderItem_Sprite::RenderItem_Sprite(int32_t x, int32_t y, SpriteAnimation* animation, const SpriteCell* cell,
                                     const std::array<Colourise, 4>& colourise, float opacity, bool checker,
                                     const ColorVector& light, const Rect& clip)
    : x_(x),
      y_(y),
      animation_(animation),
      cell_(cell),
      colourise_(colourise),
      opacity_(opacity),
      checker_(checker),
      light_(light),
      clip_(clip)
{
}

const char* RenderItem_Sprite::type() const
{
    return "Sprite";
}

ColorVector RenderItem_Sprite::layerColour(const ColorVector& light, const Colourise& colourise, bool additive,
                                           ColorVector& excess)
{
    const float a = colourise.amount;
    // The amount blends between plain light and light times the colourise: light 0.8, r 0.5 and
    // amount 0.5 give 0.8 x (0.5 + 0.25) = 0.6. With amount 0 the light passes unchanged.
    ColorVector c(light.r * (1.0f - a + a * colourise.r), light.g * (1.0f - a + a * colourise.g),
                  light.b * (1.0f - a + a * colourise.b));
    c.r = c.r < 0.0f ? 0.0f : c.r;
    c.g = c.g < 0.0f ? 0.0f : c.g;
    c.b = c.b < 0.0f ? 0.0f : c.b;
    excess.r = cutChannel(c.r, additive);
    excess.g = cutChannel(c.g, additive);
    excess.b = cutChannel(c.b, additive);
    return c;
}

// The layer must have a texture, which draw checks before calling; it isn't tested here.
bool RenderItem_Sprite::layerQuad(int32_t layer, uint32_t colour, std::array<TLVertex, 4>& quad) const
{
    const SpriteCellLayer& l = cell_->layers[static_cast<size_t>(layer)];
    const DD7Texture* texture = layerTexture(l);
    const int32_t lx = x_ + l.x;
    const int32_t ly = y_ + l.y;
    const Rect cut = Rect{lx, ly, lx + texture->scaledWidth, ly + texture->scaledHeight}.intersected(clip_);
    if (cut.isEmpty())
        return false;
    const float o = texture->halfScale;
    const float u0 = static_cast<float>(cut.left - lx) * texture->scaledTexelU;
    // Texture coordinates start from the distance cut off: a layer at x 90 under a clip from 100
    // begins at 10 x scaledTexelU, so the picture is cropped and not squeezed.
    const float v0 = static_cast<float>(cut.top - ly) * texture->scaledTexelV;
    const float u1 = static_cast<float>(cut.right - lx) * texture->scaledTexelU;
    const float v1 = static_cast<float>(cut.bottom - ly) * texture->scaledTexelV;
    const float x0 = static_cast<float>(cut.left) + 0.5f - o;
    const float y0 = static_cast<float>(cut.top) + 0.5f - o;
    const float x1 = static_cast<float>(cut.right) + 0.5f + o;
    const float y1 = static_cast<float>(cut.bottom) + 0.5f + o;
    quad[0] = TLVertex{x0, y0, kSpriteDepth, kSpriteRhw, colour, u0, v0};
    quad[1] = TLVertex{x1, y0, kSpriteDepth, kSpriteRhw, colour, u1, v0};
    quad[2] = TLVertex{x0, y1, kSpriteDepth, kSpriteRhw, colour, u0, v1};
    quad[3] = TLVertex{x1, y1, kSpriteDepth, kSpriteRhw, colour, u1, v1};
    return true;
}

void RenderItem_Sprite::draw(DD7Display& display)
{
    if (cell_ == nullptr)
        return;
    const DD7RenderState& states = display.renderState();
    // The checkerboard pass needs a depth buffer, an alpha test and two
    // texture stages; where it runs, the see-through copies are not drawn.
    const bool stipplePossible = display.stippleTexture() != nullptr && display.hasZBuffer() &&
        states.alphaTestCapable && states.dualTexture &&
        (states.isAllowed(DualAlphaV1) || states.isAllowed(DualAlphaV2) || states.isAllowed(DualAlphaV3));
    if (checker_ && stipplePossible)
        return;

    ImmediateDrawing::lastDrawKind = kSprite;
    const bool additive = states.isAllowed(GTexAdd) || states.isAllowed(GTexAddAlpha);
    const bool gA = states.isAllowed(GTexGA);
    for (int32_t k = 0; k < 4; ++k) {
        const SpriteCellLayer& layer = cell_->layers[static_cast<size_t>(k)];
        DD7Texture* texture = layerTexture(layer);
        if (texture == nullptr)
            continue;
        ColorVector excess;
        const ColorVector c = layerColour(light_, colourise_[static_cast<size_t>(k)], additive, excess);
        const bool overbright = excess.r > 0.0f || excess.g > 0.0f || excess.b > 0.0f;
        uint32_t colour = 0;
        if (!checker_) {
            // With GTexGA the opacity travels in the vertex alpha. Otherwise alpha is 1: from 0.9
            // up the opacity is dropped, so 0.95 draws like 1, and below that the colour is
            // multiplied instead, 0.5 halving each channel.
            if (gA) {
                ImmediateDrawing::applyBlock(display, GTexGA);
                colour = argbOf(opacity_, c);
            } else if (opacity_ >= 0.9f) {
                ImmediateDrawing::applyFirst(display, kListSource, 913, GTexA);
                colour = argbOf(1.0f, c);
            } else {
                ImmediateDrawing::applyFirst(display, kListSource, 907, GTexAddAlpha, GTexAdd);
                colour = argbOf(1.0f, c * opacity_);
            }
        } else if (gA) {
            // The checker copy is drawn at three tenths strength: opacity 0.5 gives an alpha of
            // 0.15 here, while the branch below scales the colour and doesn't use the opacity.
            ImmediateDrawing::applyFirst(display, kListSource, 879, GTexGA);
            colour = argbOf(opacity_ * 0.3f, c);
        } else {
            ImmediateDrawing::applyFirst(display, kListSource, 887, GTexAddAlpha, GTexAdd);
            colour = argbOf(1.0f, c * 0.3f);
        }

        std::array<TLVertex, 4> quad{};
        if (!layerQuad(k, colour, quad))
            continue;
        ImmediateDrawing::bindTexture(display, 0, texture);
        ImmediateDrawing::drawVertices(display, platform::CanvasPrimitive::triangleStrip, quad.data(), 4);

        if (checker_ || !overbright)
            continue;
        const float e = opacity_;
        // The excess is faded by the sprite's opacity: 0.4 at opacity 0.5 becomes 0.2.
        const uint32_t extra = argbOf(1.0f, ColorVector(excess.r * e, excess.g * e, excess.b * e));
        if (ImmediateDrawing::applyBlock(display, GTexAddAlpha) && ImmediateDrawing::applyBlock(display, GTexAdd))
            continue;
        // Only the colour changes; keeping the corners and texture coordinates makes this pass
        // cover exactly the same area as the first.
        for (TLVertex& v : quad)
            v.diffuse = extra;
        ImmediateDrawing::drawVertices(display, platform::CanvasPrimitive::triangleStrip, quad.data(), 4);
    }
    // Leaves texture stage 1 empty for whatever draws next.
    ImmediateDrawing::bindTexture(display, 1, nullptr);
}

} // namespace halcyx
