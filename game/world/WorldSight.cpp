// The world's zones and sight: zones by name, who sees whom through the map,
// and the trigger mines that fire on what they sense.
#include "game/world/World.h"

#include <algorithm>
#include <limits>

#include "game/entity/Entity.h"
#include "game/search/BlockSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::WideString;

// ---- Zones and sight

namespace {

// World units per map unit, and back.
constexpr float kSightMapUnit = 0.25f;
constexpr float kMapUnitsPerWorldUnit = 4.0f;
// Farthest eye-to-eye distance at which entities see each other.
constexpr float kSightRange = 100.0f;
// Height of the eyes as a part of the entity's box.
constexpr float kEyeHeight = 0.9f;
// Height of the "Anywhere" zone.
constexpr float kAnywhereHeight = 64.0f;

halcyx::Vector3 eyePoint(Entity& entity)
{
    const float height = static_cast<float>(entity.box.maximum.y - entity.box.minimum.y) * kSightMapUnit;
    halcyx::Vector3 eye = entity.position;
    eye.y += kEyeHeight * height;
    return eye;
}

// Map units of a point, kept one short of the integer limits so that the
// search box may reach one unit beyond.
int32_t toMapUnit(float value)
{
    return halcyx::toIntChecked(value * kMapUnitsPerWorldUnit, std::numeric_limits<int32_t>::min() + 1,
                                std::numeric_limits<int32_t>::max() - 1, 0);
}

halcyx::Integer3 toMapUnits(const halcyx::Vector3& v)
{
    return halcyx::Integer3(toMapUnit(v.x), toMapUnit(v.y), toMapUnit(v.z));
}

// The order x, then z, then y.
bool greaterPoint(const halcyx::Integer3& a, const halcyx::Integer3& b)
{
    if (a.x != b.x)
        return a.x > b.x;
    if (a.z != b.z)
        return a.z > b.z;
    return a.y > b.y;
}

} // namespace

WorldZone World::findZone(const WideString& name)
{
    const WideString anywhere("Anywhere");
    if (name.compare(anywhere) != 0)
        for (const WorldZone& zone : zones)
            if (zone.name.compare(name) == 0)
                return zone;
    WorldZone zone;
    const float* bounds = map_.lighting.cameraBounds;
    zone.name = anywhere;
    zone.minimum = halcyx::Vector3(bounds[0], 0.0f, bounds[1]);
    zone.maximum = halcyx::Vector3(bounds[2], kAnywhereHeight, bounds[3]);
    return zone;
}

bool World::canSee(Entity* a, Entity* b)
{
    if (a->isDestroyed() || b->isDestroyed())
        return false;
    const halcyx::Vector3 eyeA = eyePoint(*a);
    const halcyx::Vector3 eyeB = eyePoint(*b);
    if ((eyeA - eyeB).length() > kSightRange)
        return false;

    const uint32_t indexA = a->tableIndex();
    const uint32_t indexB = b->tableIndex();
    const uint32_t key = indexA < indexB ? (indexA << 16) | indexB : (indexB << 16) | indexA;
    auto found = sightCache.find(key);
    if (found != sightCache.end() && !(inFrame && found->second.inTick == 0))
        return found->second.visible != 0;

    halcyx::Integer3 start = toMapUnits(eyeA);
    halcyx::Integer3 end = toMapUnits(eyeB);
    if (greaterPoint(end, start))
        std::swap(start, end);
    BlockSearch search(start, halcyx::Integer3(end.x + 1, end.y + 1, end.z + 1), a);
    search.boxMode = 0;
    search.segment.p0 = start;
    search.segment.p1 = end;
    search.includeTrellis = 0;
    search.includeEthereal = 0;
    // Neither entity blocks the line between them.
    a->stamp = search.searchId;
    b->stamp = search.searchId;
    map_.runSearch(search);

    SightEntry entry;
    entry.visible = search.done ? 0 : 1;
    entry.inTick = inFrame;
    sightCache[key] = entry;
    return entry.visible != 0;
}

bool World::recordsSight(EntityHandle viewer, EntityHandle target)
{
    return canSee(viewer.get(), target.get());
}

void World::clearBlockCache()
{
    sightCache.clear();
}

// ---- Trigger mines

void World::addTriggerMine(EntityHandle mine)
{
    removeTriggerMine(mine);
    triggerMines.push_back(mine);
}

void World::removeTriggerMine(EntityHandle mine)
{
    auto found = std::find(triggerMines.begin(), triggerMines.end(), mine);
    if (found != triggerMines.end())
        triggerMines.erase(found);
}

bool World::fireTriggerMines(int32_t frequency)
{
    // One pass over the list as it stands: a mine that stays armed after it
    // went off, or one armed by a detonation, waits for the next signal.
    const std::vector<EntityHandle> armed = triggerMines;
    bool fired = false;
    for (EntityHandle handle : armed) {
        Entity* mine = entities_.lookup(handle);
        if (!handle.isValid() || mine == &entities_.nullEntity() || mine->isDestroyed() || !mine->isArmed()) {
            removeTriggerMine(handle);
            continue;
        }
        if (mine->triggerFrequency() == frequency) {
            mine->detonate();
            fired = true;
        }
    }
    return fired;
}

} // namespace kyv
