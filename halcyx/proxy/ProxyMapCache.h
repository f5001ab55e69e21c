#pragma once
// The cache of named images: a map from name to ZARProxy (owned here, made on
// first request) over a ProxyCache with a 4 MiB budget. The process-wide one
// is imageProxyCache; getProxy is how the engine asks for a cached image.
#include <cstdint>
#include <map>
#include <memory>

#include "halcyx/image/Image.h"
#include "halcyx/proxy/ProxyCache.h"
#include "halcyx/proxy/ZARProxy.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class ProxyMapCache : public ProxyCache {
public:
    // The budget of the image cache: 4,194,304 bytes.
    static constexpr uint32_t ImageBudget = 4194304;

    // An empty map over a cache with the budget.
    explicit ProxyMapCache(uint32_t budget = ImageBudget);
    // Deletes every proxy (each releasing its image), then the cache part goes.
    ~ProxyMapCache() override;

    // The image of the name through its proxy, made on first request with
    // the flags (later requests keep the first flags); null when it cannot be loaded.
    RefPtr<Image> findOrCreate(const WideString& name, uint8_t flags);
    // Null at once for an empty name, else findOrCreate.
    RefPtr<Image> getProxy(const WideString& name, uint8_t flags);

    // Deletes every proxy (each releasing its image): the next request of a name loads it anew.
    void clear();
    // Number of proxies in the map.
    size_t proxyCount() const { return proxies_.size(); }
    // The proxy of a name, or null (no proxy is made).
    ZARProxy* findProxy(const WideString& name) const;

private:
    // Names in WideString order (case-sensitive unless the caller switched the case mode).
    struct NameOrder {
        bool operator()(const WideString& a, const WideString& b) const { return a.compare(b) < 0; }
    };
    std::map<WideString, std::unique_ptr<ZARProxy>, NameOrder> proxies_;
};

// The process-wide cache of named images.
extern ProxyMapCache imageProxyCache;

} // namespace halcyx
