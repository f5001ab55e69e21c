// The world's clock: start hour, darkness, phases and moon, colour drift.
#include <gtest/gtest.h>

#include "game/campaign/GameTime.h"
#include "game/world/World.h"
#include "game/world/WorldClock.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;

// The game time (ms) at which the calendar shows the hour and minute of a day of January 2209
// (clock day counted from 0; the calendar runs 6 h 29 min ahead of the tripled clock).
int64_t gameMsAtCalendar(int64_t clockDay, int32_t hour, int32_t minute)
{
    const int64_t tripled = clockDay * 86400000 + ((hour * 60 + minute) - (6 * 60 + 29)) * 60000LL;
    return tripled / 3;
}

class WorldClockTest : public test::WorldFixture {};

TEST_F(WorldClockTest, AForcedStartHourMovesTheClockForwardOnly)
{
    struct Case {
        int32_t startHour, calendarHour;
        uint8_t savedGame;
        int32_t hoursAdvanced;
    };
    const Case cases[] = {
        {9, 10, 0, 23},                                // already past: into the next day
        {9, 9, 0, 0},   {9, 7, 0, 2}, {30, 10, 0, 13}, // clamped to 23
        {9, 10, 1, 0},                                 // a saved game keeps its time
    };
    for (const Case& c : cases) {
        world().reset();
        world().forceStartHour = 1;
        world().startHour = c.startHour;
        world().savedGameMode = c.savedGame;
        const int64_t start = gameMsAtCalendar(0, c.calendarHour, 0);
        world().gameTimeMs = start;
        world().startClock();
        EXPECT_EQ(world().gameTimeMs - start, c.hoursAdvanced * 1200000LL) << c.startHour << " at " << c.calendarHour;
        GameTime time;
        time.setFromMilliseconds(world().gameTimeMs, true);
        time.toCalendar();
        if (!c.savedGame) {
            EXPECT_EQ(time.hours, c.startHour > 23 ? 23 : c.startHour);
        }
    }
}

TEST_F(WorldClockTest, ANegativeStartHourMakesTheWorldDark)
{
    world().gameTimeMs = gameMsAtCalendar(0, 12, 0);
    world().forceStartHour = 1;
    world().startHour = -1;
    world().startClock();
    EXPECT_EQ(world().darkness, 1);
    EXPECT_EQ(world().clock.flags, WorldClock::Night);
    const halcyx::LightingSettings& light = world().map().lighting;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(light.sunColour[i], 0.0f);
        EXPECT_EQ(light.ambientColour[i], 0.0f);
    }
}

TEST_F(WorldClockTest, StartSetsEarlyDaysAndTheMatchEndAndKeepsStoredColoursOfASave)
{
    world().options.gameTimeLimit = 90.0f;
    world().gameTimeMs = 5000;
    world().startClock();
    EXPECT_EQ(world().earlyDays, 1);
    EXPECT_EQ(world().matchEndMs, 0) << "no match end in single player";

    world().reset();
    world().multiplayer = 1;
    world().options.gameTimeLimit = 90.0f;
    world().gameTimeMs = 5000;
    world().startClock();
    EXPECT_EQ(world().matchEndMs, 95000);
    EXPECT_EQ(world().earlyDays, 0);

    world().reset();
    const float stored[3] = {0.3f, 0.2f, 0.1f};
    world().map().setSunColour(stored);
    world().keepStoredLight = 1;
    world().savedGameMode = 1;
    world().startClock();
    EXPECT_EQ(world().map().lighting.sunColour[0], 0.3f);
    EXPECT_EQ(world().keepStoredLight, 0);

    world().keepStoredLight = 1;
    world().savedGameMode = 0;
    world().startClock();
    EXPECT_NE(world().map().lighting.sunColour[0], 0.3f) << "a mission, not a saved game, takes the clock's colours";
}

TEST_F(WorldClockTest, PhasesGiveTheirColoursAndTheMoonBrightensTheNight)
{
    WorldClock clock;
    Vector3 sun;
    Vector3 ambient;

    // January 2: dawn at 6:00, so 6:10 is dawn.
    clock.computeTargets(gameMsAtCalendar(1, 6, 10), false, sun, ambient);
    EXPECT_EQ(clock.flags & (WorldClock::Dawn | WorldClock::Night), WorldClock::Dawn);
    EXPECT_FLOAT_EQ(sun.x, 124.0f / 255.0f);
    EXPECT_FLOAT_EQ(sun.z, 115.0f / 255.0f);
    EXPECT_FLOAT_EQ(ambient.x, sun.x * 0.45f);

    // 23:00 of the 14th of January: the next day's count is 14 in the 29-day cycle, a new moon.
    clock.computeTargets(gameMsAtCalendar(13, 23, 0), false, sun, ambient);
    EXPECT_TRUE(clock.flags & WorldClock::Night);
    EXPECT_EQ(clock.moonPhase(), 0);
    EXPECT_FLOAT_EQ(sun.z, 96.0f / 255.0f);
    EXPECT_FLOAT_EQ(ambient.z, sun.z * 0.9f);

    // 23:00 of the 29th: the cycle starts again, a full moon.
    clock.computeTargets(gameMsAtCalendar(28, 23, 0), false, sun, ambient);
    EXPECT_TRUE(clock.flags & WorldClock::Night);
    EXPECT_EQ(clock.moonPhase(), 4);
    EXPECT_FLOAT_EQ(sun.z, 96.0f / 255.0f * (4 * 0.09090909f + 1.0f));
    EXPECT_FLOAT_EQ(ambient.z, sun.z * 0.5f);
}

TEST_F(WorldClockTest, ColoursDriftByAStepThatGrowsWithBrightness)
{
    const Vector3 grey(0.2f, 0.2f, 0.2f);
    const Vector3 white(1.0f, 1.0f, 1.0f);
    const Vector3 moved = WorldClock::driftToward(grey, white);
    EXPECT_NEAR((moved - grey).length(), 0.009f, 1e-6f);
    EXPECT_NEAR(moved.x, moved.z, 1e-7f) << "along the straight line";

    const Vector3 dark(0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(WorldClock::driftToward(dark, white).length(), 0.008f, 1e-6f) << "at least 0.008";
    const Vector3 near(0.995f, 1.0f, 1.0f);
    EXPECT_EQ(WorldClock::driftToward(near, white), white) << "closer than a step: onto the target";

    // The clock pass moves the map's colours and marks the lighting only when they change.
    world().gameTimeMs = gameMsAtCalendar(0, 12, 0);
    world().map().clearLightingChanged();
    const float before = world().map().lighting.sunColour[0];
    world().clock.update(world().gameTimeMs, false, world().map());
    EXPECT_NE(world().map().lighting.sunColour[0], before);
    EXPECT_TRUE(world().map().lightingChanged());
}

} // namespace
} // namespace kyv
