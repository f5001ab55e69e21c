// Proxies and their caches: loading on first use, most-recently-used order,
// eviction past the budget, and the lifetimes of proxies, caches and resources.
#include <gtest/gtest.h>

#include "halcyx/proxy/Proxy.h"
#include "halcyx/proxy/ProxyCache.h"

namespace halcyx {
namespace {

// A resource of a given memory size that tells when it is destroyed.
class Resource : public Object {
public:
    Resource(uint32_t size, int* destroyed) : size_(size), destroyed_(destroyed) {}
    uint32_t memorySize() const override { return size_; }

protected:
    ~Resource() override { ++*destroyed_; }

private:
    uint32_t size_;
    int* destroyed_;
};

// Loads a new Resource of its size on every load, or nothing while failing.
class TestProxy : public Proxy {
public:
    explicit TestProxy(uint32_t size) : size_(size) {}
    RefPtr<Object> load() override
    {
        ++loads;
        if (failing)
            return {};
        return makeRef<Resource>(size_, &destroyed);
    }
    int loads = 0;
    int destroyed = 0;
    bool failing = false;

private:
    uint32_t size_;
};

// The proxies of the cache from most to least recently used.
std::vector<Proxy*> order(const ProxyCache& cache)
{
    std::vector<Proxy*> proxies;
    for (Proxy* p = cache.front(); p; p = cache.next(*p))
        proxies.push_back(p);
    return proxies;
}

TEST(ProxyCacheTest, LeastRecentlyUsedGoesWhenTheBudgetIsPassed)
{
    ProxyCache cache(100);
    TestProxy a(60), b(60), c(60);
    a.get(cache);
    EXPECT_EQ(cache.bytesInUse(), 60u);
    b.get(cache); // evicts A
    EXPECT_EQ(a.resource(), nullptr);
    EXPECT_EQ(a.destroyed, 1);
    EXPECT_EQ(order(cache), (std::vector<Proxy*>{&b}));
    c.get(cache); // evicts B
    EXPECT_EQ(b.resource(), nullptr);
    RefPtr<Object> again = a.get(cache); // reloads A, evicts C
    EXPECT_EQ(a.loads, 2);
    EXPECT_EQ(c.resource(), nullptr);
    EXPECT_EQ(order(cache), (std::vector<Proxy*>{&a}));
    EXPECT_EQ(cache.bytesInUse(), 60u);
    EXPECT_EQ(a.cache(), &cache);
    EXPECT_EQ(c.cache(), nullptr);
    EXPECT_EQ(c.size(), 0u);
}

TEST(ProxyCacheTest, RequestsReuseTheLoadedResourceAndMoveItToTheFront)
{
    ProxyCache cache(200);
    TestProxy a(60), b(60), c(60);
    RefPtr<Object> first = a.get(cache);
    b.get(cache);
    c.get(cache);
    RefPtr<Object> second = a.get(cache);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.loads, 1);
    EXPECT_EQ(first->refCount(), 3); // the proxy and two callers
    EXPECT_EQ(order(cache), (std::vector<Proxy*>{&a, &c, &b}));
    TestProxy d(60);
    d.get(cache); // 240 bytes: B, now the least recently used, goes
    EXPECT_EQ(b.resource(), nullptr);
    EXPECT_EQ(order(cache), (std::vector<Proxy*>{&d, &a, &c}));
    EXPECT_EQ(cache.bytesInUse(), 180u);
}

TEST(ProxyCacheTest, ZeroBudgetNeverEvicts)
{
    ProxyCache cache(0);
    std::vector<std::unique_ptr<TestProxy>> proxies;
    for (int i = 0; i < 20; ++i) {
        proxies.push_back(std::make_unique<TestProxy>(1000000));
        proxies.back()->get(cache);
    }
    EXPECT_EQ(cache.bytesInUse(), 20000000u);
    for (const auto& proxy : proxies)
        EXPECT_NE(proxy->resource(), nullptr);
}

TEST(ProxyCacheTest, ResourceLargerThanTheBudgetStaysUntilTheNextRequest)
{
    ProxyCache cache(100);
    TestProxy small(40), huge(500), other(10);
    small.get(cache);
    huge.get(cache); // alone in the cache once the small one has gone
    EXPECT_EQ(small.resource(), nullptr);
    EXPECT_NE(huge.resource(), nullptr);
    EXPECT_EQ(cache.bytesInUse(), 500u);
    other.get(cache);
    EXPECT_EQ(huge.resource(), nullptr);
    EXPECT_EQ(order(cache), (std::vector<Proxy*>{&other}));
    EXPECT_EQ(cache.bytesInUse(), 10u);
}

TEST(ProxyCacheTest, EvictedResourceLivesOnForItsHolders)
{
    ProxyCache cache(100);
    TestProxy a(80), b(80);
    RefPtr<Object> held = a.get(cache);
    b.get(cache);
    EXPECT_EQ(a.resource(), nullptr);
    EXPECT_EQ(a.destroyed, 0);
    EXPECT_EQ(held->refCount(), 1);
    RefPtr<Object> fresh = a.get(cache);
    EXPECT_NE(fresh, held);
    held = nullptr;
    EXPECT_EQ(a.destroyed, 1);
}

TEST(ProxyCacheTest, FailedLoadLeavesTheProxyOutOfEveryCacheAndRetries)
{
    TestProxy proxy(30);
    proxy.failing = true;
    {
        ProxyCache cache(100);
        EXPECT_FALSE(proxy.get(cache));
        EXPECT_EQ(proxy.cache(), nullptr);
        EXPECT_EQ(cache.front(), nullptr);
        EXPECT_EQ(cache.bytesInUse(), 0u);
    } // the cache goes first; the proxy must not point at it
    ProxyCache cache(100);
    proxy.failing = false;
    EXPECT_TRUE(proxy.get(cache));
    EXPECT_EQ(proxy.loads, 2);
    EXPECT_EQ(cache.bytesInUse(), 30u);
}

TEST(ProxyCacheTest, ProxyMovesBetweenCaches)
{
    ProxyCache first(100), second(100);
    TestProxy proxy(30);
    proxy.get(first);
    proxy.get(second);
    EXPECT_EQ(proxy.loads, 1);
    EXPECT_EQ(first.bytesInUse(), 0u);
    EXPECT_EQ(first.front(), nullptr);
    EXPECT_EQ(second.bytesInUse(), 30u);
    EXPECT_EQ(proxy.cache(), &second);
}

TEST(ProxyCacheTest, DestroyingEitherSideUnlinksCleanly)
{
    TestProxy survivor(10);
    {
        ProxyCache cache(100);
        auto doomed = std::make_unique<TestProxy>(20);
        doomed->get(cache);
        survivor.get(cache);
        doomed.reset(); // leaves the list and the count
        EXPECT_EQ(cache.bytesInUse(), 10u);
        EXPECT_EQ(order(cache), (std::vector<Proxy*>{&survivor}));
    } // the cache evicts what is left
    EXPECT_EQ(survivor.resource(), nullptr);
    EXPECT_EQ(survivor.cache(), nullptr);
    EXPECT_EQ(survivor.destroyed, 1);
    EXPECT_FALSE(survivor.isLinked());
}

} // namespace
} // namespace halcyx
