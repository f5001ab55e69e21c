/*
 * Finds a node's place in two steps: an open-addressed index leads from a square to a block
 * number, and the key's remaining bits pick one of the block's sixteen pointers. Storage is
 * borrowed from per-thread spares on the first insert or when the index grows, and clear() offers
 * it back.
 */
#include "game/path/PathNodeTable.h"

#include <utility>

namespace kyv {

void PathNodeTable::insert(int64_t key, PathNode* node)
{
    const uint64_t square = squareOf(key);
    // A find() that missed on this square has already cached -1, so the index is not probed twice.
    int32_t b = lastFound_ && lastSquare_ == square ? lastBlock_ : findBlock(square);
    if (b < 0) {
        // Growing first leaves free slots for every probe to end on: 64 slots take 32 blocks, and
        // the 33rd doubles them.
        if ((blocks_.size() + 1) * 2 > index_.size())
            grow();
        if (blocks_.empty() && blocks_.capacity() == 0) {
            // The thread's spare blocks, so that a large search neither
            // allocates nor faults its pages in again.
            std::vector<Block>& spare = spareBlocks();
            blocks_.swap(spare);
            blocks_.clear();
        }
        b = static_cast<int32_t>(blocks_.size());
        // The new block starts with null pointers, which find() returns for cells not yet
        // inserted.
        blocks_.emplace_back();
        const size_t mask = index_.size() - 1;
        size_t i = home(square);
        while (index_[i].block >= 0)
            i = (i + 1) & mask;
        index_[i] = Slot{square, b};
    }
    lastSquare_ = square;
    lastBlock_ = b;
    lastFound_ = true;
    blocks_[static_cast<size_t>(b)][placeOf(key)] = node;
    ++size_;
}

void PathNodeTable::clear()
{
    // The storage goes back to the thread's spares, which keep the largest.
    auto keep = [](auto& mine, auto& spare, size_t limit) {
        if (mine.capacity() > spare.capacity() && mine.capacity() <= limit)
            spare.swap(mine);
        mine.clear();
        mine.shrink_to_fit();
    };
    keep(index_, spareIndex(), SpareSlotLimit);
    keep(blocks_, spareBlocks(), SpareBlockLimit);
    size_ = 0;
    // The remembered block number would otherwise index into the emptied blocks_.
    lastFound_ = false;
    lastBlock_ = -1;
}

std::vector<PathNodeTable::Slot>& PathNodeTable::spareIndex()
{
    thread_local std::vector<Slot> spare;
    return spare;
}

std::vector<PathNodeTable::Block>& PathNodeTable::spareBlocks()
{
    thread_local std::vector<Block> spare;
    return spare;
}

void PathNodeTable::grow()
{
    std::vector<Slot> old;
    old.swap(index_);
    const size_t count = old.empty() ? 64 : old.size() * 2;
    std::vector<Slot>& spare = spareIndex();
    if (spare.capacity() >= count)
        index_.swap(spare);
    index_.assign(count, Slot{});
    const size_t mask = index_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.block < 0)
            continue;
        // The start depends on the index size, so each square is probed anew.
        size_t i = home(slot.square);
        while (index_[i].block >= 0)
            i = (i + 1) & mask;
        index_[i] = slot;
    }
    if (old.capacity() > spare.capacity() && old.capacity() <= SpareSlotLimit)
        spare.swap(old);
}

} // namespace kyv
