// Sprite::drawCell lives with the draw contexts it draws through: the sprite
// library sits below the render library and cannot reach DrawContext itself.
#include <algorithm>
#include <limits>

#include "halcyx/image/Palette.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx {

namespace {

// Brings a 64-bit sum into the int32_t range, so that it stops at the limit instead of wrapping:
// 2147483647 + 10 stays 2147483647.
int32_t held(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void Sprite::drawCell(DrawContext& context, const Point& origin, int32_t animation, int32_t frame, int32_t rotation,
                      const std::array<ColorVector, 4>& colours, const std::array<float, 4>& amounts,
                      const std::array<float, 4>& desaturations) const
{
    const SpriteAnimation* cells = getAnimation(animation);
    // Negative numbers must go before the casts below, which would turn -1 into 4294967295.
    if (cells == nullptr || frame < 0 || rotation < 0)
        return;
    const SpriteCell* cell = cells->cell(static_cast<uint32_t>(frame), static_cast<uint32_t>(rotation));
    if (cell == nullptr)
        return;
    for (size_t layer = 0; layer < cell->layers.size(); ++layer) {
        const SpriteCellLayer& l = cell->layers[layer];
        if (!l.picture)
            continue;
        // The palette stays with the picture between draws, so an earlier colourise is cleared
        // before this layer's own is set.
        if (Palette* palette = l.picture->palette()) {
            palette->resetColorAdjust();
            palette->setColorize(colours[layer], amounts[layer], desaturations[layer]);
        }
        // Widening the origin first makes the whole sum 64-bit; held() then narrows it.
        const Point at{held(int64_t{origin.x} + cell->extent.left + l.x),
                       held(int64_t{origin.y} + cell->extent.top + l.y)};
        context.drawImage(*l.picture, at, nullptr, nullptr);
    }
}

} // namespace halcyx
