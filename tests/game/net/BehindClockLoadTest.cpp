// A saved game whose server clock is behind its world (written by a headless
// run that ticked the world without the server) read back by a hosting client
// as the game reads it: the world goes on from its tick, frame by frame,
// while a host's own clock is taken as it was saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/net/SessionLink.h"
#include "tests/game/net/ServerFixture.h"
#include "tests/game/world/SquadFixture.h"

namespace nettest {
namespace {

class BehindClockLoadTest : public ServerFixture {
protected:
    // The saved-game block of the current world at the tick, with the writer's server record behind it.
    std::string savedAt(int32_t tick, kyv::Server& writer)
    {
        kyv::World& world = *kyv::World::current;
        world.tickCount = tick;
        world.worldTime = static_cast<float>(tick) * world.tickLength;
        kyv::SessionLink link(&writer);
        kyv::test::Written b;
        EXPECT_TRUE(world.writeSaveGameData(b.out, &link));
        return b.bytes();
    }
};

TEST_F(BehindClockLoadTest, ALoadedGameGoesOnFromItsTickWhateverClockItsSaveHolds)
{
    startRunning(1);
    ScriptedPeer& peer = *peers.front();
    const int32_t interval = server->frameInterval();
    ASSERT_GT(interval, 2) << "with a frame every tick or two a clock from 0 could reach these ticks";
    struct Row {
        const char* name;
        int32_t worldTick;
        // Sets the clock of the server whose record is saved.
        std::function<void(kyv::Server&, int32_t)> clock;
        bool keptAsSaved;
    };
    const std::vector<Row> rows = {
        // Off the frame schedule: a frame at the world's tick never comes from a clock started at 0.
        {"a clock that never ran", 4 * interval + 3, [](kyv::Server&, int32_t) {}, false},
        {"a clock a frame behind", 9 * interval + 2,
         [&](kyv::Server& s, int32_t tick) { s.resumeClockAt(tick - interval - 1, 0.1f); }, false},
        {"a host's clock at the world's tick", 7 * interval + 2,
         [](kyv::Server& s, int32_t tick) { s.resumeClockAt(tick, 0.1f); }, true},
        // A host's world may run ahead of its server up to the next frame.
        {"a host's clock a tick behind its world", 5 * interval, [](kyv::Server& s, int32_t tick) {
             s.resumeClockAt(tick - 1, 0.1f);
         }, true},
        {"a clock that never ran, the world at its first frame", 1, [](kyv::Server&, int32_t) {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kyv::Server writer;
        writer.setFrameInterval(interval);
        row.clock(writer, row.worldTick);
        const std::string bytes = savedAt(row.worldTick, writer);

        kyv::World& world = *kyv::World::current;
        world.tickCount = 0;
        halcyx::BIStream in = kyv::test::readerOf(bytes);
        kyv::SessionLink link(server.get());
        ASSERT_TRUE(world.readSaveGameData(in, &link));
        ASSERT_EQ(world.tickCount, row.worldTick);
        if (row.keptAsSaved) {
            EXPECT_EQ(server->currentTick(), writer.currentTick());
            EXPECT_EQ(server->nextFrameTick(), writer.nextFrameTick());
        }

        // The client's gate: the world runs freely below the limit; at it, only with the frame of its tick,
        // which moves the limit on.
        peer.received.clear();
        int32_t limit = link.keptFrameTick();
        int32_t tick = world.tickCount;
        size_t used = 0;
        for (int32_t step = 0; step < 12 * interval; ++step) {
            server->tick(0.0f, 1);
            pump();
            const std::vector<kyv::CommandFrame> frames = framesOf(peer);
            for (bool ran = true; ran;) {
                ran = false;
                if (tick < limit) {
                    ++tick;
                    ran = true;
                    continue;
                }
                for (size_t i = used; i < frames.size(); ++i)
                    if (frames[i].frame() == tick) {
                        limit = frames[i].nextFrame();
                        used = i + 1;
                        ++tick;
                        ran = true;
                        break;
                    }
            }
        }
        EXPECT_GE(tick, row.worldTick + 10 * interval) << "the world stood at " << tick;
    }
}

} // namespace
} // namespace nettest
