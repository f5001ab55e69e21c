#include "game/entity/ai/ControllerTarget.h"

#include <algorithm>

#include "game/entity/Entity.h"

namespace kyv {

ControllerTarget::ControllerTarget(EntityHandle reported, int32_t reportedValue)
    : target(reported), value(static_cast<float>(std::clamp(reportedValue, 0, 10)))
{
    // A stale handle becomes null here and reads the null entity's position.
    lastPosition = target.get()->getPosition();
}

void ControllerTarget::merge(int32_t reportedValue, bool keepLower)
{
    const auto reported = static_cast<float>(reportedValue);
    if (keepLower) {
        value = std::min(value, reported);
    } else {
        const float before = value;
        value = std::max(value, reported);
        // A repeated report strengthens a target slowly.
        if (value == before && value > 0.0f && value < 9.0f)
            value += 0.1f;
    }
    value = std::min(value, MaxValue);
    lastPosition = target.get()->getPosition();
}

} // namespace kyv
