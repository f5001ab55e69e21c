#pragma once
// The sounds loaded by file name: one proxy per name (owned here, made on the
// first request) over a proxy cache of 10 MiB that drops the least recently
// used sounds. The process-wide one is soundCache.
#include <cstdint>
#include <map>
#include <memory>

#include "halcyx/proxy/ProxyCache.h"
#include "halcyx/sound/Sound.h"
#include "halcyx/sound/SoundProxy.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class SoundCache : public ProxyCache {
public:
    // The budget of the sound cache: 10,485,760 bytes.
    static constexpr uint32_t SoundBudget = 10485760;

    // An empty map over a cache with the budget.
    explicit SoundCache(uint32_t budget = SoundBudget);
    // Deletes every proxy (each releasing its sound), then the cache part goes.
    ~SoundCache() override;

    // The loaded sound of the file name with a reference for the caller, or
    // null when the file cannot be read (the next request tries again).
    RefPtr<Sound> get(const WideString& name);

    // Number of proxies in the map.
    size_t proxyCount() const { return proxies_.size(); }
    // The proxy of a name, or null (no proxy is made).
    SoundProxy* findProxy(const WideString& name) const;

private:
    // Names in WideString order (case-sensitive unless the caller switched the case mode).
    struct NameOrder {
        bool operator()(const WideString& a, const WideString& b) const { return a.compare(b) < 0; }
    };
    std::map<WideString, std::unique_ptr<SoundProxy>, NameOrder> proxies_;
};

// The process-wide sound cache.
extern SoundCache soundCache;

} // namespace halcyx
