// The game clock's arithmetic: splitting, tripling, the light phases.
#include <gtest/gtest.h>

#include "campaign/GameTime.h"

namespace kyv {
namespace {

TEST(GameTimeTest, SplitsMillisecondsAndTriplesOnRequest)
{
    GameTime time;
    time.setFromMilliseconds(((2 * 24 + 5) * 3600 + 7 * 60 + 9) * 1000LL + 11, false);
    EXPECT_EQ(time.days, 2);
    EXPECT_EQ(time.hours, 5);
    EXPECT_EQ(time.minutes, 7);
    EXPECT_EQ(time.seconds, 9);
    EXPECT_EQ(time.milliseconds, 11);

    time.setFromMilliseconds(GameTime::hoursToGameMs(9), true);
    EXPECT_EQ(time.days, 0);
    EXPECT_EQ(time.hours, 9) << "three hours of game time are nine on the clock";
    EXPECT_EQ(GameTime::hoursToGameMs(3), 3600000);

    time.setFromMilliseconds(-5, true);
    EXPECT_EQ(time.days, 0);
    EXPECT_EQ(time.milliseconds, 0);
}

TEST(GameTimeTest, DawnAndDuskBoundTheDay)
{
    struct Case {
        int32_t hour, minute;
        bool night;
        int32_t sinceDawn, untilDusk;
    };
    const Case cases[] = {
        {5, 15, true, 0, 750},   {5, 16, false, 1, 749}, {12, 0, false, 405, 345},
        {17, 44, false, 749, 1}, {17, 45, true, 750, 0}, {23, 0, true, 1065, -315},
    };
    for (const Case& c : cases) {
        GameTime time;
        time.setFromMilliseconds((c.hour * 60 + c.minute) * 60000LL, false);
        EXPECT_EQ(time.isNight(), c.night) << c.hour << ":" << c.minute;
        EXPECT_EQ(time.minutesSinceDawn(), c.sinceDawn);
        EXPECT_EQ(time.minutesUntilDusk(), c.untilDusk);
    }
}

} // namespace
} // namespace kyv
