#pragma once
// One target a squad's controller knows of: the entity its units reported,
// how strongly (0 to 10) and where it was last seen.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

class ControllerTarget {
public:
    // The largest value a target reaches.
    static constexpr float MaxValue = 10.0f;

    // An empty record: null target, value 0, position at the origin.
    ControllerTarget() = default;
    // A record made from a report: the value (kept within 0..10) and the target's current position.
    ControllerTarget(EntityHandle reported, int32_t reportedValue);

    // Takes a further report: keepLower lowers to it, otherwise it raises (or grows by 0.1); capped at 10.
    void merge(int32_t reportedValue, bool keepLower);

    EntityHandle target;          // the reported entity
    float value = 0.0f;           // how strongly it was reported, 0 to 10
    halcyx::Vector3 lastPosition; // where it stood when last reported
};

} // namespace kyv
