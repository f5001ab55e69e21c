// The software render's tile and sprite caches over the fixture map.
#include <gtest/gtest.h>

#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace halcyx {
namespace {

using namespace fixture;

// Runs the tile and sprite caches over a map whose sprite files live in memory, checking what a
// request returns, how often tile files are opened, how the key tables grow and what the totals
// count. The in-memory files must be registered with the global file manager before a sprite is
// loaded, and they are taken out again after each test. Sprite cache keys come from a counter that
// outlives a single cache, so the tests compare keys with a value read beforehand and not with
// fixed numbers.
class SoftwareCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The manager is global and stays created from one test to the next, so this is done only
        // when no earlier test has done it.
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        files = makeRef<MemoryFiles>();
        fileManager.addDevice(files.get());
    }
    void TearDown() override { fileManager.removeDevice(files.get()); }

    // A sprite of `count` animations; animation k has k + 1 frames of a (k + 2) x 3 picture.
    uint16_t addSprite(const std::string& name, int32_t count)
    {
        RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(name.c_str()));
        // No two animations of a sprite share a frame count or a width, so the result shows which
        // one was loaded: animation 1 has 2 frames, each 3 pixels wide.
        for (int32_t k = 0; k < count; ++k) {
            RefPtr<SpriteAnimation> a = makeRef<SpriteAnimation>();
            a->resize(static_cast<uint32_t>(k + 1), 1);
            a->palette(0).setColors({Color32::rgb(0, 0, 0), Color32::rgb(200, 10, 10)});
            for (uint32_t f = 0; f < a->frameCount(); ++f) {
                SpriteCell& cell = *a->cell(f, 0);
                cell.extent = Rect{0, 0, k + 2, 3};
                cell.layers[0].picture = makeSolid(k + 2, 3, Color32::rgb(200, 10, 10));
            }
            sprite->addAnimation(a.get());
        }
        // The number returned is what the sprite cache is asked with; the name is what the file is
        // stored and removed under.
        return map.addSprite(*sprite, *files);
    }

    RefPtr<MemoryFiles> files;
    FixtureMap map;
};

TEST_F(SoftwareCacheTest, TilesOutsideTheTileSetGiveNothingWithoutOpeningAFile)
{
    // The only tile added, so tile + 1 is the first number past the end of the set.
    const uint16_t tile = map.addTile({makeSolid(4, 4, Color32::red)});
    RefPtr<SoftwareTileCache> cache = makeRef<SoftwareTileCache>(&map, 1000, 0);
    EXPECT_EQ(cache->get(0), nullptr);
    EXPECT_EQ(cache->get(static_cast<uint16_t>(tile + 1)), nullptr);
    EXPECT_EQ(cache->get(60000), nullptr);
    EXPECT_EQ(map.opens(0), 0);
    EXPECT_EQ(map.opens(static_cast<uint16_t>(tile + 1)), 0);
    // The valid number still loads, so the nulls above come from the range check and not from a
    // cache that can load nothing.
    EXPECT_NE(cache->get(tile), nullptr);
}

TEST_F(SoftwareCacheTest, ATileFarAboveTheTableGrowsItToJustAboveTheTile)
{
    // These only use up numbers, so that the real tile gets 300 while the cache's table is still
    // empty.
    for (int32_t i = 0; i < 299; ++i)
        map.addMissingTile();
    const uint16_t tile = map.addTile({makeSolid(8, 8, Color32::green), makeSolid(6, 6, Color32::blue)}, {Point{1, 2}});
    ASSERT_EQ(tile, 300);
    RefPtr<SoftwareTileCache> cache = makeRef<SoftwareTileCache>(&map, 0, 0);
    EXPECT_EQ(cache->keyCount(), 0);
    const RenderTileData* data = cache->get(tile);
    // A key must be below the key count, so tile 300 needs 301 slots.
    EXPECT_EQ(cache->keyCount(), 301);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->images().size(), 2u);
    EXPECT_EQ(data->images()[1]->width(), 6);
    // Frame 3 is past the two pictures and still selects the second one. The offset and the
    // picture have to be chosen alike, or the picture would be drawn out of place.
    EXPECT_EQ(data->offsetForFrame(3), (Point{1, 2}));
    EXPECT_EQ(data->imageForFrame(3), data->images()[1].get());
    EXPECT_EQ(data->memorySize(), data->images()[0]->memorySize() + data->images()[1]->memorySize());
    EXPECT_EQ(cache->totalSize(), data->memorySize());
    // A hit opens nothing.
    EXPECT_EQ(cache->get(tile), data);
    // One open covers both calls: the load and the hit.
    EXPECT_EQ(map.opens(tile), 1);
}

