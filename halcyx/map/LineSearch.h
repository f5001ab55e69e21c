#pragma once
// Finds the first placed tile (or, with anyKind, object) that a segment or
// box meets: lines of sight and of fire.
#include "halcyx/map/MapSearch.h"

namespace halcyx {

class LineSearch : public MapSearch {
public:
    using MapSearch::MapSearch;

    // Records the first object that passes the common test (an entity only
    // when anyKind is set) and ends the walk.
    void visit(MapObjectCore& object) override;

    MapObjectCore* result = nullptr; // the object found, null until a hit
    uint8_t anyKind = 0;             // 0: only placed tiles are reported
};

} // namespace halcyx
