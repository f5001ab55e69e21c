#pragma once
// The software render's cache of tile pictures, keyed by tile number and
// loaded from the tile files of the map.
#include <cstdint>

#include "halcyx/renders/software/MRUCache.h"
#include "halcyx/render/RenderTileData.h"

namespace halcyx {

class RenderMap;

class SoftwareTileCache : public MRUCache {
public:
    // Over the map (not retained), with a byte budget and an initial key count.
    SoftwareTileCache(RenderMap* map, int32_t capacity, int32_t initialKeys);

    // The tile's pictures, or null for tile 0, a tile beyond the tile set or
    // one whose file cannot be read. The table grows to cover the tile.
    RenderTileData* get(uint16_t tile);
    // The alpha (0..1) of the tile's first image at the point; without the
    // tile's data 0 and "Missing tile data", reported with the asking
    // render's source and line.
    float alphaAt(uint16_t tile, const Point& p, const char* source, long line);

    // The map read from.
    RenderMap* map() const { return map_; }

protected:
    ~SoftwareTileCache() override = default;
    // Reads the tile's file: the tile record, then its pictures.
    RefPtr<Object> load(int32_t key) override;

private:
    RenderMap* map_;
};

} // namespace halcyx
