#pragma once
// Two texts: as a property, a quantity type and its qualifier.
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

struct WideStringPair {
    halcyx::WideString first;
    halcyx::WideString second;

    // Copies both texts.
    void assign(const WideStringPair& other);
    // Makes ("Alive", empty).
    void initAlive();

    friend bool operator==(const WideStringPair& a, const WideStringPair& b)
    {
        return a.first.compare(b.first) == 0 && a.second.compare(b.second) == 0;
    }
};

// Reads both texts as 8-bit strings, first then second.
void readWideStringPair(halcyx::BIStream& in, WideStringPair& pair);
// Writes both texts as 8-bit strings, first then second.
void writeWideStringPair(halcyx::BOStream& out, const WideStringPair& pair);

} // namespace kyv
