/*
 * Turns a millisecond count into a clock and a calendar date, and derives dawn, dusk and day or
 * night from them. setFromMilliseconds splits the count into fields, then toCalendar shifts them
 * to the start date and fills month and year. toCalendar must run once per count, because a second
 * run would add the start time again.
 */
#include "game/campaign/GameTime.h"

#include <cstdint>

#include "common/Language.h"

namespace kyv {

namespace {

constexpr int64_t kDaysPerYear = 365;
constexpr int32_t kFirstYear = 2209;
constexpr int32_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Minutes of daylight: 12.5 hours without a date, else 16 hours less an hour per month from June.
// Dawn and dusk fall on whole or half hours, so whole minutes hold them exactly.
int32_t daylightMinutes(int32_t year, int32_t month)
{
    if (year <= 0)
        return 750;
    const int32_t fromJune = month > 6 ? month - 6 : 6 - month;
    return (16 - fromJune) * 60;
}

} // namespace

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

halcyx::WideString GameTime::formatDate() const
{
    halcyx::WideString key;
    key.format("month_abbrev_%d", month);
    halcyx::WideString text = language.rules().value(key);
    halcyx::WideString rest;
    rest.format(" %d %d.  %02d:%02d", static_cast<int32_t>(days), year, hours, minutes);
    text += rest;
    return text;
}

void GameTime::toCalendar()
{
    int32_t carry = seconds / 60;
    seconds %= 60;
    // A count of zero becomes 06:29 on day 1 of month 1, 2209.
    minutes += carry + 29;
    carry = minutes / 60;
    minutes %= 60;
    hours += carry + 6;
    days += hours / 24;
    hours %= 24;

    // The year is kept in 16 bits.
    year = static_cast<int32_t>(static_cast<uint16_t>(days / kDaysPerYear));
    days %= kDaysPerYear;
    int32_t i = 0;
    // Day index 59 less 31 leaves 28, less 28 leaves 0: day 1 of month 3. There are no leap days.
    while (i < 11 && days >= kMonthLengths[i]) {
        days -= kMonthLengths[i];
        ++i;
    }
    days += 1;
    month = i + 1;
    year += kFirstYear;
}

int32_t GameTime::dawnMinute() const
{
    // In month 6 there are 960 minutes of light: (1440 - 960) / 2 - 30 = 210, so dawn is 03:30 and
    // dusk 19:30.
    return (24 * 60 - daylightMinutes(year, month)) / 2 - 30;
}

int32_t GameTime::duskMinute() const
{
    return dawnMinute() + daylightMinutes(year, month);
}

int32_t GameTime::minutesSinceDawn() const
{
    return hours * 60 + minutes - dawnMinute();
}

int32_t GameTime::minutesUntilDusk() const
{
    return duskMinute() - hours * 60 + 60 - minutes;
}

bool GameTime::isDaylight() const
{
    return minutesSinceDawn() >= 1 && minutesUntilDusk() >= 1;
}

bool GameTime::isNight() const
{
    return !isDaylight();
}

bool GameTime::isDawn() const
{
    const int32_t since = minutesSinceDawn();
    return since >= 1 && since <= 24;
}

bool GameTime::isDusk() const
{
    const int32_t until = minutesUntilDusk();
    return until >= 1 && until <= 44;
}

int64_t GameTime::hoursToGameMs(int32_t hours)
{
    return gameMsFromCalendarHours(hours);
}

int64_t gameMsFromCalendarHours(int32_t hours)
{
    // One calendar hour is 1200000 ms of game time, which setFromMilliseconds with tripled set
    // turns back into one hour.
    return static_cast<int64_t>(hours) * 3600000 / 3;
}

} // namespace kyv
