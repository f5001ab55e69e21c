/*
 * Turns the campaign's recruit pool into live entities and moves them between candidates_ and the
 * local player's squad. The constructor loads the candidates, and addMember() and removeMember()
 * then change the squad directly, with no step to undo them. An entity's place in candidates_
 * decides its fate: whatever is still listed there when onClose() runs is destroyed, so a recruit
 * who joins must leave the list. dismissed_ marks those candidates that onClose() first tries to
 * give back to the squad.
 */
#include "game/gui/ingame/WSingleRecruit.h"

#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "game/core/Attributes.h"
#include "game/core/Traits.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/ai/SentryAI.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/map/MapManager.h"

namespace kyv {

using halcyx::WideString;

namespace {

// The final experience of a character (the shared defaults for one that is none).
int32_t experienceOf(Entity& entity)
{
    // An entity without attributes counts as having 0 experience.
    const Attributes* attributes = entity.getAttributes();
    return attributes != nullptr ? attributes->traits.value(Traits::Experience) : 0;
}

} // namespace

WSingleRecruit::WSingleRecruit(WGameMain& main, WGameWorld* view)
    : WRecruit(&main, false, WideString("gui/back/recruitSingle"), 6), main_(main), view_(view)
{
    // This must run before leaderExperience is cleared below, because it hands that amount on to
    // the recruits.
    makeCandidates();
    if (campaignData)
        campaignData->leaderExperience = 0;
    if (Player* player = localPlayer()) {
        // The selection is captured before it is cleared, and the destructor puts it back.
        savedSelection_.capture(*player);
        player->clearSelection();
    }
    refreshList();
    onSquadSlotClicked(0);
}

WSingleRecruit::~WSingleRecruit()
{
    // The player is reached through main_, so the selection is restored only while main_ is still
    // the current main window.
    if (WGameMain::current == &main_)
        if (Player* player = localPlayer())
            savedSelection_.restore(*player);
}

bool WSingleRecruit::goesToPool(Entity& member)
{
    // A true result also promises that campaignData exists, and removeMember() relies on this when
    // it updates the pool.
    if (!campaignData)
        return false;
    if (!campaignData->isEmpty())
        return true;
    // Outside a campaign only a recruit the pool offered goes back to it.
    const WideString name = member.entPath();
    for (const Recruit& recruit : campaignData->recruitsPool)
        if (recruit.name == name)
            return true;
    return false;
}

Player* WSingleRecruit::localPlayer() const
{
    return main_.localPlayer();
}

void WSingleRecruit::makeCandidates()
{
    World* world = World::current.get();
    if (world == nullptr || !campaignData)
        return;
    EntityHandle leader = world->squadLeader();
    const int32_t leaderExperience = experienceOf(*leader.get());
    const int32_t pending = campaignData->leaderExperience;
    for (Recruit& recruit : campaignData->recruitsPool) {
        if (recruit.state == CampaignData::RecruitRemoved || recruit.state == CampaignData::RecruitDead ||
            !recruit.file)
            continue;
        // Reading has to start at the beginning, wherever an earlier read left the file's
        // position.
        recruit.file->seek(0);
        EntityHandle unit;
        {
            halcyx::BIStream in(recruit.file.get(), true);
            unit = readEntity(in, false);
        }
        if (!unit.isValid())
            continue;
        Entity* entity = unit.get();
        if (!entity->isActor()) {
            // The entity was created by the read, and nothing else here would clean it up once it
            // is passed over.
            entity->destroy();
            continue;
        }
        // Recruits gain the pending amount only if they stay behind the leader even with it. With
        // a leader at 1000 and 200 pending, a recruit at 700 reaches 900 and gains it, while one
        // at 850 would reach 1050 and gains nothing.
        if (experienceOf(*entity) + pending < leaderExperience)
            entity->gainExperience(pending);
        // Compared after the gain, so the recruit is judged as he would join. A positive result
        // drops him.
        if (leader.get()->compareRank(unit) > 0) {
            entity->destroy();
            continue;
        }
        entity->setPlayerIndex(1);
        entity->resetPostureState();
        const uint32_t r = world->rng().next();
        // The random part spreads the recruits' first thinking times; a draw of 16384 adds about
        // 0.5 to the world time.
        entity->setNextEngineThink(world->worldTime + static_cast<float>(r) * 0.000030518f);
        EntityHandle controller = entity->getController();
        if (!controller.get()->isSentryAI()) {
            if (controller.isValid())
                controller.get()->destroy();
            // The link is set on both sides: the brain gets the unit, and the unit gets the
            // brain's handle.
            if (SentryAI* brain = SentryAI::createInWorld()) {
                brain->setController(unit);
                entity->setController(brain->handle());
            }
        }
        // The items came from the file with their holder, so each one is told here who carries it
        // and in which slot.
        for (int32_t slot = 0; slot < 3; ++slot) {
            EntityHandle item = entity->getItemInSlot(slot);
            if (item.isValid())
                item.get()->onEquipped(unit, slot);
        }
        candidates_.push_back(unit);
    }
}

int32_t WSingleRecruit::memberCount()
{
    Player* player = localPlayer();
    if (player == nullptr)
        return 0;
    // Counts up to the first invalid handle, which relies on getActorMember() giving one past the
    // last actor. memberSlots() returns the player's own count instead.
    int32_t count = 0;
    while (player->getActorMember(count).isValid())
        ++count;
    return count;
}

EntityHandle WSingleRecruit::memberAt(int32_t index)
{
    Player* player = localPlayer();
    return player != nullptr ? player->getActorMember(index) : EntityHandle();
}

int32_t WSingleRecruit::memberSlots()
{
    Player* player = localPlayer();
    return player != nullptr ? player->memberCount() : 0;
}

void WSingleRecruit::addMember(int32_t /*index*/)
{
    Player* player = localPlayer();
    const int32_t row = listBox_->getSelectedIndex();
    dropStaleCandidates();
    // Also covers a list with no row selected, where the index is negative.
    if (player == nullptr || row < 0 || row >= static_cast<int32_t>(candidates_.size()))
        return;
    EntityHandle recruit = candidates_[static_cast<size_t>(row)];
    // Taken off the list so that onClose() does not destroy a recruit who has joined.
    candidates_.erase(candidates_.begin() + row);
    player->addMember(recruit);
    if (campaignData)
        campaignData->setRecruitState(recruit.get()->entPath(), WideString("remove"));
    refreshList();
}

void WSingleRecruit::removeMember(int32_t index)
{
    Player* player = localPlayer();
    // Index 0 is the leader, who cannot be dismissed.
    if (player == nullptr || index < 1)
        return;
    EntityHandle member = player->getActorMember(index);
    if (!member.isValid())
        return;
    Entity* entity = member.get();
    player->removeMember(member);
    if (World* world = World::current.get(); world != nullptr && entity->isPlacedOnMap()) {
        // The redraw is requested while the entity is still on the map, before it is removed.
        world->map().invalidateObjectIfDrawn(*entity);
        world->map().removeObject(*entity);
    }
    // A driver or gunner leaves its vehicle through its seat's exit; a passenger stays aboard.
    if (EntityHandle ride = entity->vehicle(); ride.isValid()) {
        Entity* vehicle = ride.get();
        if (vehicle->isDriver(member) || vehicle->isGunner(member))
            vehicle->use(member, EntityHandle());
    }
    // He goes on the list in either case, so he can be taken back while the panel is open.
    candidates_.push_back(member);
    if (goesToPool(*entity))
        campaignData->updateRecruit(member, WideString("add"));
    else
        dismissed_.push_back(member);
    refreshList();
    // The row is selected after refreshList(), since the list must already contain him.
    selectRowOf(member);
    selectCharacter(member);
}

void WSingleRecruit::finish()
{
    main_.setMode(WGameMain::ModeNone);
}

void WSingleRecruit::onClose()
{
    // The squad and candidate work is done once, even if onClose() is called again; the base class
    // call runs each time.
    if (!closed_) {
        closed_ = 1;
        World* world = World::current.get();
        Player* player = localPlayer();
        EntityHandle recruiter = main_.recruiter();
        const halcyx::Vector3 at = recruiter.get()->position;
        // Without a campaign (a tutorial) there is no pool to take a dismissed member of the squad's own:
        // he stays with the squad rather than being lost.
        if (player != nullptr) {
            // Someone dismissed and then taken back by hand is no longer in candidates_, so he is
            // not added twice. The room is checked for each member: with one free place and two
            // dismissed, the first rejoins and the second is destroyed below.
            for (EntityHandle member : dismissed_)
                for (EntityHandle& candidate : candidates_)
                    if (candidate == member && candidate.isValid() && memberCount() < maxMembers()) {
                        player->addMember(candidate);
                        // Emptying the handle keeps the destroying loop below away from him,
                        // without erasing from the vector during the iteration.
                        candidate = EntityHandle();
                    }
        }
        dismissed_.clear();
        // Runs after the dismissed have rejoined, so they are placed too. Members already on the
        // map or in a vehicle stay where they are.
        for (int32_t i = 0; player != nullptr && world != nullptr && i < player->memberCount(); ++i) {
            EntityHandle member = player->getMember(i);
            Entity* entity = member.get();
            if (!member.isValid() || entity->isPlacedOnMap() || entity->vehicle().isValid())
                continue;
            world->placeEntity(member, at);
            entity->updateMapPlacement();
        }
        for (EntityHandle candidate : candidates_)
            if (candidate.isValid())
                candidate.get()->destroy();
        candidates_.clear();
    }
    WRecruit::onClose();
}

} // namespace kyv
