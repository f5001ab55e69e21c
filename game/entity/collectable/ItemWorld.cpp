/*
 * Looks up the current world afresh on each call that needs it, so no pointer to a world is kept
 * between calls.
 */
#include "game/entity/collectable/ItemWorld.h"

#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FilePath.h"

namespace kyv {

World* itemWorld()
{
    // The result is also null when the current world exists but is not a World.
    return dynamic_cast<World*>(EntityWorld::current());
}

halcyx::Random& itemRandom()
{
    if (World* world = itemWorld())
        return world->rng();
    static halcyx::Random detached;
    return detached;
}

int64_t itemClockMs()
{
    // Asks EntityWorld directly, so the clock works even where itemWorld gives null.
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

const Attributes& itemAttributesOf(EntityHandle entity)
{
    return *entity.get()->getAttributes();
}

halcyx::WideString itemContentName(const halcyx::WideString& name)
{
    // The normalised path serves only the check; an accepted name is returned as given.
    if (name.isEmpty() || !halcyx::isContentPath(halcyx::normalisePath(name)))
        return halcyx::WideString();
    return name;
}

void playItemPlayerSound(EntityHandle user, const halcyx::WideString& sound)
{
    World* world = itemWorld();
    if (world == nullptr || world->handler == nullptr)
        return;
    world->handler->playSound(world->playerAt(user.get()->playerIndex()), itemContentName(sound));
}

} // namespace kyv
