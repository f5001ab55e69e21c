#pragma once
// Process heap: every engine block (string representations, buffers) comes
// from here. Failure throws Exception("Out of memory").
#include <cstddef>

namespace halcyx {

// Returns a block of at least `bytes` bytes; throws "Out of memory".
void* allocateMemory(std::size_t bytes);
// Resizes a block from allocateMemory (null allowed); throws "Out of memory".
void* reallocMemory(void* memory, std::size_t bytes);
// Returns a block to the heap; null is accepted.
void freeMemory(void* memory);
// Throws the engine's out-of-memory exception.
[[noreturn]] void throwOutOfMemory();

// Lock object of the single-threaded engine: both operations are empty.
class CriticalSection {
public:
    void lock() {}
    void unlock() {}
};

// Abstract heap interface.
class Heap : public CriticalSection {
public:
    virtual ~Heap() = default;
    // Allocates a block.
    virtual void* allocate(std::size_t bytes) = 0;
    // Frees a block.
    virtual void release(void* memory) = 0;
    // Resizes a block.
    virtual void* reallocate(void* memory, std::size_t bytes) = 0;
};

// The process heap over allocateMemory / freeMemory / reallocMemory.
class GlobalHeap : public Heap {
public:
    void* allocate(std::size_t bytes) override;
    void release(void* memory) override;
    void* reallocate(void* memory, std::size_t bytes) override;
    // The one process-wide instance.
    static GlobalHeap& instance();
};

} // namespace halcyx
