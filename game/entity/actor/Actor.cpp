#include "game/entity/actor/Actor.h"

namespace kyv {

const Actor::ClassType Actor::ClassTypeActor;

Entity* Actor::ClassType::create(bool inWorld) const
{
    return createEntity<Actor>(inWorld);
}

halcyx::WideString Actor::ClassType::name() const
{
    return halcyx::WideString("Actor");
}

int32_t Actor::ClassType::kind() const
{
    return 1;
}

Actor::Actor()
{
    className_ = halcyx::WideString("Actor");
}

Actor* Actor::createInWorld()
{
    return static_cast<Actor*>(ClassTypeActor.create(true));
}

void Actor::init()
{
    Entity::init();
    // Without the sprite in the world's table the name is kept, and the sprite shows once it is there.
    setSprite(halcyx::WideString(UnitSprite));
}

void Actor::getUp()
{
    setSequence(halcyx::WideString("getup"));
}

int32_t Actor::queryQuantity(const QuantityDescription& /*quantity*/, const WorldZone& /*zone*/)
{
    return 0;
}

const Entity::ClassType& Actor::getClassType()
{
    return ClassTypeActor;
}

} // namespace kyv
