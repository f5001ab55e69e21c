// The fixed-step tick: the frame accumulator, the gate, pausing, the passes'
// periods, the wind, the countdown and the determinism of two worlds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/world/LocalTickGate.h"
#include "game/world/TickServer.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

// A gate with a fixed catch-up step that counts the frames it runs.
class CountingGate : public LocalTickGate {
public:
    // The fixed step makes the frame scaling predictable; the test of cut and scaled frames sets
    // it for each case.
    int32_t catchUpStep() override { return step; }
    void runFrame(World& world) override
    {
        ++frames;
        // The base class still does the work, so the counter follows the ticks that really run:
        // two for a first frame of 100 ms.
        LocalTickGate::runFrame(world);
    }
    int32_t step = 0;
    int32_t frames = 0;
};

// A gate that lets ticks run only below a limit.
class LimitedGate : public LocalTickGate {
public:
    // The test is made against the ticks already done, so a limit of 1 lets tick 0 run and holds
    // back tick 1.
    bool canRunTick(const World& world) override { return world.tickCount < limit; }
    int32_t limit = 0;
};

class RecordingServer : public TickServer {
public:
    // The byte in the middle is ignored; only the frame's seconds and the tick number are kept.
    void tick(float frameSeconds, uint8_t, int32_t worldTick) override
    {
        seconds.push_back(frameSeconds);
        ticks.push_back(worldTick);
    }
    std::vector<float> seconds;
    std::vector<int32_t> ticks;
};

// An actor that counts the calls of the two actor passes.
class CountingActor : public Entity {
public:
    // Needed for the unit to be visited by the passes over actors that the tests below count.
    bool isActor() override { return true; }
    void realTimeUpdate(float factor) override { realTimeFactors.push_back(factor); }
    void slowUpdate(float periods) override { slowCalls.push_back(periods); }
    std::vector<float> realTimeFactors;
    std::vector<float> slowCalls;
};

class WorldTickTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // With the map disabled updateFrame returns without doing anything, so no tick would run
        // in these tests.
        world().setMapEnabled(true);
        // With the last frame at 0, the stamp passed to the first updateFrame is also that frame's
        // length.
        world().lastFrameMs = 0;
    }

    CountingGate gate;
};

TEST_F(WorldTickTest, AFirstFrameOfAHundredMillisecondsRunsTwoTicks)
{
    world().updateFrame(100, &gate, nullptr);
    EXPECT_FLOAT_EQ(world().accumulator, 0.1f);
    EXPECT_EQ(world().tickCount, 2) << "world times 0.0001 and 0.07 both lie below 0.1";
    EXPECT_EQ(gate.frames, 2);
    // World time is two ticks of 0.07 s. The starting 0.0001 is not carried along, or this would
    // be 0.1401.
    EXPECT_FLOAT_EQ(world().worldTime, 0.14f);
    EXPECT_EQ(world().frameNumber, 1);
    // The mark is set while a frame is being worked on and must be cleared again when it ends.
    EXPECT_EQ(world().inFrame, 0);
    // 70 ms of game time per tick (69 or 70 as the float difference falls).
    EXPECT_GE(world().gameTimeMs, 1 + 2 * 69);
    EXPECT_LE(world().gameTimeMs, 1 + 2 * 70);

    // From then on one tick per 70 ms of accumulated time.
    for (int64_t now = 170; now <= 1030; now += 70)
        world().updateFrame(now, &gate, nullptr);
    // The loop gives 13 frames, from 170 to 1010, with one tick each on top of the first two. The
    // accumulator ends at about 1.01 s and the last tick starts at 14 x 0.07 = 0.98.
    EXPECT_EQ(world().tickCount, 15);
}

