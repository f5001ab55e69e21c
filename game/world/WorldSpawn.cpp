// Spawning: seats for the participants, spawn points, squads placed in
// formation, the units of the map given to their seats, the campaign's
// random encounters and the snapshot from which each round of a match starts.
#include <algorithm>
#include <utility>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "common/Options.h"
#include "common/TintPresets.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/world/SquadRules.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/string/Exception.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

// The source spawning's reports name.
constexpr const char* spawnSource = "game/world/world-spawn";

// The offsets of the hexagon around a spawn point: 1.5 x cos and sin of a
// sixth of a turn, as the single-precision values the slots are stored in.
constexpr float hexagonRadius = 1.5f;
constexpr float hexagonCos = 0.75f;
constexpr float hexagonSin = 1.2990381f;

// Order number of a vehicle in its squad.
constexpr int32_t vehicleOrderNumber = 100;

// Random encounters: the distances (squared) between which candidate points
// lie from the arrival point, and the spread of the units around a point.
constexpr float encounterNearSquared = 30.0f * 30.0f;
constexpr float encounterFarSquared = 50.0f * 50.0f;
constexpr uint32_t encounterSpread = 20;
constexpr int32_t encounterSpreadHalf = 10;
// The first and last team of critter groups.
constexpr int32_t firstCritterTeam = 3;
constexpr int32_t lastCritterTeam = 8;

// The share of a seat tint's colour that the unit's own draw varies.
constexpr float tintVariation = 0.2f;

// The team colours of the multiplayer seats, by lobby slot.
const halcyx::ColorVector seatTintColours[16] = {
    {0.80f, 0.15f, 0.15f}, {0.15f, 0.35f, 0.85f}, {0.15f, 0.70f, 0.20f}, {0.85f, 0.80f, 0.15f},
    {0.60f, 0.20f, 0.70f}, {0.90f, 0.50f, 0.10f}, {0.15f, 0.70f, 0.70f}, {0.85f, 0.40f, 0.60f},
    {0.45f, 0.30f, 0.15f}, {0.55f, 0.55f, 0.55f}, {0.40f, 0.60f, 0.90f}, {0.55f, 0.80f, 0.35f},
    {0.50f, 0.10f, 0.10f}, {0.10f, 0.15f, 0.45f}, {0.95f, 0.95f, 0.95f}, {0.20f, 0.20f, 0.20f},
};

// Random below n from the world generator (one step); 0 for n of 0 or less.
int32_t randomBelow(halcyx::Random& random, int32_t n)
{
    const uint32_t value = random.next();
    return n > 0 ? static_cast<int32_t>(value % static_cast<uint32_t>(n)) : 0;
}

// The spawn point behind a handle, or null when it is none.
SpawnPoint* asSpawnPoint(EntityHandle handle)
{
    Entity* entity = handle.get();
    return entity->isSpawnPoint() ? dynamic_cast<SpawnPoint*>(entity) : nullptr;
}

// Squared distance on all three axes.
float distanceSquared(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return d.dot(d);
}

// Turns the unit to face along the direction (nothing for a zero direction).
void faceAlong(Entity* unit, const Vector3& direction)
{
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f)
        return;
    unit->orientation.setDirection(direction);
    unit->updateFacing();
}

} // namespace

Vector3 World::formationOffset(int32_t slot)
{
    switch (slot) {
    case 0:
        return Vector3(hexagonRadius, 0.0f, 0.0f);
    case 1:
        return Vector3(hexagonCos, 0.0f, -hexagonSin);
    case 2:
        return Vector3(-hexagonCos, 0.0f, -hexagonSin);
    case 3:
        return Vector3(-hexagonRadius, 0.0f, 0.0f);
    case 4:
        return Vector3(-hexagonCos, 0.0f, hexagonSin);
    case 5:
        return Vector3(hexagonCos, 0.0f, hexagonSin);
    default:
        return Vector3();
    }
}

// ---- The client's sequence

