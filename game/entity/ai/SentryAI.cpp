#include "game/entity/ai/SentryAI.h"

#include <memory>

#include "game/entity/EntityTable.h"

namespace kyv {

const SentryAI::ClassType SentryAI::ClassTypeSentryAI;

Entity* SentryAI::ClassType::create(bool inWorld) const
{
    if (!inWorld)
        return std::make_unique<SentryAI>().release();
    return createInWorld();
}

halcyx::WideString SentryAI::ClassType::name() const
{
    return halcyx::WideString("SentryAI");
}

int32_t SentryAI::ClassType::kind() const
{
    return 6;
}

SentryAI::SentryAI()
{
    className_ = halcyx::WideString("SentryAI");
}

SentryAI* SentryAI::createInWorld()
{
    EntityTable* table = EntityTable::current();
    if (table == nullptr)
        return nullptr;
    Entity* added = table->addEntity(std::make_unique<SentryAI>());
    if (added == nullptr)
        return nullptr;
    added->init();
    added->onSpawn();
    return static_cast<SentryAI*>(added);
}

const Entity::ClassType& SentryAI::getClassType()
{
    return ClassTypeSentryAI;
}

} // namespace kyv
