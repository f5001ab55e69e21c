// The game clock: splitting, tripling, the calendar and the light phases.
#include <gtest/gtest.h>

#include "game/campaign/GameTime.h"

namespace kyv {
namespace {

TEST(GameTimeTest, SplitsMillisecondsAndTriplesOnRequest)
{
    GameTime time;
    // The sum is 191229 seconds, or 191229011 ms. Each unit has a different value, so a mix-up
    // between two fields would show.
    time.setFromMilliseconds(((2 * 24 + 5) * 3600 + 7 * 60 + 9) * 1000LL + 11, false);
    EXPECT_EQ(time.days, 2);
    EXPECT_EQ(time.hours, 5);
    EXPECT_EQ(time.minutes, 7);
    EXPECT_EQ(time.seconds, 9);
    EXPECT_EQ(time.milliseconds, 11);

    // The conversion divides by three and the tripling flag multiplies by three, so the two
    // cancel: 9 clock hours become 10800000 ms of game time, and those read as 9 hours again.
    time.setFromMilliseconds(GameTime::hoursToGameMs(9), true);
    EXPECT_EQ(time.days, 0);
    EXPECT_EQ(time.hours, 9) << "three hours of game time are nine on the clock";
    EXPECT_EQ(GameTime::hoursToGameMs(3), 3600000);
    EXPECT_EQ(gameMsFromCalendarHours(1), 1200000);

    // A negative time is held at zero rather than split into negative fields.
    time.setFromMilliseconds(-5, true);
    EXPECT_EQ(time.days, 0);
    EXPECT_EQ(time.milliseconds, 0);
}

// Zero elapsed time already stands at 6:29 on day 1 of month 1, so each expected date is that
// start plus the elapsed time, with months and days counted from one.
TEST(GameTimeTest, CalendarStartsAt0629OnTheFirstDayOf2209)
{
    struct Case {
        int64_t ms;
        bool tripled;
        int32_t year, month, day, hour, minute;
    };
    // The LL suffix keeps the products in 64 bits, since 59 days are already 5097600000 ms. For
    // the months, 59 is 31 + 28, and 334 is 365 less the 31 days of December.
    const Case cases[] = {
        {0, false, 2209, 1, 1, 6, 29},
        {63060000, false, 2209, 1, 2, 0, 0},           // 17 h 31 min later: the next midnight
        {365LL * 86400000, false, 2210, 1, 1, 6, 29},  // years have no leap days
        {59LL * 86400000, false, 2209, 3, 1, 6, 29},   // February has 28 days
        {334LL * 86400000, false, 2209, 12, 1, 6, 29}, // the last month
        {1200000, true, 2209, 1, 1, 7, 29},            // 20 minutes of game time are an hour
    };
    for (const Case& c : cases) {
        GameTime time;
        time.setFromMilliseconds(c.ms, c.tripled);
        // Works in place on the fields just split, so it must come after the split: days turns
        // from a count of elapsed days, 0 at the start, into the day of the month, 1.
        time.toCalendar();
        EXPECT_EQ(time.year, c.year) << c.ms;
        EXPECT_EQ(time.month, c.month) << c.ms;
        EXPECT_EQ(time.days, c.day) << c.ms;
        EXPECT_EQ(time.hours, c.hour) << c.ms;
        EXPECT_EQ(time.minutes, c.minute) << c.ms;
    }
}

TEST(GameTimeTest, DaylightRunsFromDawnToAnHourAfterDusk)
{
    // Month 0 stands for a time without a date. The two minute counts are signed distances, not
    // clamped to the daylight.
    struct Case {
        int32_t month, hour, minute;
        bool night, dawn, dusk;
        int32_t sinceDawn, untilDusk;
    };
    // The rows sit on both sides of each boundary. Dawn's own minute, 5:15, is still night; the
    // dawn phase covers 5:16 to 5:39, and the dusk phase 18:01 to 18:44. The count until dusk runs
    // to the end of the day, an hour past dusk: from 5:15 to 18:45 is 810 minutes, and at 23:00 it
    // is 255 minutes past, hence -255.
    const Case cases[] = {
        // Without a calendar date: dawn 5:15, dusk 17:45.
        {0, 5, 15, true, false, false, 0, 810},
        {0, 5, 16, false, true, false, 1, 809},
        {0, 5, 39, false, true, false, 24, 786},
        {0, 5, 40, false, false, false, 25, 785},
        {0, 18, 0, false, false, false, 765, 45},
        {0, 18, 1, false, false, true, 766, 44},
        {0, 18, 44, false, false, true, 809, 1},
        {0, 18, 45, true, false, false, 810, 0},
        {0, 23, 0, true, false, false, 1065, -255},
        // Month 12: dawn 6:30, dusk 16:30, so the day ends at 17:30.
        {12, 6, 30, true, false, false, 0, 660},
        {12, 6, 31, false, true, false, 1, 659},
        {12, 17, 29, false, false, true, 659, 1},
        {12, 17, 30, true, false, false, 660, 0},
        // Month 6: the longest day, dawn 3:30.
        {6, 3, 31, false, true, false, 1, 1019},
    };
    for (const Case& c : cases) {
        GameTime time;
        time.setFromMilliseconds((c.hour * 60 + c.minute) * 60000LL, false);
        // The date is put in by hand because toCalendar would add the 6:29 start and move the hour
        // under test.
        if (c.month != 0) {
            time.year = 2209;
            time.month = c.month;
        }
        EXPECT_EQ(time.isNight(), c.night) << c.month << " " << c.hour << ":" << c.minute;
        EXPECT_EQ(time.isDawn(), c.dawn) << c.month << " " << c.hour << ":" << c.minute;
        EXPECT_EQ(time.isDusk(), c.dusk) << c.month << " " << c.hour << ":" << c.minute;
        EXPECT_EQ(time.minutesSinceDawn(), c.sinceDawn) << c.month << " " << c.hour << ":" << c.minute;
        EXPECT_EQ(time.minutesUntilDusk(), c.untilDusk) << c.month << " " << c.hour << ":" << c.minute;
    }
}

} // namespace
} // namespace kyv
