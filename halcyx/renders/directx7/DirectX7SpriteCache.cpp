/*
 * Ties the life of layer textures to the cached animations that hold them. Loading goes through
 * the software cache and then replaces the animation's size with a texture estimate. Eviction, a
 * purge and destruction all end in releaseAnimationTextures, which empties the texture slots and
 * leaves the pictures, so textures can be made from them again.
 */
#include "halcyx/renders/directx7/DirectX7SpriteCache.h"

#include "halcyx/memory/Trace.h"

namespace halcyx {

DirectX7SpriteCache::DirectX7SpriteCache(RenderMap* map, int32_t capacity, int32_t initialKeys)
    : SoftwareSpriteCache(map, capacity, initialKeys)
{
    traceMessage("    DirectX7SpriteCache::DirectX7SpriteCache (created)\n");
}

DirectX7SpriteCache::~DirectX7SpriteCache()
{
    // Done here because once this destructor has finished, a call from the base class would no
    // longer reach the onRemove override.
    purgeTextures();
    traceMessage("    DirectX7SpriteCache::~DirectX7SpriteCache (deleted)\n");
}

int32_t DirectX7SpriteCache::releaseAnimationTextures(SpriteAnimation& animation)
{
    int32_t released = 0;
    for (SpriteFrame& frame : animation.frames()) {
        for (SpriteCell& cell : frame.cells) {
            for (SpriteCellLayer& layer : cell.layers) {
                if (layer.texture) {
                    layer.texture = nullptr;
                    ++released;
                }
            }
        }
    }
    return released;
}

int32_t DirectX7SpriteCache::purgeTextures()
{
    traceMessage("    DirectX7SpriteCache::purgeTextures\n");
    int32_t released = 0;
    for (const Entry& e : entries()) {
        if (auto* animation = static_cast<SpriteAnimation*>(e.object.get()))
            released += releaseAnimationTextures(*animation);
    }
    traceMessage("    deleted %d sprite textures\n");
    return released;
}

void DirectX7SpriteCache::onRemove(int32_t, Object* object)
{
    if (object)
        releaseAnimationTextures(*static_cast<SpriteAnimation*>(object));
    traceMessage("DirectX7SpriteCache::onRemove deleted %d textures\n");
}

// Sums in 64 bits and caps at the largest uint32_t, so a big animation can't wrap to a small size.
// One 64 x 32 picture gives 548 + 64 x 32 x 2 = 4644; layers without a picture add nothing.
uint32_t DirectX7SpriteCache::textureMemoryEstimate(const SpriteAnimation& animation)
{
    uint64_t size = 548;
    for (const SpriteFrame& frame : animation.frames()) {
        for (const SpriteCell& cell : frame.cells) {
            for (const SpriteCellLayer& layer : cell.layers) {
                if (layer.picture)
                    size += static_cast<uint64_t>(layer.picture->width()) * layer.picture->height() * 2;
            }
        }
    }
    return static_cast<uint32_t>(size > UINT32_MAX ? UINT32_MAX : size);
}

RefPtr<Object> DirectX7SpriteCache::load(int32_t key)
{
    // A failed load stays null and is passed on without a size.
    RefPtr<Object> loaded = SoftwareSpriteCache::load(key);
    if (auto* animation = static_cast<SpriteAnimation*>(loaded.get()))
        animation->setMemorySize(textureMemoryEstimate(*animation));
    return loaded;
}

} // namespace halcyx
