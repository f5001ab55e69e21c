// Leaving a campaign mission for the world map: the leader and portraits
// recorded for the save header, the squad stored as entity records with its
// travel abilities summed up, a non-core mission kept as a vehicle location,
// the current game stored and the game window closed.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/campaign/CampaignWorld.h"
#include "common/Language.h"
#include "game/core/Attributes.h"
#include "game/core/Experience.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/stream/ToolBarParam.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

// The named property of an entity as its property list gives it; false when it has none of that name.
bool findProperty(Entity& entity, const char* name, ToolBarParam& found)
{
    // The list is a local copy that dies with the call, so the match is copied into found rather
    // than pointed to. The first property with the name wins, and found stays untouched when there
    // is none.
    std::vector<ToolBarParam> params;
    entity.getPropertyValues(params, false);
    const WideString wanted(name);
    for (const ToolBarParam& param : params)
        if (param.name == wanted) {
            found.assign(param);
            return true;
        }
    return false;
}

WideString shownName(Entity& entity)
{
    // Without a running entity world the name is still built, with a null mission text in place of
    // the mission's own names.
    const EntityWorld* world = EntityWorld::current();
    return language.getEntityName(entity.getCustomName(), entity.getDisplayName(), entity.isActor(),
                                  world != nullptr ? world->missionText() : nullptr);
}

EntityHandle campaignLeader()
{
    // Without a campaign world this gives a default handle, so callers test isValid() before they
    // use the leader.
    CampaignWorld* world = CampaignWorld::current();
    return world != nullptr ? world->campaignLeader() : EntityHandle();
}

// The next free "vehicle%02d.sav" of the current-game folder (names compared without case).
WideString nextVehicleFile()
{
    halcyx::FolderListing listing;
    halcyx::fileManager.getFolder(currentGameFolder(), listing);
    std::vector<WideString> taken;
    for (WideString name : listing.names)
        taken.push_back(name.toLower());
    // Counting starts at 0, and the first gap is taken: with Vehicle00.SAV and vehicle01.sav in
    // the folder the result is vehicle02.sav. The two digits are only a minimum width, so 100
    // gives vehicle100.sav.
    for (int32_t n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "vehicle%02d.sav", n);
        if (std::find(taken.begin(), taken.end(), WideString(name)) == taken.end())
            return WideString(name);
    }
}

// The name of a new marked spot: the text of "mission_marked" with the lowest number from 1 that no
// location's name holds yet, so that every spot on the map reads apart.
WideString markedSpotName(const std::vector<CoreMission>& locations)
{
    WideString pattern = genericMissionText(WideString("mission_marked"));
    // The loop below ends only because the number changes the name. A text without "<n>" would
    // give the same name on each pass and spin forever once that name is taken, so such a text is
    // replaced.
    if (pattern.find(WideString("<n>")) < 0)
        pattern = WideString("mission_marked <n>");
    for (int32_t n = 1;; ++n) {
        WideString number;
        number.format("%d", n);
        WideString name = pattern;
        name.replaceAll(WideString("<n>"), number);
        const bool taken = std::any_of(locations.begin(), locations.end(),
                                       [&name](const CoreMission& location) { return location.name == name; });
        if (!taken)
            return name;
    }
}

} // namespace

