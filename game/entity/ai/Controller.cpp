#include "game/entity/ai/Controller.h"

#include <memory>

#include "game/entity/EntityTable.h"

namespace kyv {

const Controller::ClassType Controller::ClassTypeController;

Entity* Controller::ClassType::create(bool inWorld) const
{
    if (!inWorld)
        return std::make_unique<Controller>().release();
    return createInWorld();
}

halcyx::WideString Controller::ClassType::name() const
{
    return halcyx::WideString("Controller");
}

int32_t Controller::ClassType::kind() const
{
    return 6;
}

Controller::Controller()
{
    className_ = halcyx::WideString("Controller");
}

Controller* Controller::createInWorld()
{
    EntityTable* table = EntityTable::current();
    if (table == nullptr)
        return nullptr;
    Entity* added = table->addEntity(std::make_unique<Controller>());
    if (added == nullptr)
        return nullptr;
    added->init();
    added->onSpawn();
    return static_cast<Controller*>(added);
}

Controller* Controller::fromHandle(EntityHandle handle)
{
    if (!handle.isValid())
        return nullptr;
    return dynamic_cast<Controller*>(handle.get());
}

const Entity::ClassType& Controller::getClassType()
{
    return ClassTypeController;
}

} // namespace kyv
