#include "game/world/World.h"

#include "game/entity/Entity.h"

namespace kyv {

std::unique_ptr<World> currentWorld;

World::World()
{
    entities.makeCurrent();
}

World::~World()
{
    entities.reset();
}

void World::collectEntityHandles(std::vector<EntityHandle>& handles) const
{
    // Destroyed entities wait in their slots for the sweep: they are not live.
    std::vector<EntityHandle> occupied;
    entities.collectEntityHandles(occupied);
    for (EntityHandle handle : occupied)
        if (!entities.lookup(handle)->isDestroyed())
            handles.push_back(handle);
}

void World::logMessage(const halcyx::WideString& text, int32_t level)
{
    if (messageHandler_)
        messageHandler_(text, level);
}

const Player* World::findPlayer(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= players.size())
        return nullptr;
    return &players[static_cast<size_t>(index)];
}

float currentGameTime()
{
    return currentWorld ? currentWorld->gameTime : 0.0f;
}

void recreateWorld()
{
    if (!currentWorld)
        return;
    halcyx::RefPtr<halcyx::Render> render(currentWorld->map().render());
    const uint8_t sessionFlag = currentWorld->sessionFlag;
    const uint8_t editorMode = currentWorld->editorMode;
    currentWorld->map().setRender(nullptr);
    currentWorld.reset();
    currentWorld = std::make_unique<World>();
    currentWorld->sessionFlag = sessionFlag;
    currentWorld->editorMode = editorMode;
    currentWorld->map().setRender(render.get());
}

} // namespace kyv
