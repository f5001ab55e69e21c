// The world's clock start and its light entities: the lights the map view
// gathers for a frame and the light colour at a point.
#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::Vector3;

namespace {

// Night, dawn or dusk: when the "Night Only" lights shine.
constexpr uint16_t kNightOnlyPhases = WorldClock::Night | WorldClock::Dawn | WorldClock::Dusk;

// The calendar hour of a game time.
int32_t calendarHour(int64_t gameTimeMs)
{
    GameTime time;
    time.setFromMilliseconds(gameTimeMs, true);
    time.toCalendar();
    return time.hours;
}

// The box is half open: its lower faces count as inside, its upper faces as outside. A light at x
// 10 with radius 5 holds x from 5 up to just under 15, and a radius of zero holds no point.
bool boxHolds(const Vector3& minimum, const Vector3& maximum, const Vector3& p)
{
    return minimum.x <= p.x && p.x < maximum.x && minimum.y <= p.y && p.y < maximum.y && minimum.z <= p.z &&
        p.z < maximum.z;
}

} // namespace

// Nothing checks for duplicates: a handle added twice is gathered twice and lights a point twice.
void World::addLight(EntityHandle light)
{
    lights.push_back(light);
}

void World::removeLight(EntityHandle light)
{
    // Every copy of the handle goes, and a handle that is not in the list changes nothing.
    lights.erase(std::remove(lights.begin(), lights.end(), light), lights.end());
}

// Answers the light when it shines under the clock's present phase, else null. It does not test
// that the entry is a light, so both callers do that first and drop stale entries.
Entity* World::takingPartLight(EntityHandle entry)
{
    Entity* light = entry.get();
    return light->isLightShining((clock.flags & kNightOnlyPhases) != 0) ? light : nullptr;
}

