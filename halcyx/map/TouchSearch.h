#pragma once
// Finds the first object that touches a box or a segment: by default only
// placed tiles count, and windows only with the lower part of their height.
#include "halcyx/map/MapSearch.h"

namespace halcyx {

class TouchSearch : public MapSearch {
public:
    using MapSearch::MapSearch;

    // Records the first object (placed tiles only unless anyKind is set)
    // that passes the common test and ends the walk.
    void visit(MapObjectCore& object) override;

    uint8_t anyKind = 0;             // 0: only placed tiles count
    uint8_t fullHeight = 0;          // 1: windows count with their whole height
    MapObjectCore* result = nullptr; // the object found, null until a hit
};

} // namespace halcyx
