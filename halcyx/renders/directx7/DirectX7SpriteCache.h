#pragma once
// The hardware render's sprite cache: the software render's animations with
// their pictures, whose layers also hold the textures made from them. The
// textures go with an evicted animation, on a purge, and with the cache.
#include <cstdint>

#include "halcyx/renders/software/SoftwareSpriteCache.h"

namespace halcyx {

class DirectX7SpriteCache : public SoftwareSpriteCache {
public:
    // Over the map (not retained), with a byte budget and an initial key count.
    DirectX7SpriteCache(RenderMap* map, int32_t capacity, int32_t initialKeys);

    // Releases the textures of every cached animation (the animations stay); the number released.
    int32_t purgeTextures();
    // Releases every layer texture of the animation and empties the slots; the number released.
    static int32_t releaseAnimationTextures(SpriteAnimation& animation);
    // The texture memory an animation's layer pictures need: 548 plus width x height x 2 per picture.
    static uint32_t textureMemoryEstimate(const SpriteAnimation& animation);

protected:
    // Purges the textures first.
    ~DirectX7SpriteCache() override;
    // The evicted animation's textures are released.
    void onRemove(int32_t key, Object* object) override;
    // As the software cache; the copy's size becomes its texture memory estimate.
    RefPtr<Object> load(int32_t key) override;
};

} // namespace halcyx
