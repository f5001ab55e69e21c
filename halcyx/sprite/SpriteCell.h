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
};

// One time step: a cell per rotation, rotation 0 first.
struct SpriteFrame {
    std::vector<SpriteCell> cells;
};

} // namespace halcyx
