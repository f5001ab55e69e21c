/*
 * Finds a sprite's animation through the map, gives it a process-wide key, and keeps a copy with
 * its pictures in the base cache. A lookup checks the numbers, makes room in the key table and
 * leaves the animation in pending_, because the base class passes load a key and nothing more. The
 * copy is what callers get; the map's own animation supplies the key, owner and image offset.
 */
#include "halcyx/renders/software/SoftwareSpriteCache.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/render/RenderMap.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx {

namespace {

// Keys are counted for the whole process, not per cache: an animation keeps
// its key across purges, so a new cache must never hand the same number to
// another animation.
uint32_t g_lastKey = 0;

// The bytes a loaded animation holds: its record plus 2 per picture pixel.
uint32_t loadedSize(const SpriteAnimation& animation)
{
    // A 64 by 32 picture adds 4096 bytes. The sum is kept in 64 bits and capped at the end, so it
    // cannot wrap to a small size.
    uint64_t total = SpriteAnimation::NewMemorySize;
    for (const SpriteFrame& frame : animation.frames()) {
        for (const SpriteCell& cell : frame.cells) {
            for (const SpriteCellLayer& layer : cell.layers) {
                if (layer.picture)
                    total += 2 * static_cast<uint64_t>(layer.picture->width()) *
                        static_cast<uint64_t>(layer.picture->height());
            }
        }
    }
    return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

} // namespace

SoftwareSpriteCache::SoftwareSpriteCache(RenderMap* map, int32_t capacity, int32_t initialKeys)
    : MRUCache(capacity, initialKeys), map_(map)
{
}

uint32_t SoftwareSpriteCache::cacheKey(SpriteAnimation& animation)
{
    // Key 0 means none given yet, which is why counting starts at 1.
    if (animation.cacheKey() == 0)
        animation.setCacheKey(++g_lastKey);
    return animation.cacheKey();
}

uint32_t SoftwareSpriteCache::lastKey()
{
    return g_lastKey;
}

SpriteAnimation* SoftwareSpriteCache::get(uint16_t sprite, uint16_t animation)
{
    if (map_ == nullptr || sprite == 0 || sprite >= map_->spriteCount())
        return nullptr;
    Sprite* owner = map_->sprite(sprite);
    if (owner == nullptr || animation >= owner->getAnimationCount())
        return nullptr;
    SpriteAnimation* source = owner->getAnimation(animation);
    if (source == nullptr)
        return nullptr;
    // load opens the file by the owner's name, so the owner must be set before the lookup.
    source->setOwner(owner);
    const uint32_t key = cacheKey(*source);
    if (key > static_cast<uint32_t>(INT32_MAX))
        return nullptr;
    // An empty table grows to 500 entries for key 1, covering 0 to 499; key 500 then grows it to
    // 1000.
    while (static_cast<uint32_t>(keyCount()) <= key)
        growKeys(KeyGrowth);
    pending_ = source;
    Object* cached = MRUCache::get(static_cast<int32_t>(key));
    pending_ = nullptr;
    return static_cast<SpriteAnimation*>(cached);
}

RefPtr<Object> SoftwareSpriteCache::load(int32_t)
{
    SpriteAnimation* source = pending_;
    if (source == nullptr || source->owner() == nullptr)
        return nullptr;
    BIStream in(fileManager.open(source->owner()->getName(), openRead).detach(), false);
    in.skip(static_cast<int32_t>(source->imageOffset()));
    RefPtr<SpriteAnimation> copy = source->clone();
    copy->readImages(in);
    if (in.failed())
        return nullptr;
    // The size must be set before returning, as the base class measures the object right after the
    // load.
    copy->setMemorySize(loadedSize(*copy));
    return copy;
}

SpriteCell* SoftwareSpriteCache::findCell(const SpriteRenderInfo& info, SpriteAnimation*& animation)
{
    animation = nullptr;
    SpriteAnimation* found = get(info.sprite, info.animation);
    if (found == nullptr || info.direction >= found->rotationCount() || info.frame >= found->frameCount())
        return nullptr;
    // The animation is handed out after the range check, so a failed lookup leaves it null.
    animation = found;
    return found->cell(info.frame, info.direction);
}

} // namespace halcyx
