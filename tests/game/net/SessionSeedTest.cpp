// Seeds come from the calendar clock, which tests replace.
#include <gtest/gtest.h>

#include "game/net/SessionSeed.h"
#include "halcyx/math/Random.h"

using namespace kyv;

namespace {

// The argument is ignored, so the time stands still and a test can work out the seed beforehand.
int64_t fixedSeconds(int64_t /*playedSeconds*/)
{
    return 1700000000;
}

int64_t otherSeconds(int64_t /*playedSeconds*/)
{
    return 1700000001;
}

// A clock that moves on with the played time, as a tool's calendar does.
int64_t movingSeconds(int64_t playedSeconds)
{
    return 1700000000 + playedSeconds;
}

TEST(SessionSeed, IsTheSecondDrawOfTheGeneratorSeededWithTheCalendarSeconds)
{
    SessionSeed::setClock(&fixedSeconds);
    halcyx::Random generator;
    generator.seed = static_cast<uint32_t>(fixedSeconds(0));
    // The first draw is thrown away, because the seed is the second one.
    generator.next();
    const int32_t expected = static_cast<int32_t>(generator.next());
    EXPECT_EQ(SessionSeed::calendarSeconds(), 1700000000);
    EXPECT_EQ(SessionSeed::draw(), expected);
    EXPECT_EQ(SessionSeed::draw(), expected); // the same second gives the same seed
    // One second later is enough to change the seed.
    SessionSeed::setClock(&otherSeconds);
    EXPECT_NE(SessionSeed::draw(), expected);
    // The clock is shared by the tests, so each puts nullptr back at its end. With no fixed time
    // to compute from, only the range 0 to 32767 can be checked here.
    SessionSeed::setClock(nullptr);
    const int32_t seed = SessionSeed::draw();
    EXPECT_GE(seed, 0);
    EXPECT_LE(seed, 32767);
}

TEST(SessionSeed, TellsTheClockThePlayedSeconds)
{
    SessionSeed::setClock(&movingSeconds);
    EXPECT_EQ(SessionSeed::calendarSeconds(), 1700000000);
    EXPECT_EQ(SessionSeed::calendarSeconds(7), 1700000007);
    EXPECT_EQ(SessionSeed::draw(7), SessionSeed::draw(7));
    EXPECT_NE(SessionSeed::draw(7), SessionSeed::draw(8));
    SessionSeed::setClock(nullptr);
}

TEST(SessionSeed, PlayedSecondsAreWholeSecondsOfTheTicksTimesTheTickLength)
{
    struct Case {
        int32_t tick;
        float tickLength;
        int64_t seconds;
    };
    // Fractions are dropped: 14 x 0.07 = 0.98 gives 0 and 15 x 0.07 = 1.05 gives 1. A negative
    // tick or a length of zero or less gives 0, and a huge length counts as 86400.
    const Case cases[] = {
        {0, 0.07f, 0},   {14, 0.07f, 0},    {15, 0.07f, 1},
        {100, 0.07f, 7}, {1000, 0.07f, 70}, {-5, 0.07f, 0},
        {50, 0.0f, 0},   {50, -1.0f, 0},    {2147483647, 1e30f, 2147483647LL * 86400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionSeed::playedSeconds(c.tick, c.tickLength), c.seconds) << c.tick << " x " << c.tickLength;
}

} // namespace
