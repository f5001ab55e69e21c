/*
 * Serves images by name: the map finds or makes the proxy, which is then asked for its image with
 * this cache passed along.
 */
#include "halcyx/proxy/ProxyMapCache.h"

namespace halcyx {

ProxyMapCache imageProxyCache;

ProxyMapCache::ProxyMapCache(uint32_t budget) : ProxyCache(budget)
{
}

ProxyMapCache::~ProxyMapCache()
{
    // The proxies go here, while the cache part they may be linked in still exists.
    proxies_.clear();
}

void ProxyMapCache::clear()
{
    proxies_.clear();
}

RefPtr<Image> ProxyMapCache::findOrCreate(const WideString& name, uint8_t flags)
{
    auto found = proxies_.find(name);
    if (found == proxies_.end())
        found = proxies_.emplace(name, std::make_unique<ZARProxy>(name, flags)).first;
    // A ZARProxy's resource is always an image.
    RefPtr<Object> image = found->second->get(*this);
    // Detach and adopt pass the one reference on, so the count ends up unchanged.
    return RefPtr<Image>::adopt(static_cast<Image*>(image.detach()));
}

RefPtr<Image> ProxyMapCache::getProxy(const WideString& name, uint8_t flags)
{
    if (name.isEmpty())
        return {};
    return findOrCreate(name, flags);
}

ZARProxy* ProxyMapCache::findProxy(const WideString& name) const
{
    auto found = proxies_.find(name);
    return found == proxies_.end() ? nullptr : found->second.get();
}

} // namespace halcyx
