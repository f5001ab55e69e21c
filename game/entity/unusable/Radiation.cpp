/*
 * Doses the living actors in a sphere in pulses timed by the world's game clock. Spawning, or
 * loading while no saved game mode is set, puts the first deadline into nextGameThink_. Each pulse
 * then searches the map around the area, hands out the level and sets the next deadline itself, so
 * the chain of pulses hangs on that one field being renewed. The editor line, the property sheet
 * and the record work on the same radius the pulse uses.
 */
#include "game/entity/unusable/Radiation.h"

#include <algorithm>
#include <vector>

#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/RecordExchange.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/Render.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr int32_t radiationBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;
constexpr int32_t radiationEntityEditorOnly = EntityStream::FlagEntityEditor;

// A world coordinate in map units, rounded to the nearest (halves away from zero).
int32_t radiationMapUnit(float value)
{
    // The half takes the value's own sign so that both sides of zero round alike: 2.625 gives
    // 10.5, then 11; -2.625 gives -10.5, then -11.
    const double scaled = static_cast<double>(value) * 4.0;
    return halcyx::toIntChecked(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
}

} // namespace

const Radiation::ClassType Radiation::ClassTypeRadiation;

Entity* Radiation::ClassType::create(bool inWorld) const
{
    return createEntity<Radiation>(inWorld);
}

WideString Radiation::ClassType::name() const
{
    return WideString("Radiation");
}

int32_t Radiation::ClassType::kind() const
{
    return 1;
}

Radiation::Radiation()
{
    className_ = WideString("Radiation");
}

void Radiation::radiusLine(halcyx::Render& render, halcyx::Point& from, halcyx::Point& to) const
{
    halcyx::MapManager* map = render.map();
    if (map == nullptr)
        return;
    // Added to both ends after projection, so the line moves with the view and keeps its length.
    const halcyx::Point offset = render.viewOffset();
    from = map->projection().project(position);
    to = map->projection().project(position + halcyx::Vector3(radius, 0.0f, 0.0f));
    from = halcyx::Point{from.x + offset.x, from.y + offset.y};
    to = halcyx::Point{to.x + offset.x, to.y + offset.y};
}

void Radiation::fillRenderInfo(halcyx::Render& render, halcyx::EntityRenderInfo& info)
{
    Entity::fillRenderInfo(render, info);
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr || !world->hasWorldEditor() || render.context() == nullptr)
        return;
    halcyx::Point from;
    halcyx::Point to;
    radiusLine(render, from, to);
    render.context()->line(from, to, halcyx::Color32::rgb(0, 255, 0));
}

void Radiation::init()
{
    Entity::init();
    radiationLevel = 1.0f;
    radius = 10.0f;
    flags |= halcyx::MapSearch::FlagEthereal;
    flags |= halcyx::MapObjectCore::FlagInvisible;
}

void Radiation::scheduleFirstPulse()
{
    EntityWorld* world = EntityWorld::current();
    // One past the clock: at 5000 the deadline is 5001, and without a world it is 1.
    nextGameThink_ = (world != nullptr ? world->gameClockMs() : 0) + 1;
}

void Radiation::postLoad()
{
    Entity::postLoad();
    // A saved game's field pulses when it was due to.
    if (World::savedGameMode == 0)
        scheduleFirstPulse();
}

void Radiation::onSpawn()
{
    scheduleFirstPulse();
}

void Radiation::gameThink()
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return;
    const halcyx::Integer3 a(radiationMapUnit(position.x - radius), radiationMapUnit(position.y - radius),
                             radiationMapUnit(position.z - radius));
    // One unit more than the rounded edge, so rounding down cannot cut it off: x 10 with radius
    // 2.6 ends at 50.4 units, which rounds to 50 and becomes 51.
    const halcyx::Integer3 b(radiationMapUnit(position.x + radius) + 1, radiationMapUnit(position.y + radius) + 1,
                             radiationMapUnit(position.z + radius) + 1);
    // Sorted on each axis because a negative radius would swap the corners.
    const halcyx::Integer3 low(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    const halcyx::Integer3 high(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    halcyx::SphereSearch search(low, high, nullptr);
    search.centre = position;
    search.radius = radius;
    world->entityMap().runSearch(search);
    // Handles are collected before anyone is dosed: if a dose makes another found entity go away,
    // its handle fails the check below, where a kept pointer would dangle.
    std::vector<EntityHandle> found;
    for (halcyx::MapObjectCore* object : search.results)
        found.push_back(entityOfMapObject(*object).handle());
    for (EntityHandle each : found) {
        if (!each.isValid())
            continue;
        Entity& entity = *each.get();
        // The full level at any distance inside the sphere; overlapping areas each add their own.
        if (entity.isAlive() && entity.isActor())
            entity.addRadiation(radiationLevel);
    }
    // Counted from the clock now, not from the old deadline: a pulse due at 5001 but run at 5040
    // puts the next at 15040.
    nextGameThink_ = world->gameClockMs() + PulsePeriodMs;
}

void Radiation::describeProperties(EntityStream& s)
{
    s.section("Radiation");
    s.group("Radiation");
    s.floatProperty("Radius", radius, 1.0f, 2, radiationBothSheets);
    s.floatProperty("RadiationLevel", radiationLevel, 10.0f, 2, radiationEntityEditorOnly);
    Entity::describeProperties(s);
    // Set again after Entity's properties, so the area stays non-blocking whatever they left in
    // the flags.
    flags |= halcyx::MapSearch::FlagEthereal;
}

void Radiation::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    Entity::stream(context);
    // Reading and writing share this order, so moving a field would misread records already
    // written.
    io.field(radius);
    io.field(radiationLevel);
    flags |= halcyx::MapSearch::FlagEthereal;
}

const Entity::ClassType& Radiation::getClassType()
{
    return ClassTypeRadiation;
}

} // namespace kyv
