#pragma once
// The software render's cache of sprite animations with their pictures,
// loaded from the sprite files on first use. Each animation is given a cache
// key the first time any cache is asked for it and keeps it for the life of
// the program; keys are handed out from 1 upwards in order of first use.
#include <cstdint>

#include "halcyx/render/RenderInfo.h"
#include "halcyx/renders/software/MRUCache.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace halcyx {

class RenderMap;

class SoftwareSpriteCache : public MRUCache {
public:
    // Key-table growth when a new key reaches its end.
    static constexpr int32_t KeyGrowth = 500;

    // Over the map (not retained), with a byte budget and an initial key count.
    SoftwareSpriteCache(RenderMap* map, int32_t capacity, int32_t initialKeys);

    // A copy of the sprite's animation holding its pictures, or null when the
    // sprite or animation does not exist or its pictures cannot be read.
    SpriteAnimation* get(uint16_t sprite, uint16_t animation);
    // The cell of the record's frame and direction (null, with no animation, when out of range or not loaded).
    SpriteCell* findCell(const SpriteRenderInfo& info, SpriteAnimation*& animation);
    // The animation's cache key, given now when it has none.
    static uint32_t cacheKey(SpriteAnimation& animation);
    // The last cache key handed out (0 before the first).
    static uint32_t lastKey();

    // The map read from.
    RenderMap* map() const { return map_; }

protected:
    ~SoftwareSpriteCache() override = default;
    // Reads the pictures of the animation just looked up into a copy of it.
    RefPtr<Object> load(int32_t key) override;

private:
    RenderMap* map_;
    SpriteAnimation* pending_ = nullptr; // the animation get is loading
};

} // namespace halcyx
