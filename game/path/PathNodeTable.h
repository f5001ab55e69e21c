#pragma once
// The search's cells by key: every node found so far, open or closed, looked
// up by its 64-bit cell key. Only looked up, never walked, so its layout
// never decides an order.
#include <array>
#include <cstdint>
#include <vector>

namespace kyv {

class PathNode;

class PathNodeTable {
public:
    // The node stored under the key, or null.
    PathNode* find(int64_t key) const
    {
        // The cells met one after another mostly share a square: the last
        // square's block is kept, and the index is read only for another.
        const uint64_t square = squareOf(key);
        if (!(lastFound_ && lastSquare_ == square)) {
            lastBlock_ = findBlock(square);
            lastSquare_ = square;
            lastFound_ = true;
        }
        return lastBlock_ < 0 ? nullptr : blocks_[static_cast<size_t>(lastBlock_)][placeOf(key)];
    }
    // Stores a node under a key not yet present.
    void insert(int64_t key, PathNode* node);
    // Forgets every node.
    void clear();
    // The number of nodes stored.
    size_t size() const { return size_; }

private:
    // The nodes of the cells of one 4 x 4 square on a level, by their place
    // in the square: the lookups around an expanded cell read one block.
    using Block = std::array<PathNode*, 16>;
    // An entry of the index of blocks by square.
    struct Slot {
        uint64_t square = 0;
        int32_t block = -1; // -1: the slot is free
    };
    // The key bits of a cell's place in its square: the two low bits of x and of z.
    static constexpr uint64_t PlaceBits = (uint64_t(3) << 16) | 3;
    static uint64_t squareOf(int64_t key) { return static_cast<uint64_t>(key) & ~PlaceBits; }
    static size_t placeOf(int64_t key)
    {
        const auto k = static_cast<uint64_t>(key);
        return static_cast<size_t>((((k >> 16) & 3) << 2) | (k & 3));
    }
    // Where a square's probe starts in the index: the squares of a 4 x 4
    // group (16 x 16 cells) start side by side, so that the lookups of one
    // stretch of the search read the same few lines of the index.
    size_t home(uint64_t square) const
    {
        const uint64_t inGroup = ((square >> 18) & 3) << 2 | ((square >> 2) & 3);
        const uint64_t group = square & ~((uint64_t(15) << 16) | 15);
        return static_cast<size_t>(((group * 0x9E3779B97F4A7C15ull) >> 20) << 4 | inGroup) & (index_.size() - 1);
    }
    // The block of a square, or -1.
    int32_t findBlock(uint64_t square) const
    {
        if (index_.empty())
            return -1;
        const size_t mask = index_.size() - 1;
        for (size_t i = home(square);; i = (i + 1) & mask) {
            const Slot& slot = index_[i];
            if (slot.block < 0 || slot.square == square)
                return slot.block;
        }
    }
    // Doubles the index and enters every block again.
    void grow();
    // The thread's unused storage, kept for the next search.
    static std::vector<Slot>& spareIndex();
    static std::vector<Block>& spareBlocks();
    // The most index slots and blocks the spares keep (8 MB each).
    static constexpr size_t SpareSlotLimit = size_t(1) << 19;
    static constexpr size_t SpareBlockLimit = size_t(1) << 16;

    std::vector<Slot> index_; // open addressing, at most half full
    std::vector<Block> blocks_;
    size_t size_ = 0;
    // The square last looked up and its block (-1: none), valid while lastFound_ is set.
    mutable uint64_t lastSquare_ = 0;
    mutable int32_t lastBlock_ = -1;
    mutable bool lastFound_ = false;
};

} // namespace kyv