TEST_F(SoftwareCacheTest, AnUnreadableTileIsNotCachedAndIsTriedAgain)
{
    const uint16_t missing = map.addMissingTile();
    const uint16_t truncated = map.addTruncatedTile();
    RefPtr<SoftwareTileCache> cache = makeRef<SoftwareTileCache>(&map, 0, 0);
    for (uint16_t tile : {missing, truncated}) {
        SCOPED_TRACE(tile);
        EXPECT_EQ(cache->get(tile), nullptr);
        EXPECT_EQ(cache->get(tile), nullptr);
        // Attempts that fail are counted too, so even the missing tile shows one open for each
        // get.
        EXPECT_EQ(map.opens(tile), 2);
        EXPECT_FALSE(cache->isCached(tile));
    }
    EXPECT_TRUE(cache->entries().empty());
}

TEST_F(SoftwareCacheTest, AnimationsGetCacheKeysInOrderOfFirstUse)
{
    const uint16_t sprite = addSprite("keys/a.spr", 3);
    RefPtr<SoftwareSpriteCache> cache = makeRef<SoftwareSpriteCache>(&map, 0, 0);
    // Tests that ran earlier in the same process may have advanced the counter, so only the
    // distance from this value is checked.
    const uint32_t before = SoftwareSpriteCache::lastKey();
    Sprite* s = map.sprite(sprite);
    // Animation 2 is asked for before animation 0, so keys given by position in the sprite would
    // fail the checks below.
    ASSERT_NE(cache->get(sprite, 2), nullptr);
    ASSERT_NE(cache->get(sprite, 0), nullptr);
    EXPECT_EQ(s->getAnimation(2)->cacheKey(), before + 1);
    EXPECT_EQ(s->getAnimation(0)->cacheKey(), before + 2);
    // Animation 1 was never asked for, and 0 means that it has no key yet.
    EXPECT_EQ(s->getAnimation(1)->cacheKey(), 0u);
    EXPECT_EQ(s->getAnimation(2)->owner(), s);
    // Asked for again, the first keeps its key and comes from the cache.
    SpriteAnimation* again = cache->get(sprite, 2);
    EXPECT_EQ(s->getAnimation(2)->cacheKey(), before + 1);
    EXPECT_EQ(SoftwareSpriteCache::lastKey(), before + 2);
    // Animation 0 was used last until this hit, which moves the entry of animation 2 back to the
    // front.
    EXPECT_EQ(cache->entries().front().object.get(), again);
    // The table grows in whole steps of KeyGrowth and must end up larger than the newest key,
    // since a key equal to the count is out of range.
    EXPECT_EQ(cache->keyCount() % SoftwareSpriteCache::KeyGrowth, 0);
    EXPECT_GT(cache->keyCount(), static_cast<int32_t>(before + 2));
}