bool World::setGameOptions(const GameOptions& lobbyOptions, bool isMultiplayer)
{
    // A resumed game's generator stands where the save left it.
    if (!resumedGame)
        random.seed = 0;
    multiplayer = isMultiplayer ? 1 : 0;
    if (isMultiplayer) {
        // The rules come from a peer: they are held to what the game's own screens allow.
        options = lobbyOptions;
        options.clampToBounds();
    } else {
        options = kyv::options.gameOptions;
        options.setSinglePlayer();
    }
    loadSelectionSprite();
    return true;
}

bool World::acceptPlayer(const PlayerInfo&)
{
    return true;
}

bool World::prepareSpawning()
{
    buildSpawnCache();
    if (campaignData && campaignData->hasEncounterForces())
        setupRandomEncounter();
    if (campaignData)
        campaignData->encounterForces.clear();
    if (multiplayer && options.timeOfDay != 0.0f) {
        forceStartHour = 1;
        startHour = options.timeOfDay < 0.0f ? randomBelow(random, 23) : halcyx::toIntChecked(options.timeOfDay);
        if (startHour > 23)
            startHour = 0;
    }
    return true;
}

bool World::connectPlayer(const PlayerInfo& record, const SquadFiles& squads, bool exact, bool defer)
{
    // Team: a participant who leaves it to the game joins the least-populated
    // enabled team, after everyone who chose.
    int32_t team = record.team;
    const bool teamGame = header.gameType == 2 || header.gameType == 3 || header.teamsOnly != 0;
    if (multiplayer && teamGame && team == 0) {
        if (defer)
            return false;
        int32_t best = 1;
        int32_t bestCount = 99999;
        for (int32_t candidate = 1; candidate <= PlayerInfo::MaxTeam; ++candidate) {
            if (!teams[static_cast<size_t>(candidate)].enabled)
                continue;
            int32_t count = 0;
            for (const Player& player : players)
                if (player.info.active && player.info.team == candidate)
                    ++count;
            if (count < bestCount) {
                best = candidate;
                bestCount = count;
            }
        }
        team = best;
    }

    int32_t seat = 0;
    if (!multiplayer && record.missionPlayer == 1 && players.size() > 1)
        seat = 1;
    else
        seat = allocateSeat(record.missionPlayer, team, exact);
    if (seat == 0)
        return false;

    Player& player = players[static_cast<size_t>(seat)];
    if (player.info.active)
        throw halcyx::XRuntime(WideString("world_spawnp_already"));
    // A single player asks for no team: the seat keeps the team its mission gives it, so that the sides the
    // mission sets as friends stay friends (team 0 is every computer side's enemy).
    if (!multiplayer && team == 0)
        team = player.info.team;
    player.info = record;
    player.info.missionPlayer = static_cast<uint8_t>(seat);
    player.info.team = static_cast<uint16_t>(team);
    player.seatTaken = 1;
    player.info.active = 1;

    EntityHandle spawn;
    if (forcedSpawnIndex < 0)
        spawn = findSpawnPoint(seat, multiplayer ? team : 0);
    else if (forcedSpawnIndex < static_cast<int32_t>(spawnList.size()))
        spawn = spawnList[static_cast<size_t>(forcedSpawnIndex)];

    if (spawn.isValid()) {
        SpawnPoint* point = asSpawnPoint(spawn);
        const bool mainOnly = point != nullptr && point->mainHeroOnly != 0;
        spawnSquad(spawn, seat, squads, spawn.get()->tagName(), mainOnly);
        return true;
    }

    if (!multiplayer) {
        // The mission's own units of seat 1 stand for the squad.
        std::vector<EntityHandle> live;
        collectEntityHandles(live);
        for (EntityHandle handle : live) {
            Entity* entity = handle.get();
            if (entity->playerIndex() != 1)
                continue;
            Player& first = players[1];
            first.viewPosition = entity->position;
            if (first.info.networked && handler != nullptr)
                handler->centerOnPosition(&first, first.viewPosition);
            return true;
        }
    }

    halcyx::reportErrorAt(halcyx::warningChannel, spawnSource, __LINE__,
                          "could not spawn player - entering mission in observer mode");
    players[static_cast<size_t>(seat)].info.observer = 1;
    return true;
}

