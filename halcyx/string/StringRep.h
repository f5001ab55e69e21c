#pragma once
// The block behind every WideString and String: reference count,
// capacity and length, then capacity + 1 characters. A string object is one
// pointer to the first character of its block.
#include <cstddef>
#include <cstdint>

namespace halcyx::detail {

// The 12 bytes in front of the characters.
struct StringHeader {
    int32_t refs;      // reference count
    uint32_t capacity; // characters, terminator not counted
    uint32_t length;   // characters
};
static_assert(sizeof(StringHeader) == 12);

// A static block of capacity 0: the shared empty string of one class.
template <class C> struct EmptyRep {
    StringHeader header;
    C chars[2]; // the terminator (and padding)
};
static_assert(offsetof(EmptyRep<char16_t>, chars) == sizeof(StringHeader));
static_assert(offsetof(EmptyRep<char>, chars) == sizeof(StringHeader));

// The shared empty representations; their count starts at 1 and never reaches 0.
extern EmptyRep<char16_t> wideEmptyRep;
extern EmptyRep<char> narrowEmptyRep;

// The header of a block, from the pointer to its characters.
template <class C> inline StringHeader* headerOf(const C* chars)
{
    return reinterpret_cast<StringHeader*>(const_cast<char*>(reinterpret_cast<const char*>(chars)) -
                                           sizeof(StringHeader));
}

// Frees a block whose count dropped to 0 (never the shared empty block).
void freeStringBlock(StringHeader* header);

} // namespace halcyx::detail
