#pragma once
// Keeps the proxies whose resources are loaded in most-recently-used order
// and counts the bytes they occupy; past the budget the least recently used
// resources are released. The cache links its proxies but does not own them.
#include <cstdint>

#include "halcyx/memory/RefCount.h"
#include "halcyx/proxy/IntrusiveListItem.h"

namespace halcyx {

class Proxy;

class ProxyCache : public Object {
public:
    // Bytes allowed; 0 means no limit. The list starts empty.
    explicit ProxyCache(uint32_t budget);
    ProxyCache(const ProxyCache&) = delete;
    ProxyCache& operator=(const ProxyCache&) = delete;
    // Evicts every listed proxy from the back, then unlinks the sentinels.
    ~ProxyCache() override;

    // Counts the proxy's size, trims, then links it at the front (most recently used).
    void touch(Proxy& proxy);
    // Uncounts and unlinks the proxy; its resource stays loaded.
    void remove(Proxy& proxy);
    // Uncounts the proxy, releases its resource and takes it out of the cache.
    void evict(Proxy& proxy);
    // Evicts from the back until the bytes in use fit the budget or the list is empty.
    void trim();

    // Bytes allowed (0: no limit).
    uint32_t budget() const { return budget_; }
    // Sum of the sizes of the listed proxies.
    uint32_t bytesInUse() const { return bytesInUse_; }
    // The most and the least recently used proxy (null when the list is empty).
    Proxy* front() const;
    Proxy* back() const;
    // The proxy after `proxy` towards the back (null at the end).
    Proxy* next(const Proxy& proxy) const;

private:
    uint32_t budget_;
    uint32_t bytesInUse_ = 0;
    IntrusiveListItem front_;
    IntrusiveListItem back_;
};

} // namespace halcyx