TEST_F(WorldTickTest, FrameTimeIsCutAndScaled)
{
    struct Case {
        const char* what;
        int64_t frameMs;
        int32_t step;
        int32_t mode;
        uint8_t fastTurn;
        float added;
    };
    // The cut comes before the scaling: 250 ms is first cut to 100 ms and then runs five times as
    // fast, giving 0.5 s. Step 2 is a factor of 1.5 (50 becomes 75 ms) and step 1 a factor of 1.25
    // (40 becomes 50 ms).
    const Case cases[] = {
        {"a long frame is cut to 0.1 s", 250, 0, 0, 0, 0.1f},
        {"catch-up step 2 makes 50 ms 75", 50, 2, 0, 0, 0.075f},
        {"catch-up step 1 adds a quarter", 40, 1, 0, 0, 0.05f},
        {"a computer's turn runs five times faster", 250, 0, 1, 1, 0.5f},
        {"a squad turn without fast turns runs as it is", 60, 0, 2, 0, 0.06f},
        {"a frame stamped in the past adds nothing", -40, 0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an accumulator that starts at zero, because the check compares its whole
        // value and not the amount added.
        world().reset();
        world().setMapEnabled(true);
        // Starting at 1000 leaves room for a frame stamped earlier, at 960.
        world().lastFrameMs = 1000;
        world().mode = c.mode;
        world().fastTurn = c.fastTurn;
        gate.step = c.step;
        world().updateFrame(1000 + c.frameMs, &gate, nullptr);
        EXPECT_FLOAT_EQ(world().accumulator, c.added);
        // The raw stamp is remembered in each case, even for a long frame that was cut or one from
        // the past. Time lost to the cut is therefore not made up by the next frame.
        EXPECT_EQ(world().lastFrameMs, 1000 + c.frameMs);
    }
}

// A living unit in the middle of its turn.
class WaitingUnit : public Entity {
public:
    bool isAlive() override { return true; }
    // Alive and still having its turn, the unit gives the turn mode no reason to move on to the
    // next one.
    bool isHavingTurn() override { return true; }
};

TEST_F(WorldTickTest, TurnModesKeepGameTimeStill)
{
    // A turn in progress: only passing turns move game time on.
    Entity* unit = world().entities().addEntity(std::make_unique<WaitingUnit>());
    // The unit is reached through its turn group, so both the group and its member must exist
    // before the frame runs.
    world().turnGroups.resize(1);
    world().turnGroups[0].members.push_back(unit->handle());
    world().mode = 1;
    world().updateFrame(100, &gate, nullptr);
    EXPECT_EQ(world().mode, 1);
    // Ticks run as usual in this mode; only the game clock stays at its starting 1 ms.
    EXPECT_EQ(world().tickCount, 2);
    EXPECT_EQ(world().gameTimeMs, 1);
}

TEST_F(WorldTickTest, TheGateAndTheServerDecideWhatRuns)
{
    RecordingServer server;
    LimitedGate limited;
    // The 100 ms frame would be enough for two ticks, so one tick fewer must be the gate's doing.
    limited.limit = 1;
    world().updateFrame(100, &limited, &server);
    EXPECT_EQ(world().tickCount, 1) << "the gate stops the second tick";
    ASSERT_EQ(server.ticks.size(), 1u);
    EXPECT_FLOAT_EQ(server.seconds[0], 0.1f);
    // The server is told tick 0 although the world stands at 1 afterwards, so it hears of the
    // frame before the ticks run.
    EXPECT_EQ(server.ticks[0], 0);

    // A closed gate adds nothing to the accumulator, but the server still hears the frame.
    world().updateFrame(200, &limited, &server);
    // The second frame also lasts 100 ms but finds the gate closed, so its time is dropped and not
    // saved up for later.
    EXPECT_FLOAT_EQ(world().accumulator, 0.1f);
    EXPECT_EQ(server.ticks.size(), 2u);

    // A disabled map or no gate: nothing at all.
    world().setMapEnabled(false);
    world().updateFrame(300, &gate, &server);
    // A disabled map returns before the stamp is stored, so it still shows the previous frame.
    EXPECT_EQ(world().lastFrameMs, 200);
    world().setMapEnabled(true);
    world().updateFrame(300, nullptr, &server);
    // Without a gate the server is not called either, so the count stays at two.
    EXPECT_EQ(server.ticks.size(), 2u);
    EXPECT_EQ(world().tickCount, 1);
}

TEST_F(WorldTickTest, PausesNestInSinglePlayerOnly)
{
    // The return value is the depth of nested pauses. Two pauses need two resumes, and the flag
    // stays set until the depth is back at 0.
    EXPECT_EQ(world().setPaused(true), 1);
    EXPECT_EQ(world().setPaused(true), 2);
    EXPECT_EQ(world().setPaused(false), 1);
    EXPECT_EQ(world().paused, 1);
    world().updateFrame(100, &gate, nullptr);
    EXPECT_EQ(world().tickCount, 0) << "still paused after one resume";
    EXPECT_EQ(world().setPaused(false), 0);
    EXPECT_EQ(world().paused, 0);
    // The same stamp as before: the paused frame did not use up its 100 ms, so both ticks run now.
    world().updateFrame(100, &gate, nullptr);
    EXPECT_EQ(world().tickCount, 2);

    EXPECT_EQ(world().setPaused(false), 0) << "an unbalanced resume stops at zero";
    world().setPausedFlag();
    world().multiplayer = 1;
    // 70 ms more, enough for one tick, which runs although the pause flag is set.
    world().updateFrame(170, &gate, nullptr);
    EXPECT_EQ(world().tickCount, 3) << "peers must stay in step: multiplayer ticks on";
}

TEST_F(WorldTickTest, WindSpeedIsClampedAndTheDirectionCarriesIt)
{
    // A seed whose second draw of range(-0.3, 0.3) is +0.2.
    uint32_t seed = 0;
    for (;; ++seed) {
        // A generator of its own, so that the search does not advance the world's.
        halcyx::Random probe;
        probe.seed = seed;
        // Skips the first draw, since the change of speed comes from the second one in updateWind.
        // Another draw added before it there would make this search pick the wrong seed.
        probe.next();
        const float draw = probe.range(-0.3f, 0.3f);
        if (draw > 0.199f && draw < 0.201f)
            break;
    }
    // 1.75 + 0.2 = 1.95, which is over the upper limit, so the speed ends at 1.8.
    world().windSpeed = 1.75f;
    world().random.seed = seed;
    world().updateWind();
    EXPECT_FLOAT_EQ(world().windSpeed, 1.8f);
    // The direction is not a unit vector: its length is the speed, and it lies flat with y at 0.
    EXPECT_NEAR(world().windDirection.length(), 1.8f, 1e-5f);
    EXPECT_FLOAT_EQ(world().windDirection.y, 0.0f);
    EXPECT_GE(world().nextWindChange, 0);
    EXPECT_LE(world().nextWindChange, 4);

    // Not due: nothing changes.
    const halcyx::Vector3 before = world().windDirection;
    // The wind is due only once world time has passed this value, and world time is still close to
    // zero here.
    world().nextWindChange = 100;
    world().updateWind();
    EXPECT_TRUE(world().windDirection == before);

    // A low speed stops at 0.5.
    world().nextWindChange = -1;
    world().windSpeed = 0.4f;
    world().random.seed = seed;
    world().updateWind();
    EXPECT_GE(world().windSpeed, 0.5f);
}

TEST_F(WorldTickTest, SlowPassRunsOncePerPeriodAndOnePeriodAfterALoad)
{
    auto* actor = static_cast<CountingActor*>(world().entities().addEntity(std::make_unique<CountingActor>()));
    ASSERT_NE(actor, nullptr);

    // One millisecond short of a full period, so the pass must not run.
    world().gameTimeMs = World::slowPassPeriodMs - 1;
    world().slowPass();
    EXPECT_TRUE(actor->slowCalls.empty());
    world().gameTimeMs = 2 * World::slowPassPeriodMs + 5;
    world().slowPass();
    // Two periods have gone by, but the actor gets one call with the elapsed time as its factor,
    // not two calls.
    ASSERT_EQ(actor->slowCalls.size(), 1u);
    EXPECT_NEAR(actor->slowCalls[0], 2.0f, 1e-5f) << "two periods and 5 ms passed";
    // The mark moves to the present time and not to a multiple of the period; the odd 5 ms are
    // already part of the factor.
    EXPECT_EQ(world().lastSlowPassMs, world().gameTimeMs);

    // A save whose last pass lies in the future: the next pass comes one period later, not at once.
    actor->slowCalls.clear();
    world().gameTimeMs = 5000000;
    world().lastSlowPassMs = 9000000;
    // This call only pulls the mark back from 9000000 to the present 5000000. Without that, no
    // pass would run until the clock had caught up with the saved value.
    world().slowPass();
    EXPECT_TRUE(actor->slowCalls.empty());
    world().gameTimeMs = 5000000 + World::slowPassPeriodMs - 1;
    world().slowPass();
    EXPECT_TRUE(actor->slowCalls.empty());
    world().gameTimeMs = 5000000 + World::slowPassPeriodMs;
    world().slowPass();
    EXPECT_EQ(actor->slowCalls.size(), 1u);

    // Multiplayer passes every 30 s.
    world().multiplayer = 1;
    // The last pass set the mark to the present time, so adding exactly one multiplayer period
    // makes the next one due.
    world().gameTimeMs += World::slowPassPeriodMultiplayerMs;
    world().slowPass();
    EXPECT_EQ(actor->slowCalls.size(), 2u);
}

TEST_F(WorldTickTest, RealTimePassEveryThirdTickWithTheClampedSpeed)
{
    auto* actor = static_cast<CountingActor*>(world().entities().addEntity(std::make_unique<CountingActor>()));
    ASSERT_NE(actor, nullptr);
    // 9 lies above the upper limit of the speed, which is used as 5: the factor is the fraction
    // 0.03 times 5, or 0.15.
    world().options.ctbSpeed = 9.0f;
    world().updateFrame(100, &gate, nullptr); // ticks 0 and 1
    for (int64_t now = 170; now <= 450; now += 70)
        world().updateFrame(now, &gate, nullptr); // ticks 2 to 6
    ASSERT_EQ(world().tickCount, 7);
    // Every third tick, starting with tick 0, makes three calls in seven ticks.
    ASSERT_EQ(actor->realTimeFactors.size(), 3u) << "ticks 0, 3 and 6";
    EXPECT_FLOAT_EQ(actor->realTimeFactors[0], world().realTimeFraction * 5.0f);
    EXPECT_NEAR(world().realTimeFraction, 0.03f, 1e-7f);
}

// Counts the countdown sounds through the counter the match keeps.
TEST_F(WorldTickTest, TheCountdownRestartsWithEachMatch)
{
    auto startMatch = [&](int64_t secondsLeft) {
        // A reset begins each match, so the map switch, the last frame and the options have to be
        // set again after it.
        world().reset();
        world().setMapEnabled(true);
        world().lastFrameMs = 0;
        world().multiplayer = 1;
        world().options.gameTimeLimitOn = true;
        world().options.respawning = true; // keeps the stand-in scores from deciding the match
        // Two seats of different teams: the match stays open.
        for (uint16_t team : {1, 2}) {
            Player player;
            // A player's index must equal its place in the list, and the size before the push is
            // the place it is about to take.
            player.playerIndex = static_cast<int32_t>(world().players.size());
            player.info.active = 1;
            player.info.team = team;
            world().players.push_back(player);
        }
        // The extra 999 ms keep the whole seconds left at the given number while the first frames
        // run: 5999 ms still counts as 5 s after half a second.
        world().matchEndMs = world().gameTimeMs + secondsLeft * 1000 + 999;
    };

    // The first match leaves the counter at 5, which is the state the second one must not inherit.
    startMatch(5);
    for (int64_t now = 100; now <= 520; now += 70)
        world().updateFrame(now, &gate, nullptr);
    EXPECT_EQ(World::countdown(), 5) << "the first match ran its count down to the seconds left";

    // The counter belongs to the class and survives the reset of a world. Left at 5 it could not
    // count down to 8, so the new match has to set it back to 10.
    startMatch(8);
    world().updateFrame(100, &gate, nullptr);
    EXPECT_EQ(World::countdown(), 8) << "a new match counts from 10 again: 8 s left sounds at once";
}

TEST_F(WorldTickTest, TimeUpInAttackAndDefenceMakesTheDefendersWin)
{
    world().multiplayer = 1;
    world().header.gameType = 2;
    world().teams[1].name = halcyx::WideString("team_attackers");
    world().teams[2].name = halcyx::WideString("team_defenders");
    // After the two default players these become seat 2 for the attackers and seats 3 and 4 for
    // the defenders.
    for (uint16_t team : {1, 2, 2}) {
        Player player;
        player.playerIndex = static_cast<int32_t>(world().players.size());
        player.info.team = team;
        world().players.push_back(player);
    }
    world().timeUp();
    EXPECT_EQ(world().players[2].hasWon, 0);
    EXPECT_EQ(world().players[3].hasWon, 1);
    EXPECT_EQ(world().players[4].hasWon, 1);
    // The outcome is not carried out at once but set for a later tick, a fixed number of ticks
    // ahead.
    EXPECT_EQ(world().outcomeTick, world().tickCount + World::outcomeDelayTicks);
    // The won round is booked right away, without waiting for the outcome's tick.
    EXPECT_EQ(world().players[3].roundsWon, 1);
}

TEST_F(WorldTickTest, TwoSeatsOfOneTeamAreOneSide)
{
    world().multiplayer = 1;
    // Both seats are on team 4, so two active players still make a single side and the match is
    // decided.
    for (uint16_t team : {4, 4}) {
        Player player;
        player.playerIndex = static_cast<int32_t>(world().players.size());
        player.info.active = 1;
        player.info.team = team;
        world().players.push_back(player);
    }
    EXPECT_TRUE(world().checkLastSide());
    EXPECT_EQ(world().players[2].hasWon, 1);
    EXPECT_EQ(world().players[3].hasWon, 1);
    // Player 1 comes from the reset and was not made active here, so it neither keeps the match
    // open nor shares the win.
    EXPECT_EQ(world().players[1].hasWon, 0);

    // Takes back the outcome of the first check, so that the second starts from an undecided
    // match. With teams 4 and 5 there are two sides and it must stay open.
    world().outcomeTick = -1;
    world().players[3].info.team = 5;
    EXPECT_FALSE(world().checkLastSide());
}

// Draws once from the world generator in the first tick at which the wind is due.
class ExtraDraw : public Entity {
public:
    explicit ExtraDraw(World& world) : world_(world) {}
    void update() override
    {
        // The last condition asks whether the wind is due in this tick, so that the extra draw
        // falls in a tick where updateWind also draws. The tick limit leaves the start of the run
        // unchanged.
        if (!drawn && world_.tickCount > 20 && static_cast<float>(world_.nextWindChange) < world_.worldTime) {
            // The number itself is thrown away; moving the shared generator on by one draw is all
            // that matters.
            world_.rng().next();
            drawn = true;
        }
    }
    bool drawn = false;

private:
    // A reference is enough because the world owns this entity and so outlives it.
    World& world_;
};

// Runs a world for frames of 100 ms and records its generator and wind after each frame.
std::vector<float> runTrace(World& world, int frames)
{
    LocalTickGate local;
    std::vector<float> trace;
    for (int frame = 1; frame <= frames; ++frame) {
        // Frames are numbered from 1, so the first one lasts 100 ms from the stamp 0 set in
        // freshWorld.
        world.updateFrame(frame * 100, &local, nullptr);
        // The seed is rounded to a float so that one list can hold all five values. Equal seeds
        // still give equal entries.
        trace.push_back(static_cast<float>(world.random.seed));
        trace.push_back(world.windSpeed);
        trace.push_back(world.windDirection.x);
        trace.push_back(world.windDirection.z);
        trace.push_back(static_cast<float>(world.nextWindChange));
    }
    return trace;
}

std::unique_ptr<World> freshWorld()
{
    // Building the world also makes it the current one for the entities, which the test has to
    // undo at its end.
    auto world = std::make_unique<World>();
    world->reset();
    world->setMapEnabled(true);
    // The same starting stamp for each world, as a different first frame length would already make
    // the traces differ.
    world->lastFrameMs = 0;
    return world;
}

TEST_F(WorldTickTest, TwoWorldsFedTheSameFramesDrawTheSame)
{
    // Both worlds exist before either runs, so the first is run while another world has been made
    // after it.
    std::unique_ptr<World> first = freshWorld();
    std::unique_ptr<World> second = freshWorld();
    const std::vector<float> trace = runTrace(*first, 200);
    EXPECT_EQ(trace, runTrace(*second, 200));
    // 200 frames of 100 ms are 20 s, or about 285 ticks of 70 ms. This rules out traces that agree
    // only because hardly anything ran.
    EXPECT_GT(first->tickCount, 250);

    // One extra draw inside one tick changes the wind that follows.
    std::unique_ptr<World> third = freshWorld();
    auto* extra = static_cast<ExtraDraw*>(third->entities().addEntity(std::make_unique<ExtraDraw>(*third)));
    ASSERT_NE(extra, nullptr);
    // The entity is the only difference from the first world, so a changed trace shows that the
    // wind depends on the order of draws within a tick.
    EXPECT_NE(runTrace(*third, 200), trace);
    // Confirms that the draw did take place, so the difference above has its cause.
    EXPECT_TRUE(extra->drawn);
    // Each world built here took over as the current one for entities, and all three end with this
    // test, so the fixture's entities are made current again first.
    World::current->entities().makeCurrent();
}

} // namespace
} // namespace kyv
