// The dice of a world ticked on its own (the tests, the headless campaign): the local gate gives every tick a
// fresh seed base from its generator, as a host's command frames bring a fresh random value, so the first draw
// of a tick is no smaller than any other and one draw more of the generator sends a run its own way; a saved
// world carries the generator on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/world/LocalTickGate.h"
#include "game/world/World.h"
#include "halcyx/math/Random.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/SaveAndLoad.h"

namespace kyv {
namespace {

using halcyx::WideString;

// The local gate, noting each tick's first draw and, after the tick, the generator and the world's checksums;
// before the tick given it draws its generator once more.
class NotingGate : public LocalTickGate {
public:
    bool canRunTick(const World& world) override { return world.tickCount < last; }
    void runFrame(World& world) override
    {
        halcyx::Random copy = world.random;
        firstDraws.push_back(copy.next());
        if (world.tickCount == extraAt)
            LocalTickGate::runFrame(world);
        LocalTickGate::runFrame(world);
    }
    void afterTick(const World& world) override
    {
        std::vector<uint32_t> sums;
        const_cast<World&>(world).computeChecksums(sums);
        char line[64];
        std::snprintf(line, sizeof(line), "%d %08x %08x", world.tickCount, world.random.seed,
                      sums.empty() ? 0u : sums[0]);
        states.emplace_back(line);
    }

    int32_t last = 0;
    int32_t extraAt = -1;
    std::vector<uint32_t> firstDraws;
    std::vector<std::string> states;
};

class LocalDiceTest : public test::BuiltContentFixture {
protected:
    // A fresh world with the demo mission open.
    void openDemo()
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString("missions/demo/demo.mis"), true, nullptr);
        world().lastFrameMs = 0;
    }
    // Runs ticks through the gate as the game's frames do (frames of 100 ms) up to the tick.
    void runTo(NotingGate& gate, int32_t tick)
    {
        gate.last = tick;
        world().lastFrameMs = 0;
        int64_t now = 0;
        for (int32_t frame = 0; world().tickCount < tick && frame <= 2 * tick + 2; ++frame) {
            now += 100;
            world().updateFrame(now, &gate, nullptr);
        }
    }
    // Saves the world as the game does and reads the save into a fresh world.
    void saveAndLoad()
    {
        test::ScratchFolder folder;
        test::saveAndLoadWorld("dice.sav");
    }
};

TEST_F(LocalDiceTest, TheFirstDrawsOfSuccessiveTicksAreSpreadOverTheWholeRange)
{
    openDemo();
    NotingGate gate;
    constexpr int32_t kTicks = 800;
    runTo(gate, kTicks);
    ASSERT_EQ(gate.firstDraws.size(), static_cast<size_t>(kTicks));
    // Each quarter of the range holds about a quarter of the draws, a hundredth of it about a hundredth, and
    // two successive ticks' draws lie about a third of the range apart.
    int32_t quarters[4] = {};
    int32_t lowest = 0;
    int64_t apart = 0;
    for (size_t i = 0; i < gate.firstDraws.size(); ++i) {
        const uint32_t draw = gate.firstDraws[i];
        ++quarters[draw / 8192];
        lowest += draw < 328 ? 1 : 0;
        if (i > 0)
            apart += std::abs(static_cast<int64_t>(draw) - static_cast<int64_t>(gate.firstDraws[i - 1]));
    }
    for (int32_t quarter : quarters)
        EXPECT_TRUE(quarter > kTicks / 6 && quarter < kTicks / 3) << "a quarter of the range holds " << quarter;
    EXPECT_LT(lowest, kTicks / 30) << "first draws below a hundredth of the range";
    EXPECT_GT(apart / (kTicks - 1), 8000) << "the mean step between two ticks' first draws";
}

TEST_F(LocalDiceTest, OneDrawMoreOfTheGatesGeneratorSendsTheRunItsOwnWay)
{
    openDemo();
    NotingGate plain;
    runTo(plain, 400);
    openDemo();
    NotingGate again;
    runTo(again, 400);
    EXPECT_EQ(again.states, plain.states) << "two runs alike";

    openDemo();
    NotingGate extra;
    extra.extraAt = 100;
    runTo(extra, 400);
    ASSERT_EQ(extra.firstDraws.size(), plain.firstDraws.size());
    // The draw alters the seed of every tick after it: the runs agree up to it and never meet again.
    for (size_t tick = 0; tick <= 100; ++tick)
        EXPECT_EQ(extra.firstDraws[tick], plain.firstDraws[tick]) << "tick " << tick;
    int32_t met = 0;
    for (size_t tick = 101; tick < plain.firstDraws.size(); ++tick)
        met += extra.firstDraws[tick] == plain.firstDraws[tick] ? 1 : 0;
    EXPECT_LT(met, 5) << "ticks after the extra draw whose first draw the plain run's equals";
    EXPECT_NE(extra.states.back(), plain.states.back()) << "the worlds part";
}

TEST_F(LocalDiceTest, ASavedWorldGoesOnTickForTickAsTheUnbrokenRun)
{
    openDemo();
    NotingGate unbroken;
    runTo(unbroken, 300);

    openDemo();
    NotingGate before;
    runTo(before, 137);
    saveAndLoad();
    NotingGate after;
    runTo(after, 300);
    ASSERT_EQ(after.states.size(), static_cast<size_t>(300 - 137));
    const std::vector<std::string> rest(unbroken.states.begin() + 137, unbroken.states.end());
    EXPECT_EQ(after.states, rest);
}

} // namespace
} // namespace kyv