bool World::finishSpawning()
{
    for (EntityHandle& entry : spawnList) {
        if (SpawnPoint* point = asSpawnPoint(entry))
            point->spawnCounter = 0;
        else
            halcyx::reportErrorAt(halcyx::warningChannel, spawnSource, __LINE__,
                                  "spawn world - entity in spawn cache not a spawn point");
    }

    if (campaignData && campaignData->enteredFromWorldMap())
        enteredFromWorldMap = 1;

    if (multiplayer && header.gameType != 0)
        for (int32_t a = 0; a < AlignmentMatrix::teamCount; ++a)
            for (int32_t b = 0; b < AlignmentMatrix::teamCount; ++b) {
                initialAlignment.at(a, b) = a == b ? 10 : -10;
                alignment.at(a, b) = a == b ? 10 : -10;
            }

    startClock();

    std::vector<EntityHandle> live;
    collectEntityHandles(live);
    for (EntityHandle handle : live) {
        Entity* entity = handle.get();
        const int32_t seat = entity->playerIndex();
        Player* player = seat != 0 ? playerAt(seat) : nullptr;
        if (player == nullptr)
            continue;
        if (entity->isActor() || entity->isVehicle()) {
            if (!player->isHuman() || player->info.active) {
                if (multiplayer) {
                    halcyx::SpriteTint& tint = entity->tints.layers[BaseEntity::TintTeam];
                    tint = halcyx::SpriteTint();
                    tint.colour = seatTintColours[static_cast<uint32_t>(player->info.colour) % 16u];
                    float draw = 0.0f;
                    for (int32_t i = 0; i < 4; ++i)
                        draw = random.range(-1.0f, 1.0f);
                    tint.colour.r += tint.colour.r * tintVariation * draw;
                    tint.colour.g += tint.colour.g * tintVariation * draw;
                    tint.colour.b += tint.colour.b * tintVariation * draw;
                }
                // A resumed game's squad is the one saved.
                const bool outOfSquad =
                    resumedGame && player->squadSaved &&
                    std::find(player->savedMembers.begin(), player->savedMembers.end(), handle) ==
                        player->savedMembers.end();
                if (!outOfSquad)
                    player->addMember(handle, resumedGame != 0);
                if (!restoringEntities)
                    for (int32_t slot = 0; slot < static_cast<int32_t>(CharacterHandSlots); ++slot) {
                        EntityHandle item = entity->placeItem(slot);
                        if (item.isValid())
                            item.get()->setHolder(handle, slot);
                    }
            } else if (entity->isActor()) {
                entity->destroy();
            }
        } else if (entity->isController()) {
            player->controller = handle;
        }
    }

    for (Player& player : players) {
        player.prepareSquad(resumedGame != 0);
        player.savedMembers.clear();
        player.squadSaved = 0;
    }
    // Seating the players of a resumed game draws from the generator (a spawn point's pick, a tint); the game goes
    // on with it where the save left it, as though it had never stopped.
    if (resumedGame)
        random.seed = resumedSeed;
    resumedGame = 0;

    if (campaignData && !campaignData->isEmpty() && players.size() >= 2) {
        std::vector<std::vector<EntityHandle>> groups;
        campaignData->restoreSquadGroups(players[1].members, groups);
        std::vector<PlayerGroup>& target = players[1].groups;
        for (size_t i = 0; i < target.size() && i < groups.size(); ++i)
            target[i].handles = groups[i];
    }

    halcyx::soundManager.stopMusic(true);
    return true;
}

bool World::onPlayerLeft(uint32_t networkId)
{
    for (Player& player : players)
        if (static_cast<uint32_t>(player.info.playerId) == networkId) {
            player.explodeMembers();
            player.info.peer = 0;
            break;
        }
    return true;
}

// ---- Spawn points

void World::buildSpawnCache()
{
    spawnList.clear();
    std::vector<EntityHandle> occupied;
    entities_.collectEntityHandles(occupied);
    for (EntityHandle handle : occupied)
        if (handle.index() != 0 && handle.get()->isSpawnPoint())
            spawnList.push_back(handle);
}

