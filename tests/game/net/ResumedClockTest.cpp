// The frame clock a world run without the server takes into its save: it is
// the clock of a host that ran to the same tick, so that a game that loads
// the save gets its next frame from the server instead of waiting for ever.
#include <gtest/gtest.h>

#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

class ResumedClockTest : public ServerFixture {};

TEST_F(ResumedClockTest, AClockResumedAtATickIsTheClockOfAHostThatRanToIt)
{
    startRunning(1);
    const float tickLength = kyv::World::current->tickLength;
    int32_t ran = 0;
    // Before the first frame, on a frame's tick, just after one, just before the next, and far on.
    for (const int32_t tick : {0, 1, 2, 4, 5, 250, 401}) {
        SCOPED_TRACE(tick);
        while (ran < tick) {
            server->tick(0.0f, 1);
            ++ran;
        }
        ASSERT_EQ(server->currentTick(), tick);
        kyv::Server resumed;
        resumed.resumeClockAt(tick, tickLength);
        EXPECT_EQ(resumed.currentTick(), server->currentTick());
        EXPECT_EQ(resumed.nextFrameTick(), server->nextFrameTick());
        EXPECT_GT(resumed.nextFrameTick(), tick) << "the next frame lies after the tick";
        EXPECT_FLOAT_EQ(resumed.nextTickTime(), static_cast<float>(tick) * tickLength);
        EXPECT_EQ(resumed.tickLength(), tickLength);
    }
}

} // namespace
} // namespace nettest
