#include "game/path/PathNodeTable.h"

namespace kyv {

size_t PathNodeTable::home(int64_t key) const
{
    // Cells of one 4 x 4 square on a level share a run of 16 slots, so the
    // lookups around an expanded cell stay in a few cache lines; the squares
    // themselves are scattered.
    const auto k = static_cast<uint64_t>(key);
    const uint64_t within = (((k >> 16) & 3) << 2) | (k & 3);
    const uint64_t square = k & ~((uint64_t(3) << 16) | 3);
    const uint64_t mixed = square * 0x9E3779B97F4A7C15ull;
    return (static_cast<size_t>(mixed >> 20) << 4 | static_cast<size_t>(within)) & (slots_.size() - 1);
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
    // The slots go back to the thread's spare, which keeps the largest, so
    // the next large search neither allocates nor faults its pages in again.
    std::vector<Slot>& spare = spareSlots();
    if (slots_.capacity() > spare.capacity() && slots_.capacity() <= SpareSlotLimit)
        spare.swap(slots_);
    slots_.clear();
    slots_.shrink_to_fit();
    size_ = 0;
}

std::vector<PathNodeTable::Slot>& PathNodeTable::spareSlots()
{
    thread_local std::vector<Slot> spare;
    return spare;
}

void PathNodeTable::grow()
{
    std::vector<Slot> old;
    old.swap(slots_);
    const size_t count = old.empty() ? 256 : old.size() * 2;
    std::vector<Slot>& spare = spareSlots();
    if (spare.capacity() >= count)
        slots_.swap(spare);
    slots_.assign(count, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.node == nullptr)
            continue;
        size_t i = home(slot.key);
        while (slots_[i].node != nullptr)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
    if (old.capacity() > spare.capacity() && old.capacity() <= SpareSlotLimit)
        spare.swap(old);
}

} // namespace kyv