EntityHandle World::findSpawnPoint(int32_t seat, int32_t team)
{
    if (campaignData && campaignData->isMissionSaved()) {
        EntityHandle found = pickSpawnPoint(seat, team, SpawnRevisit);
        if (found.isValid())
            return found;
    }
    EntityHandle found = pickSpawnPoint(seat, team, SpawnSpecificPlayer);
    if (found.isValid())
        return found;
    found = pickSpawnPoint(0, team, SpawnSpecificTeam);
    if (found.isValid())
        return found;
    return pickSpawnPoint(0, 0, SpawnGeneric);
}

EntityHandle World::pickSpawnPoint(int32_t seat, int32_t team, const char* type)
{
    const WideString kind(type);
    std::vector<SpawnPoint*> matching;
    std::vector<EntityHandle> handles;
    for (EntityHandle& entry : spawnList) {
        // A stale entry is nulled and stands for the null entity, which matches nothing.
        Entity* entity = entry.get();
        SpawnPoint* point = entity->isSpawnPoint() ? dynamic_cast<SpawnPoint*>(entity) : nullptr;
        if (point == nullptr || point->playerIndex() != seat || point->desiredTeam != team ||
            point->type.compare(kind) != 0)
            continue;
        matching.push_back(point);
        handles.push_back(entry);
    }
    if (matching.empty())
        return EntityHandle();
    int32_t lowest = matching.front()->spawnCounter;
    for (const SpawnPoint* point : matching)
        lowest = std::min(lowest, point->spawnCounter);
    std::vector<EntityHandle> least;
    for (size_t i = 0; i < matching.size(); ++i)
        if (matching[i]->spawnCounter == lowest)
            least.push_back(handles[i]);
    // The generator steps even when one point is left, so every peer draws alike.
    return least[static_cast<size_t>(randomBelow(random, static_cast<int32_t>(least.size())))];
}

// ---- Seats

int32_t World::findFreeSeat(int32_t seat, int32_t team, bool exact)
{
    const auto isFree = [&](int32_t index) {
        const Player& player = players[static_cast<size_t>(index)];
        return player.seatTaken == 0 && player.isHuman() && player.info.team == team;
    };
    const int32_t count = static_cast<int32_t>(players.size());
    if (seat > 0 && seat < count && isFree(seat))
        return seat;
    if (exact)
        return 0;
    for (int32_t index = 1; index < count; ++index)
        if (isFree(index))
            return index;
    return 0;
}

int32_t World::allocateSeat(int32_t seat, int32_t team, bool exact)
{
    int32_t found = findFreeSeat(seat, team, exact);
    if (found != 0 || exact)
        return found;
    if (seat != 0 && (found = findFreeSeat(0, team, false)) != 0)
        return found;
    if (team != 0 && (found = findFreeSeat(0, 0, false)) != 0)
        return found;
    Player generated;
    generated.reset();
    generated.name = WideString("generated player");
    generated.setControlType(Player::ControlHuman);
    addPlayer(generated);
    return static_cast<int32_t>(players.size()) - 1;
}

// ---- Squads

