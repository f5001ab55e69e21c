#pragma once
// A moment of the game clock split into days, hours, minutes, seconds and
// milliseconds, with the day's light phases (dawn 5:15, dusk 17:45). Clock
// arithmetic only: the calendar and the campaign build on it elsewhere.
#include <cstdint>

namespace kyv {

class GameTime {
public:
    // Minutes after midnight at which the day starts and ends.
    static constexpr int32_t dawnMinutes = 5 * 60 + 15;
    static constexpr int32_t duskMinutes = 17 * 60 + 45;

    // Splits milliseconds into the fields; with tripled the count is first multiplied by 3
    // (the game clock runs three times faster than game time). Negative counts give zero.
    void setFromMilliseconds(int64_t ms, bool tripled);
    // True unless the time lies after dawn and before dusk.
    bool isNight() const;
    // Minutes since dawn (negative before dawn).
    int32_t minutesSinceDawn() const;
    // Minutes until dusk (negative after dusk).
    int32_t minutesUntilDusk() const;
    // Milliseconds of game time that the hours of the game clock stand for (hours x 3,600,000 / 3).
    static int64_t hoursToGameMs(int32_t hours);

    int64_t days = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t milliseconds = 0;

private:
    // Minutes since midnight.
    int32_t minuteOfDay() const { return hours * 60 + minutes; }
};

} // namespace kyv
