#pragma once
// Stands for a resource that is loaded on first use and may be dropped again
// when its cache runs over budget. The proxy lives as long as its owner keeps
// it; eviction releases only the resource, and the next request loads it again.
#include <cstdint>

#include "halcyx/memory/RefCount.h"
#include "halcyx/proxy/IntrusiveListItem.h"

namespace halcyx {

class ProxyCache;

class Proxy : public IntrusiveListItem {
public:
    // No resource, in no cache, size 0.
    Proxy() = default;
    // Releases the resource; the cache it was last used through removes it.
    ~Proxy() override;

    // The resource, loaded when needed, as the cache's most recently used
    // entry; the caller receives its own reference. Null when it cannot be loaded.
    RefPtr<Object> get(ProxyCache& cache);
    // The subclass's loader: a new resource, or null when it cannot be made.
    virtual RefPtr<Object> load() = 0;

    // The loaded resource (null while not loaded; no reference added).
    Object* resource() const { return resource_.get(); }
    // The cache the proxy was last used through (null when in none).
    ProxyCache* cache() const { return cache_; }
    // The resource's memory size as reported when it was loaded.
    uint32_t size() const { return size_; }

private:
    friend class ProxyCache;

    RefPtr<Object> resource_;
    ProxyCache* cache_ = nullptr;
    uint32_t size_ = 0;
};

} // namespace halcyx
