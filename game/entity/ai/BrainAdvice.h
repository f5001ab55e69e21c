#pragma once
// What a computer brain asks of its controller beyond the entity's own
// controller operations: where to go, whether a move is allowed, corpses,
// damage and aggression from its memory, and taunts. A controller derives
// from this interface; without it the brain hears that no move is wanted,
// every move is allowed, nothing is remembered and aggression holds.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class BrainAdvice {
public:
    virtual ~BrainAdvice();

    // True when no combat event is remembered or the latest is recent enough for the squad's aggression.
    virtual bool aggressionHolds() = 0;
    // The nearest corpse (carrying an item of the tag, when one is given); null when none.
    virtual EntityHandle findNearestCorpse(EntityHandle unit, const halcyx::WideString& itemTag) = 0;
    // Milliseconds since the unit was last hurt; -1 when no damage is remembered.
    virtual int64_t timeSinceDamaged(EntityHandle unit) = 0;
    // 1.0 with a destination away from the nearest known threat, 0.0 when there is none.
    virtual float fleeDestination(EntityHandle unit, halcyx::Vector3& destination) = 0;
    // True when the unit may move to the destination.
    virtual bool canMoveTo(EntityHandle unit, const halcyx::Vector3& destination, bool fleeing) = 0;
    // The urgency of a move (0 stay) and its destination.
    virtual float chooseDestination(EntityHandle unit, halcyx::Vector3& destination) = 0;
    // Seconds a member waits at a node.
    virtual float getMemberPauseTime(EntityHandle unit) = 0;
    // Puts the point on the floor under it.
    virtual void snapToFloor(EntityHandle unit, halcyx::Vector3& point) = 0;
    // The unit says a taunt of the kind (0 advance, 3 flee).
    virtual void taunt(EntityHandle unit, int32_t kind) = 0;
};

} // namespace kyv
