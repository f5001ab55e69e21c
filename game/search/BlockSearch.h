#pragma once
// Asks whether a box or a segment is blocked (lines of fire, the world's
// blocking tests): solid placed tiles and solid entities other than actors
// and vehicles block and end the walk; cover objects, actors and vehicles on
// the way are counted. After the walk `done` set means blocked.
#include <cstdint>

#include "halcyx/map/MapSearch.h"

namespace kyv {

class BlockSearch : public halcyx::MapSearch {
public:
    using MapSearch::MapSearch;

    // The common test, then: cover counts, a placed tile blocks, an actor or
    // vehicle counts, any other entity blocks.
    void visit(halcyx::MapObjectCore& object) override;

    int32_t count = 0; // cover objects, actors and vehicles met
};

} // namespace kyv
