/*
 * Wraps malloc, realloc and free so that callers get a usable block or an exception, not null.
 * GlobalHeap forwards to the same functions.
 */
#include "halcyx/string/Memory.h"

#include <cstdlib>

#include "halcyx/string/Exception.h"

namespace halcyx {

void throwOutOfMemory()
{
    throw Exception(WideString("Out of memory"));
}

void* allocateMemory(std::size_t bytes)
{
    // malloc may answer null for zero bytes, which the check below would take for failure.
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throwOutOfMemory();
    return p;
}

void* reallocMemory(void* memory, std::size_t bytes)
{
    // A zero size could free the block; one byte keeps it.
    void* p = std::realloc(memory, bytes ? bytes : 1);
    if (!p)
        throwOutOfMemory();
    return p;
}

void freeMemory(void* memory)
{
    std::free(memory);
}

void* GlobalHeap::allocate(std::size_t bytes)
{
    return allocateMemory(bytes);
}
void GlobalHeap::release(void* memory)
{
    freeMemory(memory);
}
void* GlobalHeap::reallocate(void* memory, std::size_t bytes)
{
    return reallocMemory(memory, bytes);
}

GlobalHeap& GlobalHeap::instance()
{
    static GlobalHeap heap;
    return heap;
}

} // namespace halcyx
