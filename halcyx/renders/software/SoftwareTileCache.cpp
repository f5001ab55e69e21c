/*
 * Keeps tile data read through the map, using the tile number itself as the cache key. A lookup
 * rejects tile 0 and numbers past the tile set, grows the key table to fit, and lets the base
 * class call load on a miss.
 */
#include "halcyx/renders/software/SoftwareTileCache.h"

#include "halcyx/render/RenderMap.h"

namespace halcyx {

SoftwareTileCache::SoftwareTileCache(RenderMap* map, int32_t capacity, int32_t initialKeys)
    : MRUCache(capacity, initialKeys), map_(map)
{
}

RenderTileData* SoftwareTileCache::get(uint16_t tile)
{
    if (tile == 0 || map_ == nullptr || tile >= map_->tileCount())
        return nullptr;
    // Tile 7 on an empty table adds 8 entries, for keys 0 to 7.
    if (keyCount() <= tile)
        growKeys(tile + 1 - keyCount());
    return static_cast<RenderTileData*>(MRUCache::get(tile));
}

RefPtr<Object> SoftwareTileCache::load(int32_t key)
{
    if (map_ == nullptr)
        return nullptr;
    BIStream in = map_->openTileStream(static_cast<uint16_t>(key));
    if (in.failed())
        return nullptr;
    RefPtr<RenderTileData> data = map_->readTileData(in);
    // A file that breaks off leaves nothing cached; the next use tries again.
    if (!data || in.failed())
        return nullptr;
    return data;
}

float SoftwareTileCache::alphaAt(uint16_t tile, const Point& p, const char* source, long line)
{
    const RenderTileData* data = get(tile);
    if (data == nullptr) {
        reportErrorAt(warningChannel, source, line, "Missing tile data");
        return 0.0f;
    }
    // Data without a first image counts as transparent and raises no warning.
    if (data->images().empty() || !data->images()[0])
        return 0.0f;
    // The alpha byte is scaled to 0..1, so 255 gives 1.0 and 51 gives 0.2.
    return static_cast<float>(data->images()[0]->readPixel(p, nullptr).a) / 255.0f;
}

} // namespace halcyx
