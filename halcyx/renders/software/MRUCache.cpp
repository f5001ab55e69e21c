/*
 * Serves objects by integer key from a recency-ordered list and a table of iterators into it. A
 * lookup indexes the table; a miss runs the subclass's load, adds the measured size, trims, then
 * puts the entry at the front. The list's end iterator marks a key as not cached.
 */
#include "halcyx/renders/software/MRUCache.h"

#include <iterator>

#include "halcyx/memory/Trace.h"

namespace halcyx {

MRUCache::MRUCache(int32_t capacity, int32_t initialKeys) : capacity_(capacity)
{
    growKeys(initialKeys);
}

MRUCache::~MRUCache() = default;

void MRUCache::onRemove(int32_t, Object*)
{
}

void MRUCache::growKeys(int32_t count)
{
    // A list's end iterator stays valid through insertions and erasures, so these markers need no
    // refresh.
    if (count > 0)
        keyTable_.resize(keyTable_.size() + static_cast<size_t>(count), entries_.end());
}

bool MRUCache::isCached(int32_t key) const
{
    return key >= 0 && static_cast<size_t>(key) < keyTable_.size() &&
        keyTable_[static_cast<size_t>(key)] != entries_.end();
}

Object* MRUCache::get(int32_t key)
{
    if (key < 0 || static_cast<size_t>(key) >= keyTable_.size())
        return nullptr;
    auto& slot = keyTable_[static_cast<size_t>(key)];
    if (slot == entries_.end()) {
        RefPtr<Object> object = load(key);
        if (!object)
            return nullptr;
        const uint32_t size = object->memorySize();
        totalSize_ += size;
        // Trimming before the insertion never evicts the object being loaded.
        trim();
        entries_.push_front(Entry{key, std::move(object), size});
        keyTable_[static_cast<size_t>(key)] = entries_.begin();
    } else if (slot != entries_.begin()) {
        // Splicing relinks the node without invalidating iterators, so the table stays correct.
        entries_.splice(entries_.begin(), entries_, slot);
    }
    return entries_.front().object.get();
}

void MRUCache::trim()
{
    if (totalSize_ == 0)
        return;
    // With a budget of 100, entries of 60 and 30 and a new 40 make 130; dropping the 30 leaves
    // 100, which is allowed.
    while (capacity_ != 0 && static_cast<int64_t>(capacity_) < static_cast<int64_t>(totalSize_)) {
        if (entries_.size() < 2)
            return;
        auto last = std::prev(entries_.end());
        // An object that answers true pins itself and everything used after it.
        if (last->object->boolean())
            return;
        totalSize_ -= last->size;
        onRemove(last->key, last->object.get());
        keyTable_[static_cast<size_t>(last->key)] = entries_.end();
        entries_.erase(last);
        traceMessage("MRU deleting object\n");
    }
}

} // namespace halcyx