// Sorts the shining lights whose reach touches the view into two lists, emptied first. The lists
// hold plain pointers, not handles, so they suit the frame they were gathered for.
void World::gatherLights(const halcyx::Rect& view, std::vector<halcyx::MapEntity*>& pointLights,
                         std::vector<halcyx::MapEntity*>& overlayLights, int32_t)
{
    pointLights.clear();
    overlayLights.clear();
    size_t i = 0;
    while (i < lights.size()) {
        // A stale entry reads the null entity, which is no light: the entry goes.
        if (!lights[i].get()->isLight()) {
            // The index stays put, because the next entry has moved into this slot; stepping on
            // here would skip it.
            lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Entity* light = takingPartLight(lights[i]);
        // Stepping on before the tests lets each later continue reach the next entry.
        ++i;
        if (!light)
            continue;
        const Vector3 reach(light->getLightRadius(), light->getLightRadius(), light->getLightRadius());
        const Vector3 lo = light->position - reach;
        const Vector3 hi = light->position + reach;
        halcyx::Rect screen{0, 0, 0, 0};
        // The three low bits of the corner number pick the low or high end of each axis: corner 5,
        // binary 101, takes hi.x, lo.y and hi.z.
        for (int32_t corner = 0; corner < 8; ++corner) {
            const Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
            const halcyx::Point q = map_.projection().project(p);
            if (corner == 0) {
                // The first corner starts the rectangle, since growing it from zeros would pull in
                // the screen's origin. Right and bottom lie one past the point, so even a single
                // point has an area.
                screen = halcyx::Rect{q.x, q.y, q.x + 1, q.y + 1};
                continue;
            }
            screen.left = std::min(screen.left, q.x);
            screen.top = std::min(screen.top, q.y);
            screen.right = std::max(screen.right, q.x + 1);
            screen.bottom = std::max(screen.bottom, q.y + 1);
        }
        if (screen.intersected(view).isEmpty())
            continue;
        (light->isFogLight() ? overlayLights : pointLights).push_back(light);
    }
}

// Adds up the colours of the shining lights around the point without a limit; the caller clamps.
// Like gatherLights it drops stale entries on the way, so asking can shorten the list.
Vector3 World::lightAt(const Vector3& position)
{
    Vector3 sum;
    size_t i = 0;
    while (i < lights.size()) {
        Entity* entity = lights[i].get();
        if (!entity->isLight()) {
            lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Entity* light = takingPartLight(lights[i]);
        ++i;
        if (!light)
            continue;
        const Vector3 reach(light->getLightRadius(), light->getLightRadius(), light->getLightRadius());
        // A box test first, to spare most lights the tint. The box reaches past the radius at its
        // corners: with radius 5 an offset of (4, 4, 4) passes, and tint is handed its squared
        // distance, 48.
        if (!boxHolds(light->position - reach, light->position + reach, position))
            continue;
        const Vector3 way = position - entity->position;
        const halcyx::ColorVector colour = light->tint(position, way.dot(way));
        sum += Vector3(colour.r, colour.g, colour.b);
    }
    return sum;
}

float World::getEntityLightLevel(Entity& entity)
{
    // An entity that is destroyed or off the map reads as fully lit.
    if (entity.isDestroyed() || !entity.isPlacedOnMap())
        return 1.0f;
    const halcyx::LightingSettings& lighting = map_.lighting;
    const Vector3 sun(lighting.sunDirection[0], lighting.sunDirection[1], lighting.sunDirection[2]);
    const Vector3 sunColour(lighting.sunColour[0], lighting.sunColour[1], lighting.sunColour[2]);
    // Ambient counts in shadow only, at two parts to one of sun: ambient 0.2 and sun 0.8 give 0.4
    // in a channel.
    const Vector3 ambient(lighting.ambientColour[0], lighting.ambientColour[1], lighting.ambientColour[2]);
    // In shadow when a placed tile lies between the entity and the sun.
    Vector3 colour = map_.shadowRayBlocked(entity, entity.position, sun) ? (ambient * 2.0f + sunColour) / 3.0f
                                                                          : sunColour;
    colour += lightAt(entity.position);
    // Half the sum of the channels, so (0.5, 0.5, 0.5) gives 0.75 and a sum of 2 or more gives 1.
    return std::clamp((colour.x + colour.y + colour.z) * 0.5f, 0.0f, 1.0f);
}

// The order matters: the start hour moves the game time first, and the match end, the day test and
// the light colours then read the moved time.
void World::startClock()
{
    if (editorFlag)
        gameTimeMs = 0;
    if (multiplayer)
        lastSlowPassMs = gameTimeMs;
    if (forceStartHour) {
        if (startHour < 0)
            darkness = 1;
        if (!savedGameMode && !resumedGame) {
            const int32_t target = std::clamp(startHour, 0, 23);
            const int32_t now = calendarHour(gameTimeMs);
            // The clock only moves forward: from 22 to a start hour of 6 it skips 8 hours, and
            // when the hour already matches it skips none.
            const int32_t hours = target >= now ? target - now : target - now + 24;
            const int64_t shift = gameMsFromCalendarHours(hours);
            gameTimeMs += shift;
            // The start triggers ran before the squads came in: the timers they set count from the mission's
            // start, not from the hours the clock skipped to reach it.
            timers.shiftRunning(shift);
        }
    }
    // The limit is in seconds: 90 ends the match 90000 ms from now. Zero or less leaves matchEndMs
    // as it was.
    if (multiplayer && options.gameTimeLimit > 0.0f)
        matchEndMs = gameTimeMs + halcyx::toIntChecked(options.gameTimeLimit * 1000.0f);

    GameTime time;
    time.setFromMilliseconds(gameTimeMs, true);
    earlyDays = !multiplayer && time.days < 3 ? 1 : 0;

    const bool enteringFromCampaign = campaignData && campaignData->missionEntered;
    // Stored colours survive only in a single-player saved game that asked for it and was not
    // entered from the campaign.
    const bool keepColours = !multiplayer && keepStoredLight && savedGameMode && !enteringFromCampaign;
    if (!keepColours) {
        Vector3 sun;
        Vector3 ambient;
        clock.computeTargets(gameTimeMs, darkness != 0, sun, ambient);
        const float sunColour[3] = {sun.x, sun.y, sun.z};
        const float ambientColour[3] = {ambient.x, ambient.y, ambient.z};
        map_.setSunColour(sunColour);
        map_.setAmbientLight(ambientColour);
        clock.update(gameTimeMs, darkness != 0, map_);
    }
    // The request holds for one start; the next computes its colours again unless it is set anew.
    keepStoredLight = 0;
}

} // namespace kyv
