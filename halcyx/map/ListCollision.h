#pragma once
// Lists every object that touches a box or a segment, in walk order.
#include <vector>

#include "halcyx/map/MapSearch.h"

namespace halcyx {

class ListCollision : public MapSearch {
public:
    using MapSearch::MapSearch;

    // Appends every object (entities only when skipTiles is set) that passes
    // the common test.
    void visit(MapObjectCore& object) override;
    // True when nothing was found.
    bool isEmpty() const { return results.empty(); }

    std::vector<MapObjectCore*> results; // the objects found, in walk order
    uint8_t skipTiles = 0;               // 1: placed tiles are ignored
};

} // namespace halcyx
