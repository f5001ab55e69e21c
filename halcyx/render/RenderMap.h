#pragma once
// What the renders and their caches read from the map: the size of its tile
// set and each tile's file, and its sprite table. The map implements it; a
// render draws the map it was given through it.
#include <cstdint>

#include "halcyx/format/BIStream.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/RenderTileData.h"

namespace halcyx {

class Sprite;

class RenderMap {
public:
    virtual ~RenderMap() = default;

    // The number of entries of the tile set, taken modulo 65,536 (tile 0 is never drawn).
    virtual uint16_t tileCount() const = 0;
    // A stream over the tile's file; without a file (bad) when it does not open.
    virtual BIStream openTileStream(uint16_t tile) = 0;
    // Reads the tile's records from its file: the tile, then its pictures;
    // null when they cannot be read.
    virtual RefPtr<RenderTileData> readTileData(BIStream& in) = 0;
    // The number of entries of the sprite table (entry 0 stays empty).
    virtual uint32_t spriteCount() const = 0;
    // The sprite of a number, or null (not retained).
    virtual Sprite* sprite(uint32_t number) const = 0;
};

} // namespace halcyx