void World::spawnSquad(EntityHandle spawn, int32_t seat, const SquadFiles& squads, const WideString& tag,
                       bool mainUnitOnly)
{
    if (seat < 0 || seat >= static_cast<int32_t>(players.size()))
        return;
    Player& player = players[static_cast<size_t>(seat)];
    Entity* spawnEntity = spawn.get();
    const Vector3 origin = spawnEntity->position;
    player.viewPosition = origin;
    if (SpawnPoint* point = asSpawnPoint(spawn))
        ++point->spawnCounter;
    if (player.info.networked && handler != nullptr)
        handler->centerOnPosition(&player, origin);

    size_t recordCount = squads.size();
    if (multiplayer && options.maxSquadMembers > 0)
        recordCount = std::min(recordCount, static_cast<size_t>(options.maxSquadMembers));

    std::vector<EntityHandle> units;
    std::vector<EntityHandle> keptAside;
    for (size_t i = 0; i < recordCount; ++i) {
        halcyx::File* file = squads[i].get();
        if (file == nullptr)
            continue;
        file->seek(0);
        halcyx::BIStream in(file, true);
        EntityHandle unit = multiplayer ? readCharacter(in, 1) : readEntity(in, false);
        if (!unit.isValid())
            continue;
        Entity* entity = unit.get();
        if (multiplayer) {
            // A peer's squad brings only what its points buy and what the item list allows.
            if (!squad::characterAllowed(*entity, options)) {
                entity->destroy();
                continue;
            }
        }
        if (entity->isVehicle()) {
            // A vehicle brings its crew: seated where vehicles are allowed, else out of the seats and on foot.
            if (missionFlagD) {
                entity->getCrew(units);
                units.push_back(unit);
            } else {
                entity->unloadCrew(units);
                keptAside.push_back(unit);
            }
        } else if (entity->isActor()) {
            units.push_back(unit);
        } else {
            entity->destroy();
        }
    }

    if (campaignData)
        campaignData->clearSquadStore();

    // Lowest order number first; equals stay in table order so every peer places alike.
    std::stable_sort(units.begin(), units.end(), [](EntityHandle a, EntityHandle b) {
        const int32_t orderA = a.get()->getOrderNumber();
        const int32_t orderB = b.get()->getOrderNumber();
        if (orderA != orderB)
            return orderA < orderB;
        return a.index() < b.index();
    });

    for (size_t i = 0; i < units.size(); ++i) {
        if (mainUnitOnly && i > 0) {
            // The others wait in the campaign's store; the world keeps no copy.
            if (campaignData)
                campaignData->storeSquadMember(units[i]);
            // A stored member has left the world already; one that was not stored goes here.
            if (units[i].isValid())
                units[i].get()->destroy();
            continue;
        }
        placeUnit(units[i], origin, seat, static_cast<int32_t>(i), tag);
        // A squad that comes in from its records (the campaign's squad entering a landscape it stored before)
        // is the seat's squad, also in a world read back from a save.
        if (resumedGame && player.squadSaved && units[i].isValid())
            player.savedMembers.push_back(units[i]);
    }
    for (EntityHandle vehicle : keptAside) {
        if (campaignData)
            campaignData->storeSquadMember(vehicle);
        if (vehicle.isValid())
            vehicle.get()->destroy();
    }
}

void World::placeUnit(EntityHandle unit, const Vector3& position, int32_t seat, int32_t slot, const WideString& tag)
{
    if (!unit.isValid())
        return;
    Entity* entity = unit.get();
    const bool vehicle = entity->isVehicle();
    entity->setOrderNumber(vehicle ? vehicleOrderNumber : slot + 1);
    entity->setPlayerIndex(seat);
    // The tag registry takes only a name that is not empty.
    entity->setTagName(tag);
    entity->getUp();
    entity->setNextEngineThink(worldTime + random.unit());
    if (!vehicle && entity->vehicle().isValid())
        return;

    const Vector3 target = position + formationOffset(slot);
    if (!placeEntity(unit, target)) {
        // A blocked spot still gets its unit: it stands where its slot is.
        entity->position = target;
        entity->moveBoxToPosition();
    }
    entity->updateMapPlacement();
    faceAlong(entity, entity->position - position);
}

// ---- Random encounters

