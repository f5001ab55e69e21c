#pragma once
// Counts and marks the objects whose boxes overlap a subject's. Built with
// the subject's box as the corners and the subject as the asker; the user
// sets includeEthereal and includeTrellis, clears the subject's intersection
// mark and count before the walk.
#include <cstdint>

#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"

namespace halcyx {

class CheckIntersect final : public MapSearch {
public:
    using MapSearch::MapSearch;
    // The check of a placed tile against everything else on the map: its box,
    // ethereal and trellis objects included, the tile the subject (see moveStart).
    CheckIntersect(MapObjectCore& tile, uint32_t moveStart)
        : MapSearch(tile.box.minimum, tile.box.maximum, &tile), subject(&tile), moveStart(moveStart)
    {
        includeEthereal = 1;
        includeTrellis = 1;
        boxMode = 1;
    }

    // For every object that passes the common test: counts it and sets the
    // intersection mark on it and on the subject.
    void visit(MapObjectCore& object) override;

    MapObjectCore* subject = nullptr; // the object whose overlaps are counted
    int32_t count = 0;                // the overlapping objects met
    // Set while a move places its tiles again one by one (0 otherwise): the
    // first search id of the move. A selected placed tile stamped before it
    // is a moving tile not placed yet, off the map until then: passed by,
    // unstamped. (Stamps never run ahead of the search counter, and the move
    // runs only where the counter cannot wrap before it ends.)
    uint32_t moveStart = 0;
};

} // namespace halcyx