// Works in a fixed order: the names, portraits and groups are taken from live entities first, then
// storeSquadMember turns those entities into records and destroys them, and only then is the game
// stored and the window closed. Without a game window or its member list it returns early, with
// the campaign world already paused.
void CampaignData::exitToWorldMap()
{
    CampaignWorld* world = CampaignWorld::current();
    if (world != nullptr)
        world->pauseCampaignWorld();
    CampaignGameWindow* window = CampaignGameWindow::current();
    if (window == nullptr) {
        halcyx::reportErrorAt(halcyx::warningChannel, "campaign/campaign", __LINE__,
                              "exit to world map failed - not in game window");
        return;
    }
    std::vector<EntityHandle> members;
    if (!window->localMembers(members))
        return;

    EntityHandle leader = campaignLeader();
    if (leader.isValid())
        leaderName = shownName(*leader.get());
    else if (EntityTable* table = EntityTable::current())
        leaderName = shownName(table->nullEntity());

    // The vehicle location of a left encounter is named after the vehicle the squad rides in.
    WideString vehicleName;
    // Counts only valid actors, so skipped handles leave no gap: actor, invalid handle, actor
    // gives order numbers 1 and 2 and portrait slots 0 and 1. Actors past PortraitCount still get
    // an order number but no portrait.
    int32_t order = 0;
    for (EntityHandle member : members) {
        Entity* unit = member.isValid() ? member.get() : nullptr;
        if (unit == nullptr || !unit->isActor())
            continue;
        EntityHandle vehicle = unit->vehicle();
        if (vehicleName.isEmpty() && vehicle.isValid())
            vehicleName = shownName(*vehicle.get());
        unit->setOrderNumber(order + 1);
        if (order < PortraitCount) {
            portraitFiles[static_cast<size_t>(order)] = SaveHeader::portraitName(unit->getDisplayName());
            portraitHitPoints[static_cast<size_t>(order)] = static_cast<float>(unit->getHitPoints());
        }
        ++order;
    }

    std::vector<std::vector<EntityHandle>> groups;
    // Must come before the storing loop, which destroys entities that these handles refer to.
    if (window->localGroups(groups))
        storeSquadGroups(groups);

    for (EntityHandle member : members) {
        Entity* unit = member.isValid() ? member.get() : nullptr;
        if (unit == nullptr || !unit->isActor())
            continue;
        unit->stopMoving(true);
        // The squad stands up at once: a stance step would leave the steps after it, and their modifiers, behind.
        if (unit->isAlive())
            unit->forcePosture(WideString("Stand"));
        // A rider is stored through its vehicle, and storeSquadMember then adds up the abilities
        // of the whole crew from there.
        const EntityHandle vehicle = unit->vehicle();
        if (vehicle.isValid())
            storeSquadMember(vehicle);
        else
            storeSquadMember(member);
    }

    // A marked spot left again keeps its name under its new file.
    WideString revisitedName;
    if (pendingKind == MissionVehicle) {
        // The record is matched by its file path without regard to case. Its name is copied before
        // the removal, and the loop is left at once because the removal changes the list being
        // walked.
        for (const CoreMission& mission : coreMissions)
            if (mission.vehicleMission && WideString(mission.missionFile).toLower() == WideString(pendingMission).toLower()) {
                revisitedName = mission.name;
                removeCoreMission(&mission);
                break;
            }
    }
    // Core missions and revisits already have their place on the map. Any other kind gets a new
    // location here, with a file name not yet used in the current-game folder.
    if (pendingKind != MissionCore && pendingKind != MissionRevisit) {
        pendingMission = currentGameFolder() + nextVehicleFile();
        pendingKind = MissionVehicle;
        CoreMission location;
        location.missionFile = pendingMission;
        // The name falls back in steps: the first vehicle the squad rides in, then the name the
        // spot had before, then a newly numbered marked name.
        location.name = vehicleName;
        if (location.name.isEmpty())
            location.name = revisitedName;
        if (location.name.isEmpty())
            location.name = markedSpotName(coreMissions);
        location.state = CoreMission::Visited;
        location.radius = 10;
        // The cast drops the fraction, so a party at 12.9 is marked at 12.
        location.x = static_cast<int32_t>(partyX);
        location.y = static_cast<int32_t>(partyY);
        location.vehicleMission = true;
        coreMissions.push_back(location);
        if (world != nullptr)
            world->retypeSpawnPointsForRevisit();
    }
    if (world != nullptr)
        world->clearTriggersOnExit();

    bool stored = false;
    {
        // The block ends the progress display before a failure message is shown or the window
        // closes.
        std::unique_ptr<halcyx::Status> progress = window->openProgress();
        stored = storeCurrentGame(progress.get(), window->saveLink());
    }
    // The squad is in the store already: the exit goes on, the player is told.
    if (!stored)
        window->showSaveFailed();
    // Cleared only after the store, because CampaignData::write puts both fields into the campaign
    // file.
    pendingMission = WideString();
    pendingKind = MissionNone;
    window->closeGameWindow();
}

