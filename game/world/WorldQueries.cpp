// What the world answers of its map and players: points on the map, free
// spots, items dropped and taken, what a player sees, the player records,
// the checksums, the tag names and the exit grid.
#include "game/world/World.h"

#include <algorithm>
#include <limits>

#include "game/entity/Entity.h"
#include "game/entity/MapObjectEntity.h"
#include "common/Options.h"
#include "halcyx/file/ChecksumFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

// ---- World queries

namespace {

// A world coordinate in quarter units, truncated toward zero.
int32_t quarterUnits(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value) * BaseEntity::MapUnitsPerWorldUnit);
}

// A touch search over a box for the entity's free-spot probe: entities and placed tiles count.
bool boxTouchesAnything(halcyx::MapManager& map, const halcyx::Integer3& minimum, const halcyx::Integer3& maximum,
                        Entity& subject)
{
    halcyx::TouchSearch search(minimum, maximum, &subject);
    search.includeTrellis = 1;
    search.includeEthereal = 0;
    search.anyKind = 1;
    search.fullHeight = 0;
    map.runSearch(search);
    return search.result != nullptr;
}

} // namespace

bool World::isOnMap(const halcyx::Vector3& point) const
{
    // The map's height in map units, whatever its bounds say (they hold it from the first grid on).
    constexpr float kHeight = 256.0f;
    // Units walk a little past the stored bounds (a brain steps aside at the
    // edge), so the map reaches one region's width beyond them on every side.
    constexpr float kMargin = 256.0f;
    const halcyx::IntegerBox& box = map_.bounds();
    const auto within = [](float value, float low, float high) { return value >= low && value <= high; };
    return within(point.x / WorldUnitsPerMapUnit, static_cast<float>(box.minimum.x) - kMargin,
                  static_cast<float>(box.maximum.x) + kMargin) &&
        within(point.z / WorldUnitsPerMapUnit, static_cast<float>(box.minimum.z) - kMargin,
               static_cast<float>(box.maximum.z) + kMargin) &&
        within(point.y / WorldUnitsPerMapUnit, -kMargin, kHeight + kMargin);
}

bool World::placeEntity(EntityHandle handle, const halcyx::Vector3& position)
{
    halcyx::Vector3 spot = position;
    // The null entity stands for every stale handle and is never moved.
    if (!handle.isValid() || !findFreeSpot(handle, spot))
        return false;
    Entity* entity = handle.get();
    entity->position = spot;
    if (entity->isPlacedOnMap())
        entity->updateMapPlacement();
    else
        entity->moveBoxToPosition();
    return true;
}

bool World::findFreeSpot(EntityHandle handle, halcyx::Vector3& position)
{
    const int32_t x = quarterUnits(position.x);
    const int32_t y = quarterUnits(position.y);
    const int32_t z = quarterUnits(position.z);
    Entity* entity = handle.get();
    // A player's unit in the game view searches far, so a squad is never left unplaced.
    const int32_t rings = handler != nullptr && !entity->isAIControlled() && (entity->isVehicle() || entity->isActor())
        ? ManyFreeSpotRings
        : FewFreeSpotRings;
    halcyx::Vector3 found;
    for (int32_t k = 1; k <= rings; ++k) {
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x + i, y, z - k), found))
                return (position = found), true;
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x - k, y, z + i), found))
                return (position = found), true;
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x + i, y, z + k), found))
                return (position = found), true;
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x + k, y, z + i), found))
                return (position = found), true;
    }
    return false;
}

