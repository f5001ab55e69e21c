#pragma once
// A map record plus the ground rectangle by which the map manager lists the
// object in the map's cells, and the placement byte.
#include <cstdint>

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

class MapObject : public MapObjectCore {
public:
    // Bit of `placement`: listed among the map's unbounded objects, never in cells.
    static constexpr uint8_t PlacementUnbounded = 0x80;

    // Ground rectangle in map units; all 0 while the object is not on the map.
    struct Footprint {
        int32_t minX = 0;
        int32_t minZ = 0;
        int32_t maxX = 0;
        int32_t maxZ = 0;

        // True when all four are 0.
        bool isZero() const { return minX == 0 && minZ == 0 && maxX == 0 && maxZ == 0; }
        bool operator==(const Footprint& o) const
        {
            return minX == o.minX && minZ == o.minZ && maxX == o.maxX && maxZ == o.maxZ;
        }
    };

    // An empty record off the map.
    MapObject() = default;

    // True when the object lives in the unbounded list instead of the cells.
    bool isUnbounded() const { return (placement & PlacementUnbounded) != 0; }

    Footprint footprint;   // where the map lists the object; zero off the map
    uint8_t placement = 0; // bit 7 unbounded; bits 0..6 editor-only marker
};

} // namespace halcyx