void CampaignData::storeSquadMember(EntityHandle handle)
{
    if (!handle.isValid())
        return;
    Entity* entity = handle.get();
    // A dead member is not written to the store or destroyed; it only loses its player by going to
    // index 0, and its skills and perks do not count.
    if (!entity->isAlive()) {
        entity->setPlayerIndex(0);
        return;
    }
    entity->stopMoving(true);
    std::vector<EntityHandle> items;
    entity->listItems(items);
    // The three slots are added to the listed items. A slot without a valid item does no harm,
    // since dropRemoveOnExitItem ignores invalid handles. This has to happen before writeEntity,
    // or the items to be dropped would be saved in the record.
    for (int32_t slot = 0; slot < 3; ++slot)
        items.push_back(entity->getItemInSlot(slot));
    for (EntityHandle item : items)
        dropRemoveOnExitItem(handle, item);

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        // A failed write leaves before anything is stored, summed up or destroyed, so the entity
        // stays in the world.
        if (!writeEntity(out, handle) || out.failed())
            return;
        out.clearLookahead();
    }
    // Writing left the position at the end, so it is set back for whoever reads the record next.
    file->seek(0);

    // An empty store marks the first member of a new exit, so the sums start afresh here. The
    // speed 1.0 stands for "no vehicle counted yet" in the step further down.
    if (squadStore.empty()) {
        bestOutdoorsman = 0;
        hasScout = hasPathfinder = hasExplorer = 0;
        vehicleSpeed = 1.0f;
    }
    EntityHandle leader = campaignLeader();
    auto addActor = [&](EntityHandle actorHandle) {
        Entity* actor = actorHandle.isValid() ? actorHandle.get() : nullptr;
        if (actor == nullptr || !actor->isActor())
            return;
        if (leader.isValid() && actorHandle == leader)
            squadLevel = actor->getLevel();
        const Attributes* attributes = actor->getAttributes();
        if (attributes == nullptr)
            return;
        // The squad travels with its best skill, not a sum: members with 45, 80 and 60 give 80.
        // The perk flags work alike, as one member with the perk is enough.
        bestOutdoorsman = std::max(bestOutdoorsman, attributes->skills.valueByName(WideString("outdoorsman")));
        if (attributes->perks.valueByName(WideString("scout")) != 0)
            hasScout = 1;
        if (attributes->perks.valueByName(WideString("pathfinder")) != 0)
            hasPathfinder = 1;
        if (attributes->perks.valueByName(WideString("explorer")) != 0)
            hasExplorer = 1;
    };
    if (entity->isActor()) {
        addActor(handle);
    } else if (entity->isVehicle()) {
        if (entity->getClassType().name() != WideString("Vehicle"))
            return;
        std::vector<EntityHandle> crew;
        entity->getCrew(crew);
        for (EntityHandle member : crew)
            addActor(member);
        ToolBarParam speed;
        const float maxSpeed = findProperty(*entity, "Max Speed", speed) ? speed.floatValue() : 3.0f;
        // Only a top speed of exactly 2 gives factor 2; other values, and a missing property, give
        // 3. The slowest vehicle decides: from 1.0 a first vehicle with factor 3 sets 3, a second
        // with factor 2 lowers it to 2, and a third with 3 leaves it at 2.
        const float factor = maxSpeed == 2.0f ? 2.0f : 3.0f;
        vehicleSpeed = vehicleSpeed == 1.0f ? factor : std::min(vehicleSpeed, factor);
    }
    squadStore.push_back(file);
    // Comes last, since the crew and properties are read from the live entity above. From here on
    // the squad member exists only as its record in squadStore.
    entity->destroy();
}

void CampaignData::dropRemoveOnExitItem(EntityHandle carrier, EntityHandle item)
{
    if (!carrier.isValid() || !item.isValid())
        return;
    Entity* entity = item.get();
    ToolBarParam flag;
    if (!findProperty(*entity, "Remove on Exit", flag) || !flag.boolValue())
        return;
    EntityHandle removed;
    // Removes the whole stack at once, and asks for at least one piece so that an item reporting
    // quantity 0 is removed too. The carrier hands back what it took out, and that is what gets
    // destroyed.
    carrier.get()->removeItem(item, removed, std::max(entity->getQuantity(), 1), 0);
    if (removed.isValid())
        removed.get()->destroy();
}

} // namespace kyv