TEST_F(SoftwareCacheTest, ALoadedAnimationHoldsItsPicturesAndTheirSize)
{
    const uint16_t sprite = addSprite("loaded/b.spr", 2);
    RefPtr<SoftwareSpriteCache> cache = makeRef<SoftwareSpriteCache>(&map, 0, 0);
    SpriteAnimation* source = map.sprite(sprite)->getAnimation(1);
    // The map's own animation has no pictures. The cache returns a separate object that holds
    // them, and the source stays the place where the key is kept.
    EXPECT_FALSE(source->cell(0, 0)->layers[0].picture);
    SpriteAnimation* loaded = cache->get(sprite, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, source);
    ASSERT_EQ(loaded->frameCount(), 2u);
    for (uint32_t f = 0; f < 2; ++f) {
        const ImageZAR* picture = loaded->cell(f, 0)->layers[0].picture.get();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), 3);
        EXPECT_EQ(picture->getPixel(Point{1, 1}), Color32::rgb(200, 10, 10));
    }
    // 548 plus 2 bytes for each of the 2 x 3 x 3 pixels.
    EXPECT_EQ(loaded->memorySize(), 548u + 2u * 18u);
    EXPECT_EQ(cache->totalSize(), loaded->memorySize());
}

TEST_F(SoftwareCacheTest, KeysStayApartAcrossCaches)
{
    const uint16_t sprite = addSprite("apart/c.spr", 2);
    RefPtr<SoftwareSpriteCache> first = makeRef<SoftwareSpriteCache>(&map, 0, 0);
    ASSERT_NE(first->get(sprite, 0), nullptr);
    const uint32_t oldKey = map.sprite(sprite)->getAnimation(0)->cacheKey();
    // A purge makes a new cache; the animation met first keeps its key, and
    // the animation met next in the new cache must not be given the same one.
    first.reset();
    RefPtr<SoftwareSpriteCache> second = makeRef<SoftwareSpriteCache>(&map, 0, 0);
    // Animation 1 goes first on purpose. If numbering restarted with each cache, it would get the
    // key animation 0 still holds, and the next get would return the wrong animation.
    SpriteAnimation* b = second->get(sprite, 1);
    SpriteAnimation* a = second->get(sprite, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(map.sprite(sprite)->getAnimation(1)->cacheKey(), oldKey);
    EXPECT_EQ(map.sprite(sprite)->getAnimation(0)->cacheKey(), oldKey);
    // The frame counts prove that each request got its own animation: 0 + 1 = 1 frame and 1 + 1 =
    // 2 frames.
    EXPECT_EQ(a->frameCount(), 1u);
    EXPECT_EQ(b->frameCount(), 2u);
}

TEST_F(SoftwareCacheTest, MissingSpritesAnimationsAndFilesGiveNothing)
{
    const uint16_t sprite = addSprite("missing/d.spr", 1);
    const uint16_t empty = map.addEmptySprite();
    RefPtr<SoftwareSpriteCache> cache = makeRef<SoftwareSpriteCache>(&map, 0, 0);
    // In order: sprite 0, a number past the last sprite, a sprite without animations, the first
    // index past a sprite's single animation, and the largest 16-bit index.
    const struct {
        uint16_t sprite;
        uint16_t animation;
    } misses[] = {{0, 0}, {static_cast<uint16_t>(empty + 1), 0}, {empty, 0}, {sprite, 1}, {sprite, 65535}};
    for (const auto& m : misses) {
        SCOPED_TRACE(testing::Message() << m.sprite << "/" << m.animation);
        EXPECT_EQ(cache->get(m.sprite, m.animation), nullptr);
    }
    // A sprite file that does not open leaves nothing cached; once it is
    // there, the next use loads it.
    files->remove("missing/d.spr");
    EXPECT_EQ(cache->get(sprite, 0), nullptr);
    EXPECT_TRUE(cache->entries().empty());
    // This writes the file again under the same name. The get below still uses the first sprite
    // number, so it succeeds only if the earlier failure was not remembered.
    addSprite("missing/d.spr", 1);
    EXPECT_NE(cache->get(sprite, 0), nullptr);
}

} // namespace
} // namespace halcyx
