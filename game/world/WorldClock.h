#pragma once
// The time of day as the world lights it: phase flags (night, dawn, dusk, a
// 29-day moon cycle and a variation driven by the calendar date) computed
// from the game time, the sun and ambient colours each phase aims for, and
// the gradual drift of the map's colours toward them.
#include <cstdint>

#include "halcyx/math/Vector3.h"

namespace halcyx {
class MapManager;
}

namespace kyv {

class WorldClock {
public:
    // Phase flags.
    static constexpr uint16_t Night = 0x0001;
    static constexpr uint16_t MoonMask = 0x001E;
    static constexpr uint16_t Dawn = 0x0020;
    static constexpr uint16_t Dusk = 0x0040;
    static constexpr uint16_t VariationA = 0x0080;
    static constexpr uint16_t VariationB = 0x0100;
    static constexpr uint16_t VariationC = 0x0200;

    // Sets the phase flags for the game time (ms, run three times faster into the calendar)
    // and the sun and ambient colours they aim for; darkness forces night and black.
    void computeTargets(int64_t gameTimeMs, bool darkness, halcyx::Vector3& sun, halcyx::Vector3& ambient);
    // Computes the targets and moves the map's sun and ambient colours one step toward them.
    void update(int64_t gameTimeMs, bool darkness, halcyx::MapManager& map);
    // The moon phase 0 to 4 of the last computation.
    int32_t moonPhase() const { return (flags & MoonMask) >> 1; }
    // Moves a colour one drift step toward a target: 0.01 x max(0.8, 1.5 x its sum), or onto it when closer.
    static halcyx::Vector3 driftToward(const halcyx::Vector3& current, const halcyx::Vector3& target);

    uint16_t flags = 0;
};

} // namespace kyv
