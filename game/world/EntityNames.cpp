/*
 * Both look-ups hand the entity's own fields and the current world's mission text to the shared
 * language object.
 */
#include "game/world/EntityNames.h"

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"

namespace kyv {

namespace {

// The pointer leads into the current world, so use it at once; null without one.
const halcyx::Dictionary* missionText()
{
    return World::current ? &World::current->speechText : nullptr;
}

} // namespace

halcyx::WideString getEntityName(Entity& entity)
{
    return language.getEntityName(entity.getCustomName(), entity.getDisplayName(), entity.isActor(), missionText());
}

halcyx::WideString getEntityDescription(Entity& entity)
{
    return language.getEntityDescription(entity.getCustomName(), entity.getDisplayName(), entity.isActor(),
                                         missionText());
}

} // namespace kyv
