/*
 * Gives the hand-held trigger its factory and class name, prices a use from the user's attributes,
 * and passes a chosen frequency on to the world, which does the firing.
 */
#include "game/entity/collectable/TrapTrigger.h"

#include "game/core/Tables.h"
#include "game/entity/collectable/ItemWorld.h"
#include "game/world/World.h"

namespace kyv {

using halcyx::WideString;

const TrapTrigger::ClassType TrapTrigger::ClassTypeTrapTrigger;

Entity* TrapTrigger::ClassType::create(bool inWorld) const
{
    return createEntity<TrapTrigger>(inWorld);
}

WideString TrapTrigger::ClassType::name() const
{
    return WideString("TrapTrigger");
}

int32_t TrapTrigger::ClassType::kind() const
{
    return 1;
}

TrapTrigger::TrapTrigger()
{
    className_ = WideString("TrapTrigger");
}

const Entity::ClassType& TrapTrigger::getClassType()
{
    return ClassTypeTrapTrigger;
}

int32_t TrapTrigger::getAttackCost(EntityHandle user)
{
    return Tables::ActionTypes::getCost(WideString("Set Trap"), itemAttributesOf(user));
}

void TrapTrigger::setCounter(int32_t frequency, bool /*start*/)
{
    // The trigger holds no list of mines, so without a world the command does nothing. The start
    // flag has no effect.
    if (World* world = itemWorld())
        world->fireTriggerMines(frequency);
}

} // namespace kyv