bool World::probeSpot(EntityHandle handle, const halcyx::Integer3& point, halcyx::Vector3& out)
{
    const float px = static_cast<float>(point.x) * WorldUnitsPerMapUnit;
    const float py = static_cast<float>(point.y) * WorldUnitsPerMapUnit;
    const float pz = static_cast<float>(point.z) * WorldUnitsPerMapUnit;
    const float heights[] = {py, py - 0.25f, py - 0.5f, py + 0.25f, py + 0.5f, py + 0.75f};
    {
        // One search over the box that holds every box tried below: where
        // nothing touches it, every try fails (there is nothing to stand
        // on), so the tries are skipped.
        Entity& entity = *handle.get();
        const halcyx::Integer3 extent(entity.box.maximum.x - entity.box.minimum.x,
                                      entity.box.maximum.y - entity.box.minimum.y,
                                      entity.box.maximum.z - entity.box.minimum.z);
        const int32_t lowerX = quarterUnits(px - static_cast<float>(extent.x) / 8.0f);
        const int32_t lowerZ = quarterUnits(pz - static_cast<float>(extent.z) / 8.0f);
        int32_t lowest = std::numeric_limits<int32_t>::max();
        int32_t highest = std::numeric_limits<int32_t>::min();
        for (const float h : heights) {
            const int32_t y = quarterUnits(h);
            const int32_t below = quarterUnits(h - 0.25f);
            lowest = std::min({lowest, y, below, y + extent.y, below + extent.y});
            highest = std::max({highest, y, below, y + extent.y, below + extent.y});
        }
        if (!boxTouchesAnything(map_, halcyx::Integer3(lowerX, lowest, lowerZ),
                                halcyx::Integer3(lowerX + extent.x, highest, lowerZ + extent.z), entity))
            return false;
    }
    for (const float h : heights) {
        // Looked up for every try: a search may not keep an entity alive.
        Entity& entity = *handle.get();
        const halcyx::Integer3 extent(entity.box.maximum.x - entity.box.minimum.x,
                                      entity.box.maximum.y - entity.box.minimum.y,
                                      entity.box.maximum.z - entity.box.minimum.z);
        const halcyx::Integer3 lower(quarterUnits(px - static_cast<float>(extent.x) / 8.0f), quarterUnits(h),
                                     quarterUnits(pz - static_cast<float>(extent.z) / 8.0f));
        const halcyx::Integer3 upper(lower.x + extent.x, lower.y + extent.y, lower.z + extent.z);
        if (boxTouchesAnything(map_, lower, upper, entity))
            continue;
        // Something right under the box to stand on.
        const int32_t below = quarterUnits(h - 0.25f);
        if (boxTouchesAnything(map_, halcyx::Integer3(lower.x, below, lower.z),
                               halcyx::Integer3(upper.x, below + extent.y, upper.z), entity)) {
            out = halcyx::Vector3(px, h, pz);
            return true;
        }
    }
    return false;
}

EntityHandle World::dropItemAt(EntityHandle item, int32_t count, const halcyx::Vector3& position)
{
    if (item.get()->isCollectable()) {
        const halcyx::Integer3 low(quarterUnits(position.x - 1.0f), quarterUnits(position.y - 1.0f),
                                   quarterUnits(position.z - 1.0f));
        const halcyx::Integer3 high(quarterUnits(position.x + 1.0f), quarterUnits(position.y + 1.0f),
                                    quarterUnits(position.z + 1.0f));
        halcyx::SphereSearch search(low, high, nullptr);
        search.centre = position;
        search.radius = 1.0f;
        map_.runSearch(search);
        std::vector<EntityHandle> found;
        for (halcyx::MapObjectCore* object : search.results)
            found.push_back(entityOfMapObject(*object).handle());
        for (EntityHandle stack : found)
            if (stack != item && stack.get()->mergeStack(item, count))
                return stack;
    }
    EntityHandle dropped = item.get()->splitStack(count);
    if (!dropped.isValid())
        return EntityHandle();
    // The part lies on the ground: linked into the map, so it is drawn, found by searches and can be picked up.
    Entity* part = dropped.get();
    part->position = position;
    part->updateMapPlacement();
    return dropped;
}

EntityHandle World::takeFromMap(EntityHandle handle, int32_t count)
{
    EntityHandle taken = handle;
    if (handle.get()->isCollectable())
        taken = handle.get()->splitStack(count);
    Entity* entity = taken.get();
    if (entity != &entities_.nullEntity()) {
        // A drawn map repaints the screen area the entity leaves.
        if (map_.render() != nullptr)
            map_.invalidateObject(*entity);
        map_.removeObject(*entity);
    }
    return taken;
}

int32_t World::isVisibleToPlayer(Player* player, const std::vector<EntityHandle>& vision, EntityHandle target,
                                 bool requireAlive)
{
    if (player == nullptr)
        return 1;
    if (multiplayer != 0 && player->info.observer != 0 && !options.spectateAlliesOnly)
        return 1;
    Entity* seen = target.get();
    if (seen->playerIndex() == player->playerIndex && player->isHuman())
        return 1;
    if (requireAlive && !seen->isAlive() && !seen->isKnockedOut())
        return 0;
    if (vision.empty())
        return 0;
    if (multiplayer != 0 && options.lineOfSightType == 2) {
        EntityHandle first = vision.front();
        if (first.get()->isFriendOf(target))
            return 1;
        return target.get()->isHidden() ? 0 : 1;
    }
    bool sensed = false;
    for (EntityHandle source : vision) {
        Entity* looker = source.get();
        if (!looker->isAlive() && !looker->isKnockedOut())
            continue;
        const int32_t visibility = looker->getVisibility(target, false, false);
        if (visibility == 1)
            return 1;
        if (visibility == 2)
            sensed = true;
    }
    return sensed ? 2 : 0;
}

