// The hardware render's tile and sprite caches over the fixture map.
#include <gtest/gtest.h>

#include "halcyx/display/directx7/DD7Texture.h"
#include "halcyx/renders/directx7/DirectX7SpriteCache.h"
#include "halcyx/renders/directx7/DirectX7TileCache.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace halcyx {
namespace {

using namespace fixture;

class DirectX7CacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        files = makeRef<MemoryFiles>();
        fileManager.addDevice(files.get());
    }
    void TearDown() override { fileManager.removeDevice(files.get()); }

    // A sprite of two animations; animation k has two frames of a (k + 2) x 3
    // base picture and a 1 x 1 hair picture on the second frame.
    uint16_t addSprite(const std::string& name)
    {
        RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(name.c_str()));
        for (int32_t k = 0; k < 2; ++k) {
            RefPtr<SpriteAnimation> a = makeRef<SpriteAnimation>();
            a->resize(2, 1);
            a->palette(0).setColors({Color32::rgb(0, 0, 0), Color32::rgb(200, 10, 10)});
            for (uint32_t f = 0; f < 2; ++f) {
                SpriteCell& cell = *a->cell(f, 0);
                cell.extent = Rect{0, 0, k + 2, 3};
                cell.layers[SpriteLayerBase].picture = makeSolid(k + 2, 3, Color32::rgb(200, 10, 10));
                if (f == 1)
                    cell.layers[SpriteLayerHair].picture = makeSolid(1, 1, Color32::rgb(200, 10, 10));
            }
            sprite->addAnimation(a.get());
        }
        return map.addSprite(*sprite, *files);
    }
    // Gives every layer with a picture a texture; the textures, still held by the test.
    static std::vector<RefPtr<DD7Texture>> giveTextures(SpriteAnimation& a)
    {
        std::vector<RefPtr<DD7Texture>> made;
        for (SpriteFrame& frame : a.frames())
            for (SpriteCell& cell : frame.cells)
                for (SpriteCellLayer& layer : cell.layers)
                    if (layer.picture) {
                        made.push_back(makeRef<DD7Texture>(nullptr, 1, 1, 1, 1, 0));
                        layer.texture = RefPtr<Object>(made.back().get());
                    }
        return made;
    }
    static bool onlyTheTestHolds(const std::vector<RefPtr<DD7Texture>>& textures)
    {
        for (const RefPtr<DD7Texture>& t : textures)
            if (t->refCount() != 1)
                return false;
        return true;
    }

    RefPtr<MemoryFiles> files;
    FixtureMap map;
};

TEST_F(DirectX7CacheTest, AnimationsAreMeasuredByTheTextureMemoryOfTheirPictures)
{
    const uint16_t sprite = addSprite("units\\walker.spr");
    RefPtr<DirectX7SpriteCache> cache = makeRef<DirectX7SpriteCache>(&map, 0, 10000);
    SpriteAnimation* second = cache->get(sprite, 1);
    ASSERT_NE(second, nullptr);
    // 548, then two 3 x 3 base pictures and one 1 x 1 hair picture at 2 bytes a pixel.
    EXPECT_EQ(second->memorySize(), 548u + 2u * 3u * 3u * 2u + 1u * 1u * 2u);
    EXPECT_EQ(cache->totalSize(), second->memorySize());
}

TEST_F(DirectX7CacheTest, PurgingAndEvictingReleaseEveryLayerTexture)
{
    const uint16_t sprite = addSprite("units\\walker.spr");
    RefPtr<DirectX7SpriteCache> cache = makeRef<DirectX7SpriteCache>(&map, 0, 10000);
    SpriteAnimation* first = cache->get(sprite, 0);
    SpriteAnimation* second = cache->get(sprite, 1);
    ASSERT_TRUE(first && second);
    std::vector<RefPtr<DD7Texture>> textures = giveTextures(*first);
    std::vector<RefPtr<DD7Texture>> more = giveTextures(*second);
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(cache->purgeTextures(), 6);
    EXPECT_TRUE(onlyTheTestHolds(textures));
    EXPECT_TRUE(onlyTheTestHolds(more));
    EXPECT_EQ(first->cell(1, 0)->layers[SpriteLayerHair].texture, nullptr);
    // The animations stay cached.
    EXPECT_EQ(cache->get(sprite, 0), first);
    EXPECT_EQ(cache->entries().size(), 2u);

    // A budget for one animation: loading a third evicts the least recently used with its textures.
    const uint16_t other = addSprite("units\\other.spr");
    RefPtr<DirectX7SpriteCache> small = makeRef<DirectX7SpriteCache>(&map, 600, 10000);
    // Held elsewhere too, so that only the eviction can drop its textures.
    RefPtr<SpriteAnimation> evicted(small->get(sprite, 0));
    ASSERT_NE(evicted, nullptr);
    textures = giveTextures(*evicted);
    ASSERT_NE(small->get(sprite, 1), nullptr);
    EXPECT_FALSE(onlyTheTestHolds(textures));
    ASSERT_NE(small->get(other, 0), nullptr);
    EXPECT_EQ(small->entries().size(), 2u);
    EXPECT_TRUE(onlyTheTestHolds(textures));
    EXPECT_EQ(evicted->cell(0, 0)->layers[SpriteLayerBase].texture, nullptr);

    // The cache's end releases what is left.
    more = giveTextures(*cache->get(sprite, 1));
    cache = nullptr;
    EXPECT_TRUE(onlyTheTestHolds(more));
}

TEST_F(DirectX7CacheTest, TheTileCacheReleasesItsTileTexturesWhenItGoes)
{
    const uint16_t tile = map.addTile({makeSolid(4, 4, Color32::red), makeSolid(4, 4, Color32::blue)});
    RefPtr<DirectX7TileCache> cache = makeRef<DirectX7TileCache>(&map, 0, 1);
    EXPECT_EQ(cache->textures().bucketCount(), DirectX7TileCache::kTextureBuckets);
    const RenderTileData* data = cache->get(tile);
    ASSERT_NE(data, nullptr);
    std::vector<RefPtr<DD7Texture>> textures{makeRef<DD7Texture>(nullptr, 4, 4, 4, 4, 0),
                                             makeRef<DD7Texture>(nullptr, 4, 4, 4, 4, 0)};
    auto slots = std::make_unique<TextureSlots>();
    for (const RefPtr<DD7Texture>& t : textures)
        slots->textures.push_back(t);
    ASSERT_EQ(cache->textures().add(tile, std::move(slots)), 1);
    // The filed textures are found again by tile number, and only by it.
    TextureSlots* found = cache->textures().find(tile);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->textures[1].get(), textures[1].get());
    EXPECT_EQ(cache->textures().find(tile + DirectX7TileCache::kTextureBuckets), nullptr);
    EXPECT_FALSE(onlyTheTestHolds(textures));
    cache = nullptr;
    EXPECT_TRUE(onlyTheTestHolds(textures));
}

} // namespace
} // namespace halcyx
