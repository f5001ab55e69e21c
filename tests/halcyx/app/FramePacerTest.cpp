#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "halcyx/app/Application.h"
#include "halcyx/app/FramePacer.h"
#include "halcyx/time/Clock.h"
#include "tests/support/window/FakeClock.h"

using namespace halcyx;

namespace {

// An application loop as the game runs it, on the hand-moved clock: each
// frame's drawing takes the milliseconds the test sets for it, the pacer's
// sleeps move the clock on a millisecond at a time, and input that falls
// due during a sleep waits in a queue for the next poll, as the system's
// events do.
class PacedApp : public Application {
public:
    explicit PacedApp(windowtest::FakeClock& clock)
        : clock_(clock), pacer_([this](uint32_t ms) { sleep(ms); })
    {
    }

    // Frames to run, then the loop ends.
    int32_t framesToRun = 120;
    // Milliseconds the drawing of a frame takes (by frame number; 0 past the end).
    std::vector<uint32_t> drawCost;
    // When input comes, on the clock.
    std::deque<uint64_t> inputAt;

    // When each frame started drawing, and how long each input waited for a poll.
    std::vector<uint64_t> drawnAt;
    std::vector<uint64_t> inputWaited;
    std::vector<uint32_t> waits;

    FramePacer& pacer() { return pacer_; }

    bool poll() override
    {
        const uint64_t now = clock_.now();
        bool any = false;
        while (!queued_.empty()) {
            inputWaited.push_back(now - queued_.front());
            queued_.pop_front();
            any = true;
        }
        return any;
    }
    void update() override {}
    void draw() override
    {
        const size_t frame = drawnAt.size();
        drawnAt.push_back(clock_.now());
        advance(frame < drawCost.size() ? drawCost[frame] : 0);
        if (static_cast<int32_t>(drawnAt.size()) >= framesToRun) {
            quit();
            return;
        }
        // As the game's application does: the frame drawn, the wait for the next.
        waits.push_back(pacer_.waitForNextFrame());
    }
    bool init() override { return true; }
    void uninit() override {}

private:
    void sleep(uint32_t ms) { advance(ms); }
    void advance(uint32_t ms)
    {
        for (uint32_t i = 0; i < ms; ++i) {
            clock_.advance(1);
            while (!inputAt.empty() && inputAt.front() <= clock_.now()) {
                queued_.push_back(inputAt.front());
                inputAt.pop_front();
            }
        }
    }

    windowtest::FakeClock& clock_;
    FramePacer pacer_;
    std::deque<uint64_t> queued_;
};

std::vector<uint64_t> gaps(const std::vector<uint64_t>& times)
{
    std::vector<uint64_t> out;
    for (size_t i = 1; i < times.size(); ++i)
        out.push_back(times[i] - times[i - 1]);
    return out;
}

} // namespace

// At each rate the frames stand a frame's time apart (in whole milliseconds),
// and a second holds exactly that many frames, however long the drawing takes
// within a frame's time.
TEST(FramePacer, FramesAreSpacedAtTheRate)
{
    struct Case {
        int32_t rate;
        uint32_t drawMs;
    };
    const Case cases[] = {{60, 0}, {60, 9}, {60, 16}, {0, 5}, {50, 0}, {75, 3}, {144, 0}, {144, 6}};
    for (const Case& c : cases) {
        windowtest::FakeClock clock;
        PacedApp app(clock);
        app.pacer().setRate(c.rate);
        const int32_t rate = c.rate > 0 ? c.rate : FramePacer::kDefaultRate;
        // The count starts once the first frame is drawn: two seconds of frames after the second.
        app.framesToRun = 2 * rate + 2;
        app.drawCost.assign(static_cast<size_t>(app.framesToRun), c.drawMs);
        app.run();
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", drawing " << c.drawMs << " ms");
        ASSERT_EQ(app.drawnAt.size(), static_cast<size_t>(app.framesToRun));
        const uint64_t shortest = 1000 / static_cast<uint64_t>(rate);
        const std::vector<uint64_t> g = gaps(app.drawnAt);
        for (size_t i = 1; i < g.size(); ++i) {
            EXPECT_GE(g[i], shortest) << "gap " << i;
            EXPECT_LE(g[i], shortest + 1) << "gap " << i;
        }
        EXPECT_EQ(app.drawnAt.back() - app.drawnAt[1], 2000u);
    }
}

// A frame that takes far longer than a frame's time is followed by the next
// frame at once, and the ones after it keep their spacing: no frames are
// drawn in a row to make up for the lost time.
TEST(FramePacer, ASlowFrameIsNotFollowedByABurst)
{
    for (uint32_t slow : {17u, 40u, 100u, 1000u}) {
        windowtest::FakeClock clock;
        PacedApp app(clock);
        app.framesToRun = 60;
        app.drawCost.assign(60, 2);
        app.drawCost[20] = slow;
        app.run();
        SCOPED_TRACE(testing::Message() << "a frame of " << slow << " ms");
        const std::vector<uint64_t> g = gaps(app.drawnAt);
        // The slow frame's own gap is its drawing; every gap after it is a whole frame's time.
        EXPECT_EQ(g[20], slow);
        for (size_t i = 21; i < g.size(); ++i)
            EXPECT_GE(g[i], 16u) << "gap " << i;
        // The frame after the slow one came without a wait.
        EXPECT_EQ(app.waits[20], 0u);
    }
}

// Input that comes while the loop waits for the next frame is taken at the
// next poll: never more than one frame's time after it came.
TEST(FramePacer, InputIsAnsweredWithinOneFrame)
{
    windowtest::FakeClock clock;
    PacedApp app(clock);
    app.framesToRun = 90;
    app.drawCost.assign(90, 3);
    // Input at every millisecond offset within a frame's time, spread over the run.
    for (uint64_t i = 0; i < 17; ++i)
        app.inputAt.push_back(clock.now() + 50 + i * 67);
    app.run();
    ASSERT_EQ(app.inputWaited.size(), 17u);
    EXPECT_LE(*std::max_element(app.inputWaited.begin(), app.inputWaited.end()), 17u);
}

// A clock that starts again from 0 (a new tick source) while the pacer counts
// frames never makes it wait longer than a frame's time.
TEST(FramePacer, AClockThatStartsAgainNeverHoldsAFrameBack)
{
    FramePacer pacer([](uint32_t) {});
    std::unique_ptr<windowtest::FakeClock> clock = std::make_unique<windowtest::FakeClock>();
    clock->advance(100000);
    pacer.waitForNextFrame();
    clock.reset();
    windowtest::FakeClock again;
    again.advance(10);
    EXPECT_LE(pacer.waitForNextFrame(), 17u);
    EXPECT_LE(pacer.waitForNextFrame(), 17u);
}
