#pragma once
// The grid records of a sprite animation: a frame (time step) holds one cell
// per rotation, and a cell holds up to four separately tinted layer pictures.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/image/ImageZAR.h"
#include "halcyx/math/Rect.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

// The layers of a cell, in file order.
enum SpriteLayer : int32_t { SpriteLayerBase = 0, SpriteLayerSkin = 1, SpriteLayerHair = 2, SpriteLayerTcol = 3 };
constexpr int32_t SpriteLayerCount = 4;

// One layer of a cell: its picture (null when the layer is empty), where
// the picture sits relative to the cell extent's top-left corner, and the
// texture a hardware render made of the picture (null until one is made).
struct SpriteCellLayer {
    int32_t x = 0;
    int32_t y = 0;
    RefPtr<ImageZAR> picture;
    RefPtr<Object> texture;
};

// The picture of one frame at one rotation.
struct SpriteCell {
    Rect extent; // the union of the layers' rectangles in frame pixels; all zero when empty
    std::array<SpriteCellLayer, SpriteLayerCount> layers;

    // The alpha (0..1) of the first layer not transparent at the point (frame pixels), or 0.
    float alphaAt(const Point& p) const
    {
        for (const SpriteCellLayer& layer : layers) {
            if (!layer.picture)
                continue;
            const Color32 pixel = layer.picture->readPixel(Point{p.x - layer.x, p.y - layer.y}, nullptr);
            if (pixel.a != 0)
                return static_cast<float>(pixel.a) / 255.0f;
        }
        return 0.0f;
    }
};

// One time step: a cell per rotation, rotation 0 first.
struct SpriteFrame {
    std::vector<SpriteCell> cells;
};

} // namespace halcyx
