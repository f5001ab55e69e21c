#pragma once
// The list of devices (or other shared objects) a manager keeps: one
// reference per entry, in order of addition, and one safe removal. A removed
// entry leaves the list before its reference is released, so a device whose
// destructor calls back into its manager finds the list consistent, and a
// walk over a snapshot may remove devices as it goes.
#include <cstddef>
#include <utility>
#include <vector>

#include "halcyx/memory/RefCount.h"

namespace halcyx {

template <class T> class DeviceList {
public:
    using Entry = RefPtr<T>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    DeviceList() = default;
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;
    // Releases the entries, the newest first.
    ~DeviceList() { clear(); }

    // Retains the device and appends it; null does nothing.
    void add(T* device)
    {
        if (device)
            entries_.emplace_back(device);
    }

    // Removes every entry of the device, keeping the order of the others, and
    // then releases one reference per removed entry. Returns the number of
    // entries removed (0 for a device that is not listed, or null).
    std::size_t remove(const T* device)
    {
        if (!device)
            return 0;
        std::vector<Entry> dropped;
        std::vector<Entry> kept;
        kept.reserve(entries_.size());
        for (Entry& entry : entries_)
            (entry.get() == device ? dropped : kept).push_back(std::move(entry));
        entries_.swap(kept);
        return dropped.size(); // the references go here, with the list already whole
    }

    // Releases every entry, the newest first; each entry has left the list
    // before its reference goes.
    void clear()
    {
        while (!entries_.empty()) {
            Entry last = std::move(entries_.back());
            entries_.pop_back();
        }
    }

    // Fills the vector with the entries as U (a class between T and the
    // devices actually added), in order, without adding references.
    template <class U = T> void get(std::vector<U*>& list) const
    {
        list.resize(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i)
            list[i] = static_cast<U*>(entries_[i].get());
    }

    // The entries with a reference each: a walk over it stays valid while
    // devices are added or removed.
    template <class U = T> std::vector<RefPtr<U>> snapshot() const
    {
        std::vector<RefPtr<U>> list;
        list.reserve(entries_.size());
        for (const Entry& entry : entries_)
            list.emplace_back(static_cast<U*>(entry.get()));
        return list;
    }

    // The first entry for which the test holds, as U; null when none does.
    template <class U = T, class Test> U* findIf(Test test) const
    {
        for (const Entry& entry : entries_) {
            U* device = static_cast<U*>(entry.get());
            if (test(device))
                return device;
        }
        return nullptr;
    }

    // True when the device is listed.
    bool contains(const T* device) const
    {
        for (const Entry& entry : entries_)
            if (entry.get() == device)
                return true;
        return false;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The entry at the index (borrowed); the index must be below size().
    T* at(std::size_t index) const { return entries_[index].get(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_; // in order of addition
};

} // namespace halcyx
