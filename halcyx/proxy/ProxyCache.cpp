/*
 * Keeps loaded proxies in order of use between two sentinels, newest behind front_, and evicts
 * from the back when their sizes exceed the budget. A linked proxy's size is counted once in
 * bytesInUse_, so touch expects an unlinked proxy, which Proxy::get ensures by calling remove
 * first.
 */
#include "halcyx/proxy/ProxyCache.h"

#include "halcyx/proxy/Proxy.h"

namespace halcyx {

ProxyCache::ProxyCache(uint32_t budget) : budget_(budget)
{
    back_.linkAfter(front_);
}

ProxyCache::~ProxyCache()
{
    while (Proxy* proxy = back())
        evict(*proxy);
    front_.unlink();
    back_.unlink();
}

void ProxyCache::touch(Proxy& proxy)
{
    bytesInUse_ += proxy.size_;
    // The proxy is linked only after the trim, so its own request never evicts it.
    trim();
    proxy.linkAfter(front_);
}

void ProxyCache::remove(Proxy& proxy)
{
    if (!proxy.isLinked())
        return;
    // The resource and size_ stay, so a later touch can count the same size again.
    bytesInUse_ -= proxy.size_;
    proxy.unlink();
}

void ProxyCache::evict(Proxy& proxy)
{
    if (proxy.isLinked())
        bytesInUse_ -= proxy.size_;
    proxy.resource_.reset();
    proxy.size_ = 0;
    proxy.cache_ = nullptr;
    proxy.unlink();
}

void ProxyCache::trim()
{
    // A budget of 0 means no limit.
    if (bytesInUse_ == 0 || budget_ == 0 || budget_ >= bytesInUse_)
        return;
    while (budget_ < bytesInUse_) {
        Proxy* last = back();
        // Reached when the proxy being touched exceeds the budget alone: its size is counted but
        // it is not linked yet.
        if (!last)
            break;
        evict(*last);
    }
}

Proxy* ProxyCache::front() const
{
    IntrusiveListItem* item = front_.next();
    return item == &back_ ? nullptr : static_cast<Proxy*>(item);
}

Proxy* ProxyCache::back() const
{
    IntrusiveListItem* item = back_.previous();
    return item == &front_ ? nullptr : static_cast<Proxy*>(item);
}

Proxy* ProxyCache::next(const Proxy& proxy) const
{
    IntrusiveListItem* item = proxy.next();
    return item == &back_ || item == nullptr ? nullptr : static_cast<Proxy*>(item);
}

} // namespace halcyx