void World::setupRandomEncounter()
{
    // The campaign says where the encounter's draws start, so a replay meets the same one.
    random.seed = (campaignData ? campaignData->encounterSeed : 0u) * 214013u + 2531011u;
    if (spawnList.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, spawnSource, __LINE__, "map has no spawn points");
        return;
    }
    const int32_t cacheSize = static_cast<int32_t>(spawnList.size());
    forcedSpawnIndex = -1;
    for (int32_t i = 0; i < cacheSize; ++i) {
        SpawnPoint* point = asSpawnPoint(spawnList[static_cast<size_t>(i)]);
        if (point != nullptr && point->type.compare(WideString(SpawnRevisit)) == 0) {
            forcedSpawnIndex = i;
            break;
        }
    }
    if (forcedSpawnIndex < 0) {
        halcyx::reportErrorAt(halcyx::warningChannel, spawnSource, __LINE__,
                              "could not find revisitation spawn point for single players squad");
        forcedSpawnIndex = randomBelow(random, cacheSize);
    }
    const Vector3 arrival = spawnList[static_cast<size_t>(forcedSpawnIndex)].get()->position;

    std::vector<EntityHandle> candidates;
    for (int32_t i = 0; i < cacheSize; ++i) {
        if (i == forcedSpawnIndex)
            continue;
        EntityHandle entry = spawnList[static_cast<size_t>(i)];
        const float d = distanceSquared(entry.get()->position, arrival);
        if (d > encounterNearSquared && d < encounterFarSquared)
            candidates.push_back(entry);
    }
    if (candidates.empty())
        for (int32_t i = 0; i < cacheSize; ++i)
            if (i != forcedSpawnIndex)
                candidates.push_back(spawnList[static_cast<size_t>(i)]);
    if (candidates.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, spawnSource, __LINE__,
                              "not enough spawn points in random encounter");
        return;
    }

    const Vector3 centre =
        candidates[static_cast<size_t>(randomBelow(random, static_cast<int32_t>(candidates.size())))].get()->position;
    // Nearest the centre first; equal distances keep the cache order.
    std::stable_sort(candidates.begin(), candidates.end(), [&](EntityHandle a, EntityHandle b) {
        return distanceSquared(a.get()->position, centre) < distanceSquared(b.get()->position, centre);
    });

    const std::vector<WideString> forces = campaignData ? campaignData->encounterForces : std::vector<WideString>();
    int32_t nextCritterTeam = firstCritterTeam;
    for (size_t k = 0; k < forces.size(); ++k) {
        if (k >= candidates.size()) {
            halcyx::reportErrorAt(halcyx::warningChannel, spawnSource, __LINE__,
                                  "not enough spawn points for full random encounter");
            break;
        }
        const int32_t index = campaignData->findRandomEncounter(forces[k]);
        const RandomForce* force = index >= 0 ? &campaignData->randomForces[static_cast<size_t>(index)] : nullptr;
        int32_t team = 0;
        if (force != nullptr) {
            if (force->alignment.compare(WideString("good")) == 0) {
                team = 1;
            } else if (force->alignment.compare(WideString("bad")) == 0) {
                team = 2;
            } else if (force->alignment.compare(WideString("critter")) == 0) {
                team = nextCritterTeam;
                if (nextCritterTeam < lastCritterTeam)
                    ++nextCritterTeam;
            }
        }
        const int32_t seat = static_cast<int32_t>(k) + 2;
        while (static_cast<int32_t>(players.size()) <= seat)
            addPlayer(Player());
        players[static_cast<size_t>(seat)].info.team = static_cast<uint16_t>(team);
        if (force == nullptr)
            continue;

        // The group's colour is one of the encounter colours, drawn for the whole group.
        const halcyx::SpriteTint& groupTint = encounterTintPreset(randomBelow(random, 8));
        const Vector3 point = candidates[k].get()->position;
        std::vector<WideString> files;
        std::vector<int32_t> levels;
        composeRandomForce(forces[k], files, levels);
        for (size_t f = 0; f < files.size(); ++f) {
            EntityHandle unit = loadEntityFile(files[f], levels[f]);
            if (!unit.isValid())
                continue;
            const float dx = static_cast<float>(randomBelow(random, encounterSpread) - encounterSpreadHalf);
            const float dz = static_cast<float>(randomBelow(random, encounterSpread) - encounterSpreadHalf);
            if (!placeEntity(unit, point + Vector3(dx, 0.0f, dz))) {
                unit.get()->destroy();
                continue;
            }
            Entity* entity = unit.get();
            // A loaded member is not on the map yet: it goes there, so it is drawn, found and
            // collided with, and the next member looks for a spot beside it.
            entity->updateMapPlacement();
            faceAlong(entity, entity->position - point);
            prepareEncounterMember(unit, groupTint);
            entity->setPlayerIndex(seat);
            entity->setNextEngineThink(worldTime + random.unit());
        }

        Player& computer = players[static_cast<size_t>(seat)];
        computer.setControlType(Player::ControlComputer);
        const bool wanders = team < 3 || k % 4 == 0;
        if (computer.controller.isValid())
            computer.controller.get()->setRandomMove(wanders, 1);
    }

    for (int32_t a = 0; a < AlignmentMatrix::teamCount; ++a)
        for (int32_t b = 0; b < AlignmentMatrix::teamCount; ++b)
            initialAlignment.at(a, b) = a == b && a != 0 ? 1 : -10;
    alignment = initialAlignment;
}

