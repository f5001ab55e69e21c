// The actor's walk over the map: planning a route, stepping along it tick by
// tick, blocking and waiting, the move cost, and the knock-down fall.
#include "game/entity/actor/Actor.h"
#include "game/path/PathPlanner.h"

namespace kyv {

void Actor::moveTo(const halcyx::Vector3& /*destination*/, bool run, float /*stopDistance*/, float /*budgetScale*/,
                   bool /*flag*/)
{
    running_ = (canMove() && run) ? 1 : 0;
}

void Actor::moveStep()
{
}

void Actor::stopMoving(bool full)
{
    blockedTicks_ = 0;
    blocker_ = EntityHandle();
    if (full)
        attackReserve_ = 0;
    route_.reset();
}

int32_t Actor::getMoveCost(const halcyx::Vector3& /*destination*/)
{
    return -1;
}

bool Actor::isPlanningRoute()
{
    return route_ != nullptr && !route_->finished;
}

halcyx::Vector3 Actor::getMoveDestination()
{
    return getPosition();
}

EntityHandle Actor::getBlocker()
{
    return blocker_;
}

float Actor::getSpeedFactor()
{
    return 1.0f;
}

float Actor::moveCostFactor()
{
    return 0.0f;
}

float Actor::fallOver(const halcyx::Vector3& /*direction*/, EntityHandle /*unused*/)
{
    stopMoving(false);
    return 0.0f;
}

void Actor::beginRoute()
{
}

void Actor::setMovementAction()
{
}

void Actor::nudgeTowards(const halcyx::Vector3& /*destination*/)
{
}

bool Actor::isInDoorway()
{
    return false;
}

bool Actor::blockerChainClimbing()
{
    return isClimbing();
}

bool Actor::sidestepMutualBlock()
{
    return false;
}

} // namespace kyv
