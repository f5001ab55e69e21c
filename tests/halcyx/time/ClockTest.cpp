#include <gtest/gtest.h>

#include "FakeTicks.h"
#include "halcyx/time/Clock.h"

using namespace halcyx;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { testticks::uninstall(); }
};

TEST_F(ClockTest, StartsAtZeroAndFollowsTheTicks)
{
    testticks::install(123456);
    EXPECT_EQ(currentTimeMs(), 0u);
    testticks::advance(250);
    EXPECT_EQ(currentTimeMs(), 250u);
    EXPECT_EQ(currentTimeMs(), 250u);
}

TEST_F(ClockTest, KeepsCountingAcrossTheWrapOfTheTickCount)
{
    testticks::install(0xFFFFFF00u);
    testticks::advance(0xF0);
    EXPECT_EQ(currentTimeMs(), 0xF0u);
    testticks::advance(0x20); // the 32-bit count wraps to 0x10
    EXPECT_EQ(testticks::g_ticks, 0x10u);
    EXPECT_EQ(currentTimeMs(), 0x110u);
    testticks::advance(0xFFFFFFF0u); // almost a whole second lap
    EXPECT_EQ(currentTimeMs(), 0x110ull + 0xFFFFFFF0ull);
    testticks::advance(0x20); // and the second wrap
    EXPECT_EQ(currentTimeMs(), 0x110ull + 0xFFFFFFF0ull + 0x20ull);
}

TEST_F(ClockTest, ExtendTickCountPlacesEarlierStampsOnTheClock)
{
    testticks::install(0xFFFFFF00u);
    testticks::advance(0x200); // wrapped: ticks now 0x100, clock 0x200
    const uint64_t now = currentTimeMs();
    ASSERT_EQ(now, 0x200u);
    EXPECT_EQ(extendTickCount(0x100), now);               // the sample itself
    EXPECT_EQ(extendTickCount(0x80), now - 0x80);         // earlier, after the wrap
    EXPECT_EQ(extendTickCount(0xFFFFFF80u), now - 0x180); // earlier, before the wrap

    // A stamp taken after the clock was last read is recent, not a lap old.
    testticks::advance(50);
    EXPECT_EQ(extendTickCount(0x120), now + 0x20);
}

TEST_F(ClockTest, TimestampCounterRuns)
{
    const uint64_t a = readTimestampCounter();
    const uint64_t b = readTimestampCounter();
    EXPECT_GE(b, a);
}

} // namespace
