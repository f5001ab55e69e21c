#pragma once
// Lists every placed tile that carries one of the given flags and touches
// the box or segment, in walk order.
#include <cstdint>
#include <vector>

#include "halcyx/map/MapSearch.h"

namespace halcyx {

class FlagSearch : public MapSearch {
public:
    using MapSearch::MapSearch;

    // Appends every placed tile whose flag word shares a bit with the mask
    // and that passes the common test.
    void visit(MapObjectCore& object) override;
    // True when nothing was found.
    bool isEmpty() const { return results.empty(); }

    std::vector<MapObjectCore*> results; // the tiles found, in walk order
    uint16_t mask = 0;                   // the flags looked for
};

} // namespace halcyx
