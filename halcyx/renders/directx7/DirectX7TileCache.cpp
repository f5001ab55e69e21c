/*
 * Adds a texture table to the software tile cache and empties it, slots first and table last, when
 * the cache is destroyed.
 */
#include "halcyx/renders/directx7/DirectX7TileCache.h"

#include "halcyx/memory/Trace.h"

namespace halcyx {

DirectX7TileCache::DirectX7TileCache(RenderMap* map, int32_t capacity, int32_t initialKeys)
    : SoftwareTileCache(map, capacity, initialKeys)
{
    textures_.init(kTextureBuckets);
    traceMessage("    DirectX7TileCache::DirectX7TileCache (created)\n");
}

DirectX7TileCache::~DirectX7TileCache()
{
    int32_t deleted = 0;
    // The walk needs the entries still in the table, so it comes before flush and release.
    textures_.forEach([&deleted](uint32_t, TextureSlots* slots) {
        if (slots)
            deleted += slots->releaseAll();
    });
    traceMessage("    deleted %d tile textures\n");
    textures_.flush();
    textures_.release();
    traceMessage("    DirectX7TileCache::~DirectX7TileCache (deleted)\n");
}

} // namespace halcyx
