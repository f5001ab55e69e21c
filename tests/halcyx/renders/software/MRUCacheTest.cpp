// The MRU cache: order of use, byte budgets, pinned objects, failed loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "halcyx/renders/software/MRUCache.h"

namespace halcyx {
namespace {

// An object of a given size that may pin itself.
class Sized : public Object {
public:
    Sized(uint32_t size, bool pinned, int32_t* alive) : size_(size), pinned_(pinned), alive_(alive) { ++*alive_; }
    uint32_t memorySize() const override { return size_; }
    bool boolean() const override { return pinned_; }

protected:
    ~Sized() override { --*alive_; }

private:
    uint32_t size_;
    bool pinned_;
    int32_t* alive_;
};

// Loads keys from a table of sizes (a missing key fails); records loads and evictions.
class TestCache : public MRUCache {
public:
    TestCache(int32_t capacity, int32_t keys, std::map<int32_t, uint32_t> sizes, int32_t* alive)
        : MRUCache(capacity, keys), sizes_(std::move(sizes)), alive_(alive)
    {
    }
    std::vector<int32_t> loads;
    std::vector<int32_t> removed;
    std::vector<int32_t> pinned;

    // The keys in list order, most recently used first.
    std::vector<int32_t> order() const
    {
        std::vector<int32_t> keys;
        for (const Entry& e : entries())
            keys.push_back(e.key);
        return keys;
    }

protected:
    RefPtr<Object> load(int32_t key) override
    {
        loads.push_back(key);
        auto it = sizes_.find(key);
        if (it == sizes_.end())
            return nullptr;
        const bool pin = std::find(pinned.begin(), pinned.end(), key) != pinned.end();
        return makeRef<Sized>(it->second, pin, alive_);
    }
    void onRemove(int32_t key, Object* object) override
    {
        EXPECT_NE(object, nullptr);
        removed.push_back(key);
    }

private:
    std::map<int32_t, uint32_t> sizes_;
    int32_t* alive_;
};

TEST(MRUCache, EvictsTheLeastRecentlyUsedOverTheBudget)
{
    int32_t alive = 0;
    RefPtr<TestCache> cache =
        makeRef<TestCache>(100, 10, std::map<int32_t, uint32_t>{{1, 60}, {2, 60}, {3, 60}}, &alive);
    ASSERT_NE(cache->get(1), nullptr);
    // 120 with only one older entry: nothing goes.
    ASSERT_NE(cache->get(2), nullptr);
    EXPECT_EQ(cache->totalSize(), 120u);
    EXPECT_TRUE(cache->removed.empty());
    // 180: key 1, the least recently used, goes; the new object never does.
    ASSERT_NE(cache->get(3), nullptr);
    EXPECT_EQ(cache->removed, std::vector<int32_t>{1});
    EXPECT_EQ(cache->totalSize(), 120u);
    EXPECT_EQ(cache->order(), (std::vector<int32_t>{3, 2}));
    EXPECT_FALSE(cache->isCached(1));
    EXPECT_EQ(alive, 2);
    // Asked for again, key 1 is loaded again.
    ASSERT_NE(cache->get(1), nullptr);
    EXPECT_EQ(cache->loads, (std::vector<int32_t>{1, 2, 3, 1}));
    EXPECT_EQ(cache->removed, (std::vector<int32_t>{1, 2}));
}

TEST(MRUCache, AHitMovesItsEntryToTheFront)
{
    int32_t alive = 0;
    RefPtr<TestCache> cache =
        makeRef<TestCache>(100, 10, std::map<int32_t, uint32_t>{{1, 40}, {2, 40}, {3, 40}}, &alive);
    Object* first = cache->get(1);
    cache->get(2);
    EXPECT_EQ(cache->get(1), first);
    EXPECT_EQ(cache->order(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(cache->loads.size(), 2u);
    // The next eviction takes key 2, not key 1.
    cache->get(3);
    EXPECT_EQ(cache->removed, std::vector<int32_t>{2});
    EXPECT_EQ(cache->order(), (std::vector<int32_t>{3, 1}));
}

TEST(MRUCache, KeysOutsideTheTableAndFailedLoadsGiveNothing)
{
    int32_t alive = 0;
    RefPtr<TestCache> cache = makeRef<TestCache>(0, 4, std::map<int32_t, uint32_t>{{3, 10}, {4, 10}}, &alive);
    EXPECT_EQ(cache->get(4), nullptr); // key == table size
    EXPECT_EQ(cache->get(-1), nullptr);
    EXPECT_TRUE(cache->loads.empty());
    // Key 2 has nothing to load: nothing is cached, the next get tries again.
    EXPECT_EQ(cache->get(2), nullptr);
    EXPECT_EQ(cache->get(2), nullptr);
    EXPECT_EQ(cache->loads, (std::vector<int32_t>{2, 2}));
    EXPECT_TRUE(cache->entries().empty());
    EXPECT_EQ(cache->totalSize(), 0u);
}

TEST(MRUCache, WithoutABudgetNothingIsEvicted)
{
    int32_t alive = 0;
    std::map<int32_t, uint32_t> sizes;
    for (int32_t k = 0; k < 50; ++k)
        sizes[k] = 1000000;
    RefPtr<TestCache> cache = makeRef<TestCache>(0, 50, sizes, &alive);
    for (int32_t k = 0; k < 50; ++k)
        ASSERT_NE(cache->get(k), nullptr);
    EXPECT_TRUE(cache->removed.empty());
    EXPECT_EQ(cache->entries().size(), 50u);
    EXPECT_EQ(cache->totalSize(), 50000000u);
}

TEST(MRUCache, APinnedObjectAtTheBackStopsEviction)
{
    int32_t alive = 0;
    RefPtr<TestCache> cache =
        makeRef<TestCache>(100, 10, std::map<int32_t, uint32_t>{{1, 60}, {2, 60}, {3, 60}, {4, 60}}, &alive);
    cache->pinned = {1};
    cache->get(1);
    cache->get(2);
    cache->get(3);
    cache->get(4);
    // Key 1 pins itself and every entry used after it: the total stays above the budget.
    EXPECT_TRUE(cache->removed.empty());
    EXPECT_EQ(cache->totalSize(), 240u);
    EXPECT_EQ(cache->order(), (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST(MRUCache, DestructionReleasesEveryObjectWithoutRemoveCalls)
{
    int32_t alive = 0;
    {
        RefPtr<TestCache> cache =
            makeRef<TestCache>(0, 10, std::map<int32_t, uint32_t>{{1, 5}, {2, 5}, {3, 5}}, &alive);
        cache->get(1);
        cache->get(2);
        cache->get(3);
        EXPECT_EQ(alive, 3);
        // The cache holds exactly one reference of each object.
        for (const MRUCache::Entry& e : cache->entries())
            EXPECT_EQ(e.object->refCount(), 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(MRUCache, TheTotalCountsSizesAsMeasuredWhenLoaded)
{
    // An object that grows after it was loaded must not drive the total below zero.
    class Growing : public Object {
    public:
        uint32_t memorySize() const override { return size; }
        mutable uint32_t size = 10;
    };
    class GrowingCache : public MRUCache {
    public:
        GrowingCache() : MRUCache(15, 4) {}
        RefPtr<Growing> first;

    protected:
        RefPtr<Object> load(int32_t key) override
        {
            RefPtr<Growing> g = makeRef<Growing>();
            if (key == 0)
                first = g;
            return g;
        }
    };
    RefPtr<GrowingCache> cache = makeRef<GrowingCache>();
    cache->get(0);
    cache->get(1);
    cache->first->size = 1000;
    // 30 bytes over a budget of 15: key 0 goes with the 10 bytes it was loaded with.
    cache->get(2);
    EXPECT_FALSE(cache->isCached(0));
    EXPECT_EQ(cache->totalSize(), 20u);
}

} // namespace
} // namespace halcyx
