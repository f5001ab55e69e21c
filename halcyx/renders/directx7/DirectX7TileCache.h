#pragma once
// The hardware render's tile cache: the software render's tile pictures,
// plus a table of the textures made from them, filed by tile number with
// one slot per picture of the tile. Evicting a tile's pictures leaves its
// textures; they go when the cache is destroyed.
#include <cstdint>

#include "halcyx/display/directx7/HashPool.h"
#include "halcyx/renders/software/SoftwareTileCache.h"

namespace halcyx {

class DirectX7TileCache : public SoftwareTileCache {
public:
    // Buckets of the texture table.
    static constexpr int32_t kTextureBuckets = 2087;

    // Over the map (not retained), with a byte budget and an initial key count.
    DirectX7TileCache(RenderMap* map, int32_t capacity, int32_t initialKeys);

    // The table the tile textures are filed in.
    HashPool& textures() { return textures_; }

protected:
    // Releases every tile texture, then the table.
    ~DirectX7TileCache() override;

private:
    HashPool textures_;
};

} // namespace halcyx