void World::gatherPlayerVision(Player* player, std::vector<EntityHandle>& vision)
{
    if (player == nullptr)
        return;
    const bool shared = multiplayer != 0 &&
        (options.lineOfSightType == 1 || (player->info.observer != 0 && options.spectateAlliesOnly));
    if (shared && player->info.team != 0) {
        for (const Player& mate : players)
            if (&mate != player && mate.info.team == player->info.team && mate.controlType() != Player::ControlNone)
                mate.collectVisionSources(vision);
    }
    player->collectVisionSources(vision);
}

Player* World::findPlayerById(uint32_t networkId)
{
    for (Player& player : players)
        if (static_cast<uint32_t>(player.info.playerId) == networkId)
            return &player;
    return nullptr;
}

void World::addPlayer(const Player& player)
{
    players.push_back(player);
    players.back().playerIndex = static_cast<int32_t>(players.size() - 1);
}

void World::removePlayer(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(players.size()))
        return;
    EntityHandle controller = players[static_cast<size_t>(index)].controller;
    if (controller.isValid())
        controller.get()->destroy();
    players.erase(players.begin() + index);
    for (size_t i = static_cast<size_t>(index); i < players.size(); ++i)
        players[i].playerIndex = static_cast<int32_t>(i);
}

void World::resizePlayers(uint32_t count)
{
    while (players.size() > count) {
        EntityHandle controller = players.back().controller;
        if (controller.isValid())
            controller.get()->destroy();
        players.pop_back();
    }
    players.resize(count);
    for (size_t i = 0; i < players.size(); ++i)
        players[i].playerIndex = static_cast<int32_t>(i);
}

void World::computeChecksums(std::vector<uint32_t>& out)
{
    // An entity destroyed and waiting for the sweep is no longer part of the world: a save sweeps it at once,
    // and the world it leaves sums as the one that sweeps it at its next pass.
    auto sink = halcyx::makeRef<halcyx::ChecksumFile>(0u);
    const Entity* nullEntity = &entities_.nullEntity();
    const uint32_t slotCount = entities_.slotCount();
    if (checksumMode == ChecksumProperties) {
        halcyx::BOStream stream(sink.get(), true);
        stream.writeUInt(0);
        for (uint32_t i = 0; i < slotCount; ++i) {
            Entity* entity = entities_.slot(i).entity;
            if (entity != nullptr && entity != nullEntity && !entity->isDestroyed())
                entity->writeChecksumProperties(stream);
        }
    } else {
        // The state records go straight to the sums (a stream over them never
        // fails). The walk waits on memory, not on summing: the entities a few
        // slots on are asked for while this one is summed.
        constexpr uint32_t ahead = 8;
        const uint8_t zero[4] = {};
        sink->write(zero, 4);
        for (uint32_t i = 0; i < slotCount; ++i) {
            if (i + ahead < slotCount)
                if (const Entity* later = entities_.slot(i + ahead).entity)
                    later->prefetchChecksumState();
            Entity* entity = entities_.slot(i).entity;
            if (entity != nullptr && entity != nullEntity && !entity->isDestroyed())
                entity->sumChecksumState(*sink);
        }
    }
    out.push_back(sink->value());
}

void World::collectTagNames(std::vector<halcyx::WideString>& out)
{
    const Entity* nullEntity = &entities_.nullEntity();
    for (uint32_t i = 0; i < entities_.slotCount(); ++i) {
        const Entity* entity = entities_.slot(i).entity;
        if (entity == nullptr || entity == nullEntity || entity->tagName().isEmpty())
            continue;
        halcyx::WideString tag = entity->tagName();
        tag.toLower();
        bool known = false;
        for (const halcyx::WideString& name : out) {
            halcyx::WideString lowered = name;
            lowered.toLower();
            known = known || lowered.compare(tag) == 0;
        }
        if (!known)
            out.push_back(entity->tagName());
    }
}

bool World::isOnExitGrid(EntityHandle handle)
{
    Entity& entity = *handle.get();
    // Only the lowest part of the entity: the floor it stands on, not what it reaches up to. The box
    // reaches one unit below the feet, so that the floor tile whose top face the feet rest on is met
    // (boxes that only share a face do not overlap), and exit grids are ethereal: they are looked for too.
    const halcyx::Integer3 bottom(entity.box.minimum.x, entity.box.minimum.y - 1, entity.box.minimum.z);
    const halcyx::Integer3 top(entity.box.maximum.x, entity.box.maximum.y - 3, entity.box.maximum.z);
    halcyx::ListCollision search(bottom, top, &entity);
    search.includeEthereal = 1;
    map_.runSearch(search);
    for (const halcyx::MapObjectCore* object : search.results)
        if ((object->kind & halcyx::MapObjectCore::KindPlacedTile) != 0 && (object->flags & FlagExitGrid) != 0)
            return true;
    return false;
}

} // namespace kyv
