/*
 * Splits a millisecond count into clock fields by repeated division, and measures the minute of
 * the day against dawn and dusk.
 */
#include "campaign/GameTime.h"

#include <cstdint>

namespace kyv {

void GameTime::setFromMilliseconds(int64_t ms, bool tripled)
{
    int64_t count = ms < 0 ? 0 : ms;
    // Tripling stays within range: game time of a few hundred million years.
    if (tripled && count <= INT64_MAX / 3)
        count *= 3;
    milliseconds = static_cast<int32_t>(count % 1000);
    count /= 1000;
    seconds = static_cast<int32_t>(count % 60);
    count /= 60;
    minutes = static_cast<int32_t>(count % 60);
    count /= 60;
    hours = static_cast<int32_t>(count % 24);
    days = count / 24;
}

bool GameTime::isNight() const
{
    const int32_t minute = minuteOfDay();
    // Both bounds are strict, so 5:15 (minute 315) and 17:45 (minute 1065) themselves count as
    // night.
    return !(minute > dawnMinutes && minute < duskMinutes);
}

int32_t GameTime::minutesSinceDawn() const
{
    return minuteOfDay() - dawnMinutes;
}

int32_t GameTime::minutesUntilDusk() const
{
    return duskMinutes - minuteOfDay();
}

int64_t GameTime::hoursToGameMs(int32_t hours)
{
    // Widened before multiplying; one clock hour gives 1,200,000 ms.
    return static_cast<int64_t>(hours) * 3600000 / 3;
}

} // namespace kyv
