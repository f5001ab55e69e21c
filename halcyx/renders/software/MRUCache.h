#pragma once
// Objects loaded on demand under small integer keys and kept most recently
// used first; when the bytes they hold exceed a budget, the least recently
// used are dropped. Subclasses say how a key's object is loaded and may
// watch evictions. The key table maps a key straight to its list entry, so a
// hit costs an index and at most one node move, never an allocation.
#include <cstdint>
#include <list>
#include <vector>

#include "halcyx/memory/RefCount.h"

namespace halcyx {

class MRUCache : public Object {
public:
    // One cached object.
    struct Entry {
        int32_t key;
        RefPtr<Object> object; // the cache's one reference
        uint32_t size;         // memorySize as measured when the object was loaded
    };

    // Byte budget (0: no limit) and a key table of initialKeys not-cached entries.
    MRUCache(int32_t capacity, int32_t initialKeys);
    MRUCache(const MRUCache&) = delete;
    MRUCache& operator=(const MRUCache&) = delete;

    // The object of a key (not retained: valid while it stays cached), loading
    // it on a miss; null for a key outside the table or a failed load.
    Object* get(int32_t key);
    // Drops least recently used objects while the total is above the budget;
    // keeps at least one entry and stops at an object that pins itself.
    void trim();

    // The byte budget.
    int32_t capacity() const { return capacity_; }
    // The bytes of the cached objects, as measured when each was loaded.
    uint32_t totalSize() const { return totalSize_; }
    // The number of keys the table covers.
    int32_t keyCount() const { return static_cast<int32_t>(keyTable_.size()); }
    // The cached objects, most recently used first.
    const std::list<Entry>& entries() const { return entries_; }
    // Whether a key's object is cached.
    bool isCached(int32_t key) const;

protected:
    // Releases every cached object; onRemove is not called.
    ~MRUCache() override;

    // An entry is about to be evicted (nothing here).
    virtual void onRemove(int32_t key, Object* object);
    // A new object for the key with its creator's reference, or null.
    virtual RefPtr<Object> load(int32_t key) = 0;
    // Appends not-cached entries to the key table.
    void growKeys(int32_t count);

private:
    int32_t capacity_;
    uint32_t totalSize_ = 0;
    std::list<Entry> entries_;
    std::vector<std::list<Entry>::iterator> keyTable_;
};

} // namespace halcyx
