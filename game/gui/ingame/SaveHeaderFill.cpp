// SaveHeader's fill from the running game: it reads the world and the local
// player through the world view, so it lives with the in-game window.
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/gui/SaveHeader.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/world/EntityNames.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/image/Image32.h"

namespace kyv {

// Hands over to fillFromWorld with the view's local player. Without a current world or a view it
// returns early and the header keeps what it held.
void SaveHeader::fillFromGame(WGameWorld* view)
{
    World* world = World::current.get();
    if (world == nullptr || view == nullptr)
        return;
    fillFromWorld(*world, view->localPlayer());
}

void SaveHeader::fillFromWorld(World& game, Player* local)
{
    World* world = &game;
    // The map as the local player sees it, drawn once and reduced twice.
    std::vector<EntityHandle> vision;
    // With no local player the list stays empty, so the map is still drawn, but without any seeing
    // unit as a source.
    if (local != nullptr)
        world->gatherPlayerVision(local, vision);
    std::vector<halcyx::MapEntity*> sources;
    for (EntityHandle handle : vision)
        if (handle.isValid())
            sources.push_back(handle.get());
    // A null image skips setPictures, which leaves the header's earlier pictures in place.
    if (halcyx::RefPtr<halcyx::Image32> picture =
            world->map().renderArea(halcyx::Size{MapPictureWidth, MapPictureHeight}, world, sources))
        setPictures(*picture);

    if (local != nullptr) {
        // The squad index is also the portrait slot, so an invalid member leaves a gap: with
        // members 0, 1 and 2 and member 1 invalid, slots 0 and 2 are written and slot 1 is left
        // alone.
        for (size_t i = 0; i < local->members.size() && i < static_cast<size_t>(PortraitCount); ++i) {
            EntityHandle member = local->members[i];
            if (!member.isValid())
                continue;
            Entity* unit = member.get();
            setPortrait(static_cast<int32_t>(i), portraitName(unit->getDisplayName()));
            portraitHitPoints[i] = static_cast<float>(unit->getHitPoints());
        }
    }

    name = halcyx::WideString();
    EntityHandle leader = world->campaignLeader();
    // A missing leader is named through the world's null entity, so the name lookup gets a real
    // object either way.
    leaderName = getEntityName(leader.isValid() ? *leader.get() : world->entities().nullEntity());

    if (campaignData && campaignData->pendingKind == MissionCore) {
        // When no core mission has the pending file, location is not changed here.
        for (const CoreMission& mission : campaignData->coreMissions)
            if (mission.missionFile == campaignData->pendingMission)
                location = genericMissionText(mission.name);
    } else {
        location = language.text(halcyx::WideString("saveLoad_nonCoreLocation"));
    }

    GameTime time;
    // The calendar fields must be worked out from the milliseconds before formatDate reads them.
    time.setFromMilliseconds(world->gameTimeMs, true);
    time.toCalendar();
    date = time.formatDate();
    sizeText = halcyx::WideString();
}

} // namespace kyv
