/*
 * Maps a file name to a proxy and lets that proxy load its sound on demand.
 */
#include "halcyx/sound/SoundCache.h"

namespace halcyx {

SoundCache soundCache;

SoundCache::SoundCache(uint32_t budget) : ProxyCache(budget)
{
}

SoundCache::~SoundCache()
{
    // Done here, while the ProxyCache base still exists, because the proxies give up their sounds
    // as they go.
    proxies_.clear();
}

RefPtr<Sound> SoundCache::get(const WideString& name)
{
    auto found = proxies_.find(name);
    if (found == proxies_.end())
        found = proxies_.emplace(name, std::make_unique<SoundProxy>(name)).first;
    // A SoundProxy's resource is always a sound.
    RefPtr<Object> sound = found->second->get(*this);
    // detach and adopt pass the one reference along without changing the count.
    return RefPtr<Sound>::adopt(static_cast<Sound*>(sound.detach()));
}

SoundProxy* SoundCache::findProxy(const WideString& name) const
{
    auto found = proxies_.find(name);
    return found == proxies_.end() ? nullptr : found->second.get();
}

} // namespace halcyx
