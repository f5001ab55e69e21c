// SaveHeader's fill from the running game: it reads the world and the local
// player through the world view, so it lives with the in-game window.
#include "campaign/GameTime.h"
#include "game/entity/Entity.h"
#include "game/gui/SaveHeader.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace kyv {

void SaveHeader::fillFromGame(WGameWorld* view)
{
    World* world = World::current.get();
    if (world == nullptr)
        return;
    location = world->missionText(world->header.nameKey);
    if (location.isEmpty())
        location = world->header.nameKey;
    name = location;
    Player* local = view != nullptr ? view->localPlayer() : nullptr;
    if (local != nullptr) {
        EntityHandle leader = local->getActorMember(0);
        if (leader.isValid())
            leaderName = leader.get()->getName();
    }
    GameTime time;
    time.setFromMilliseconds(world->gameTimeMs, true);
    time.toCalendar();
    date = time.formatDate();
}

} // namespace kyv
