#pragma once
// A moment of the game clock split into days, hours, minutes, seconds and
// milliseconds, and, once turned into calendar time, the year and month of
// the campaign calendar (365-day years from year 2209, starting at 06:29).
// Daylight lasts 12.5 hours without a date, else by month.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

class GameTime {
public:
    // Splits milliseconds into the fields; with tripled the count is first multiplied by 3
    // (the calendar runs three times faster than game time). Negative counts give zero.
    // Year and month stay as they were.
    void setFromMilliseconds(int64_t ms, bool tripled);
    // Adds 6 h 29 min and turns the day count into year, month and day of the month.
    void toCalendar();
    // The date and time as "<month> <day> <year>.  hh:mm", the month the game text of
    // "month_abbrev_<month>" (after toCalendar).
    halcyx::WideString formatDate() const;
    // Minutes from midnight to dawn and to dusk (5:15 and 17:45 without a calendar date).
    int32_t dawnMinute() const;
    int32_t duskMinute() const;
    // Minutes since dawn (negative before dawn).
    int32_t minutesSinceDawn() const;
    // Minutes until one hour after dusk (0 then, negative later).
    int32_t minutesUntilDusk() const;
    // True from one minute after dawn while minutesUntilDusk is at least 1.
    bool isDaylight() const;
    // True unless it is daylight.
    bool isNight() const;
    // True 1 to 24 minutes after dawn.
    bool isDawn() const;
    // True while minutesUntilDusk is 1 to 44.
    bool isDusk() const;
    // The same as gameMsFromCalendarHours.
    static int64_t hoursToGameMs(int32_t hours);

    int64_t days = 0; // whole days; after toCalendar the day of the month (1 to 31)
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t milliseconds = 0;
    int32_t year = 0;  // 0 until toCalendar
    int32_t month = 0; // 0 until toCalendar, then 1 to 12
};

// Milliseconds of game time in which the calendar advances by the hours (hours x 3,600,000 / 3).
int64_t gameMsFromCalendarHours(int32_t hours);

} // namespace kyv
