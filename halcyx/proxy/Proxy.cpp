#include "halcyx/proxy/Proxy.h"

#include "halcyx/proxy/ProxyCache.h"

namespace halcyx {

Proxy::~Proxy()
{
    resource_.reset();
    if (cache_)
        cache_->remove(*this);
    unlink();
}

RefPtr<Object> Proxy::get(ProxyCache& cache)
{
    // Leaving the old place first is also what moves a proxy between caches.
    if (cache_)
        cache_->remove(*this);
    cache_ = &cache;
    if (!resource_) {
        resource_ = load();
        if (!resource_) {
            // In no list, so in no cache: a cache that goes away first must
            // not leave this proxy pointing at it.
            cache_ = nullptr;
            return {};
        }
        size_ = resource_->memorySize();
    }
    cache.touch(*this);
    return resource_;
}

} // namespace halcyx
