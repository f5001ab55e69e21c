#pragma once
// One entry of the map's building or user group tables: its shown/hidden
// state with the time it may show again, its name and the indices of the
// groups above it.
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {

class BIStream;
class BOStream;

class MapGroup {
public:
    // Writes the group record (name, children, second list).
    void write(BOStream& out) const;
    // Reads a group record of a "<mapManager>" version (lists from version 8);
    // previous state 1, state, stamp and expiry 0. Counts beyond what remains fail the stream.
    void read(BIStream& in, int32_t version);
    // State 0 and an empty name.
    void clear();

    int32_t state = 0;               // 0 shown, 1 hidden
    int32_t previousState = 0;       // the state at the last group update
    int32_t stamp = 0;               // the last stamp that set the state
    int64_t expiry = 0;              // milliseconds after which a hidden group may show; 0 none
    WideString name;                 // the group's name
    std::vector<int32_t> children;   // the groups directly above this one
    std::vector<int32_t> secondList; // a second list of group indices, stored with the group
};

} // namespace halcyx
