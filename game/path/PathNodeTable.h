#pragma once
// The search's cells by key: every node found so far, open or closed, looked
// up by its 64-bit cell key. Only looked up, never walked, so its layout
// never decides an order.
#include <cstdint>
#include <vector>

namespace kyv {

class PathNode;

class PathNodeTable {
public:
    // The node stored under the key, or null.
    PathNode* find(int64_t key) const;
    // Stores a node under a key not yet present.
    void insert(int64_t key, PathNode* node);
    // Forgets every node.
    void clear();
    // The number of nodes stored.
    size_t size() const { return size_; }

private:
    struct Slot {
        int64_t key = 0;
        PathNode* node = nullptr; // null: the slot is free
    };
    // Where the key's probe starts.
    size_t home(int64_t key) const;
    // Doubles the slots and stores every node again.
    void grow();
    // The thread's unused slot storage, kept for the next search.
    static std::vector<Slot>& spareSlots();
    // The most slots the spare keeps.
    static constexpr size_t SpareSlotLimit = size_t(1) << 20;

    std::vector<Slot> slots_;
    size_t size_ = 0;
};

} // namespace kyv