// ---- Rounds of a match

void World::reattachEntity(EntityHandle handle)
{
    if (!handle.isValid())
        return;
    Entity* entity = handle.get();
    if (entity->isActor() || entity->isVehicle()) {
        const int32_t seat = entity->playerIndex();
        if (seat > 0)
            if (Player* player = playerAt(seat))
                player->addMember(handle);
    }
    entity->postLoad();
}

bool World::sessionOptionEnabled() const
{
    return multiplayer != 0 && options.respawning;
}

void World::captureRoundStart()
{
    if (roundSnapshot)
        return;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    restoringEntities = 1;
    bool written = false;
    {
        halcyx::BOStream out(file.get(), true);
        written = writeEntityList(out, nullptr) && !out.failed();
    }
    restoringEntities = 0;
    if (written)
        roundSnapshot = file;
}

void World::startNextRound()
{
    gameTimedOut = 0;
    outcomeTick = -1;
    missionOver = 0;
    if (!roundSnapshot)
        return;
    if (mode != 0)
        finishCombat();

    // The entities the snapshot replaces leave the map first, so no cell keeps one after it is gone.
    std::vector<EntityHandle> replaced;
    entities_.collectEntityHandles(replaced);
    for (EntityHandle handle : replaced)
        map_.removeObject(*handle.get());

    restoringEntities = 1;
    roundSnapshot->seek(0);
    bool read = false;
    {
        halcyx::BIStream in(roundSnapshot.get(), true);
        read = readEntityList(in, false, nullptr) && !in.failed();
    }
    if (!read) {
        restoringEntities = 0;
        roundSnapshot.reset();
        return;
    }
    for (Player& player : players)
        player.members.clear();
    for (uint32_t index = 1; index < entities_.slotCount(); ++index)
        reattachEntity(EntityHandle(static_cast<uint16_t>(index), entities_.slot(index).serial));
    restoringEntities = 0;

    for (Player& player : players) {
        if (player.isHuman() && !player.info.active) {
            for (EntityHandle member : player.members)
                if (member.isValid() && member.get()->isActor())
                    member.get()->destroy();
            continue;
        }
        if (sessionOptionEnabled() && player.info.active)
            player.snapshotMembers();
        player.resetStatistics();
        for (size_t i = 0; i < player.members.size(); ++i)
            player.restoreCharacter(static_cast<int32_t>(i));
        player.info.observer = 0;
        if (!player.info.active)
            continue;
        EntityHandle spawn = findSpawnPoint(player.playerIndex, player.info.team);
        if (!spawn.isValid())
            continue;
        if (SpawnPoint* point = asSpawnPoint(spawn))
            ++point->spawnCounter;
        if (handler != nullptr)
            handler->seatSpawned(player.playerIndex, spawn);
        const Vector3 origin = spawn.get()->position;
        for (size_t i = 0; i < player.members.size(); ++i)
            placeUnit(player.members[i], origin, player.playerIndex, static_cast<int32_t>(i), WideString());
    }

    for (int32_t team = 1; team < static_cast<int32_t>(teams.size()); ++team)
        teams[static_cast<size_t>(team)].clearRound();
    triggers.resetAll();
    if (options.gameTimeLimit > 0.0f)
        matchEndMs = gameTimeMs + halcyx::toIntChecked(options.gameTimeLimit * 1000.0f);
}

void World::retypeSpawnPointsForRevisit()
{
    std::vector<EntityHandle> handles;
    entities_.collectEntityHandles(handles);
    for (EntityHandle handle : handles) {
        SpawnPoint* point = asSpawnPoint(handle);
        if (point == nullptr || point->isVehicle())
            continue;
        const bool revisit = point->type == WideString("Revisit");
        point->type = WideString(revisit ? "Specific Player" : "Generic");
        point->setPlayerIndex(revisit ? 1 : 0);
        point->desiredTeam = 0;
    }
}

} // namespace kyv
