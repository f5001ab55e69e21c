/*
 * Answers entity-link requests by resolving the handle and forwarding to the entity or to the
 * record functions of EntityRecords. Requests that go through liveEntity give null or false, or do
 * nothing, for an invalid or destroyed link; className and entPath ask the handle's entity
 * directly. The service holds no state of its own.
 */
#include "game/entity/EntityLinkService.h"

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/map/MapObjectCore.h"

namespace kyv {

namespace {
// A live entity other than the null one; null otherwise.
Entity* liveEntity(EntityHandle link)
{
    if (!link.isValid())
        return nullptr;
    Entity* entity = link.get();
    return entity->isDestroyed() ? nullptr : entity;
}
} // namespace

EntityLinkService& EntityLinkService::standard()
{
    static EntityLinkService service;
    return service;
}

EntityStreamStruct* EntityLinkService::record(EntityHandle link)
{
    return liveEntity(link);
}

EntityStreamStruct* EntityLinkService::inlineRecord(EntityHandle link)
{
    Entity* entity = liveEntity(link);
    // Tests the bit of value 2: kind 6 (binary 110) passes, kind 5 (binary 101) gives null.
    if (entity == nullptr || (entity->getClassType().kind() & 2) == 0)
        return nullptr;
    return entity;
}

bool EntityLinkService::owns(EntityHandle owner, EntityHandle link)
{
    Entity* entity = liveEntity(owner);
    // Only the owner must be live; the link reaches ownsEntity unchecked.
    return entity != nullptr && entity->ownsEntity(link);
}

void EntityLinkService::destroy(EntityHandle link)
{
    if (Entity* entity = liveEntity(link))
        entity->destroy();
}

halcyx::WideString EntityLinkService::className(EntityHandle link)
{
    return link.get()->className();
}

halcyx::WideString EntityLinkService::entPath(EntityHandle link)
{
    return link.get()->entPath();
}

void EntityLinkService::setQuantity(EntityHandle link, int32_t quantity)
{
    if (Entity* entity = liveEntity(link))
        entity->setQuantity(quantity);
}

void EntityLinkService::reloadEntPath(EntityHandle link)
{
    if (Entity* entity = liveEntity(link))
        entity->reloadEntPath();
}

EntityHandle EntityLinkService::create(const halcyx::WideString& className)
{
    EntityClassRegistry& registry = EntityClassRegistry::global();
    // An unknown name gives a null factory and so the null handle, with no serial used up.
    const Entity::ClassType* type = registry.classAt(registry.findClass(className));
    Entity* created = type != nullptr ? type->create(true) : nullptr;
    if (created == nullptr)
        return EntityHandle();
    created->serial = halcyx::MapObjectCore::newSerial();
    return created->handle();
}

bool EntityLinkService::writeEntity(halcyx::BOStream& out, EntityHandle link)
{
    // The kyv:: prefix is needed: without it the name finds this method, which would call itself
    // without end.
    return kyv::writeEntity(out, link);
}

EntityHandle EntityLinkService::readEntity(halcyx::BIStream& in)
{
    return kyv::readEntity(in, false);
}

EntityHandle EntityLinkService::loadEntityFile(const halcyx::WideString& path)
{
    // Unlike readEntity above, this path re-reads the template; -1 keeps the level stored in the
    // record, as 0 or more would replace it.
    return kyv::loadEntityFile(path, -1);
}

bool EntityLinkService::cleanWriteEntity(halcyx::BOStream& out, EntityHandle link, bool deep)
{
    return kyv::cleanWriteEntity(out, link, deep);
}

EntityHandle EntityLinkService::cleanReadEntity(halcyx::BIStream& in)
{
    return kyv::cleanReadEntity(in);
}

} // namespace kyv
