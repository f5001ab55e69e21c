#pragma once
// The changing condition of a living thing: hit points, bandaging, action
// points, radiation, poison and overdose, and the level-gained flag.
#include <cstdint>

namespace kyv {

class ActorStatus {
public:
    // Every value 0, the flag clear.
    ActorStatus() = default;

    int32_t hitPoints = 0;
    int32_t bandageLevel = 0;
    float actionPoints = 0.0f;
    int32_t radPoints = 0;
    int32_t radLevel = 0;
    int32_t poisonPoints = 0;
    int32_t poisonLevel = 0;
    int32_t overdosePoints = 0;
    uint8_t goneUpLevel = 0; // a level was gained and not yet acknowledged
};

} // namespace kyv
