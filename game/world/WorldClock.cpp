/*
 * Turns a game time into phase flags and two target colours, then eases the map's lighting toward
 * them. The update step computes the targets first, then drifts sun and ambient separately from
 * what map.lighting holds, so the object itself keeps only the flags. Those are rebuilt on each
 * computation, and the colours are chosen from them.
 */
#include "game/world/WorldClock.h"

#include "game/campaign/GameTime.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::Vector3;

namespace {

// Phase colours, each byte over 255.
constexpr Vector3 kDawnColour{124.0f / 255.0f, 124.0f / 255.0f, 115.0f / 255.0f};
constexpr Vector3 kDuskColour{134.0f / 255.0f, 115.0f / 255.0f, 70.0f / 255.0f};
constexpr Vector3 kNightColour{55.0f / 255.0f, 60.0f / 255.0f, 96.0f / 255.0f};
constexpr Vector3 kDayColour{250.0f / 255.0f, 250.0f / 255.0f, 250.0f / 255.0f};

constexpr int32_t kMoonCycleDays = 29;

Vector3 fromArray(const float colour[3])
{
    return Vector3(colour[0], colour[1], colour[2]);
}

} // namespace

void WorldClock::computeTargets(int64_t gameTimeMs, bool darkness, Vector3& sun, Vector3& ambient)
{
    flags = 0;
    if (darkness) {
        // No moon bits are set here, so moonPhase answers 0 in darkness.
        flags = Night;
        sun = Vector3();
        ambient = Vector3();
        return;
    }

    GameTime time;
    time.setFromMilliseconds(gameTimeMs, true);
    const int64_t day = time.days % 65536;
    time.toCalendar();
    const int32_t hour = time.hours;

    // The cast comes first so that the product is formed in 64 bits. Remainders 0 and 4 set no
    // variation.
    const int64_t key = static_cast<int64_t>(time.month) * time.year * time.days % 7;
    if (key == 1 && hour > 20)
        flags |= VariationC;
    else if (key == 2 && hour < 7)
        flags |= VariationC;
    else if (key == 3)
        flags |= VariationB;
    else if ((key == 5 || key == 6) && (hour % 2 == 0 || hour % 3 == 0 || hour % 5 == 0))
        flags |= VariationA;

    if (time.isNight())
        flags |= Night;
    if (time.isDawn())
        flags |= Dawn;
    else if (time.isDusk())
        flags |= Dusk;

    // From noon on the next day's number counts, so a night keeps one moon across midnight: the
    // evening of day 5 and the morning of day 6 both use 6.
    const int64_t moonDay = (hour < 12 ? day : day + 1) % kMoonCycleDays;
    const int64_t fromFull = moonDay >= 14 ? moonDay - 14 : 14 - moonDay;
    const int32_t moon = halcyx::toIntChecked(static_cast<float>(fromFull) * 0.2857143f + 0.5f);
    flags |= static_cast<uint16_t>(moon << 1);

    const bool night = (flags & Night) != 0;
    // Dawn and dusk override the night colour, but a Night flag set with them still picks the
    // ambient factor below.
    if (flags & Dawn) {
        sun = kDawnColour;
    } else if (flags & Dusk) {
        sun = kDuskColour;
    } else {
        const float level = (flags & VariationA) ? 0.7f : 1.0f;
        if (night)
            sun = kNightColour * (static_cast<float>(moon) * 0.09090909f + 1.0f) * level;
        else
            sun = kDayColour * level;
    }

    float factor = 0.45f;
    // Moon 0 gives 0.9 and moon 4 gives 0.5.
    if (night)
        factor = static_cast<float>(4 - moon) * 0.1f + 0.5f;
    else if (flags & (VariationA | VariationB | VariationC))
        factor = 0.65f;
    ambient = sun * factor;
}

Vector3 WorldClock::driftToward(const Vector3& current, const Vector3& target)
{
    float step = 1.5f * (current.x + current.y + current.z);
    if (step < 0.8f)
        step = 0.8f;
    step *= 0.01f;
    const Vector3 way = target - current;
    const float distance = way.length();
    // The step is at least 0.008, so equal colours return here and the division below never meets
    // a zero distance.
    if (distance < step)
        return target;
    return current + way * (step / distance);
}

void WorldClock::update(int64_t gameTimeMs, bool darkness, halcyx::MapManager& map)
{
    Vector3 sun;
    Vector3 ambient;
    computeTargets(gameTimeMs, darkness, sun, ambient);
    const Vector3 newSun = driftToward(fromArray(map.lighting.sunColour), sun);
    const Vector3 newAmbient = driftToward(fromArray(map.lighting.ambientColour), ambient);
    const float sunColour[3] = {newSun.x, newSun.y, newSun.z};
    const float ambientColour[3] = {newAmbient.x, newAmbient.y, newAmbient.z};
    map.setSunColour(sunColour);
    map.setAmbientLight(ambientColour);
}

} // namespace kyv
