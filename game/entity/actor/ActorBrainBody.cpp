// The actor as the body of its brain: the brain's questions and orders
// answered through the actor's own turn, route, order, stance, action-point
// and injury operations.
#include <algorithm>

#include "game/entity/actor/Actor.h"
#include "game/net/GameCommand.h"

namespace kyv {

namespace {

// The sum of a box's width and depth, in map units.
float brainBodyFootprint(Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    return static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z));
}

} // namespace

bool Actor::canActNow()
{
    return isMyTurn();
}

bool Actor::hasPath()
{
    // The route is dropped when the walk ends, so a route held is one being searched or walked.
    return route_ != nullptr;
}

bool Actor::isReadyToAct()
{
    return isAlive() && !isUnconscious() && isIdle() && orders_.empty() && !hasPath() && canActNow();
}

void Actor::noteTurnEnd()
{
    const int32_t mode = worldMode();
    if ((mode == 1 || mode == 2) && isMyTurn())
        applyTurnArmourBonus();
}

float Actor::getInjury()
{
    return hurtFraction();
}

void Actor::addActionPoints(float amount)
{
    changeActionPoints(amount);
    if (status_.actionPoints < 0.05f)
        status_.actionPoints = 0.0f;
}

void Actor::refillActionPoints(bool /*flag*/)
{
    resetActionPoints(true);
}

float Actor::healSelf()
{
    return bestHealingItem();
}

bool Actor::isActiveWeaponLoaded()
{
    Entity* item = getActiveItem().get();
    return item == nullptr || !item->isWeapon() || item->hasAmmoToFire();
}

void Actor::switchHand()
{
    currentHand_ = currentHand_ == 0 ? 1 : 0;
}

bool Actor::fitsAt(const halcyx::Vector3& position, bool /*flag*/)
{
    return footprintObstacle(position) == nullptr;
}

bool Actor::canProneFromStand(const halcyx::Vector3& position, bool flag)
{
    return canCrouchAt(position, flag);
}

void Actor::takeItemsFrom(EntityHandle corpse)
{
    takeAll(corpse);
}

bool Actor::isWithinReach(EntityHandle entity)
{
    Entity* other = entity.get();
    if (!entity.isValid())
        return false;
    const float centres = (other->getPosition() - getPosition()).length();
    const float edge = std::max(centres - (brainBodyFootprint(*this) + brainBodyFootprint(*other)) * 0.0625f, 0.001f);
    return edge <= 1.0f;
}

Reason Actor::useEntity(EntityHandle item, EntityHandle target, bool flag)
{
    return orderUseOn(item, target, flag);
}

halcyx::Vector3 Actor::getMoveDirection()
{
    // Walking faces the actor along each step, so its facing is the direction it last moved in.
    return orientation.row(2);
}

void Actor::orderSkill(EntityHandle target, int32_t skillIndex)
{
    if (skillIndex < 0)
        return;
    Order order;
    order.command.code = GameCommand::Skill;
    order.command.handleA = target;
    order.command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(skillIndex), 0);
    if (!orderSkill(order).isEmpty())
        return;
    if (isIdle())
        executeNextOrder();
}

bool Actor::mayFire()
{
    return true;
}

} // namespace kyv
