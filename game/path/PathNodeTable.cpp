#include "game/path/PathNodeTable.h"

namespace kyv {

size_t PathNodeTable::home(int64_t key) const
{
    const uint64_t mixed = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 20) & (slots_.size() - 1);
}

PathNode* PathNodeTable::find(int64_t key) const
{
    if (slots_.empty())
        return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.node == nullptr)
            return nullptr;
        if (slot.key == key)
            return slot.node;
    }
}

void PathNodeTable::insert(int64_t key, PathNode* node)
{
    if ((size_ + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    size_t i = home(key);
    while (slots_[i].node != nullptr)
        i = (i + 1) & mask;
    slots_[i] = Slot{key, node};
    ++size_;
}

void PathNodeTable::clear()
{
    slots_.clear();
    size_ = 0;
}

void PathNodeTable::grow()
{
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 256 : old.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.node == nullptr)
            continue;
        size_t i = home(slot.key);
        while (slots_[i].node != nullptr)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

} // namespace kyv
