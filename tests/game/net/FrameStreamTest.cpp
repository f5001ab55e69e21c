// The server and four scripted peers over 5,000 ticks: every peer sends a
// seeded stream of commands, most for its own units and some for others';
// every peer must receive the same frames, numbered 1, 5, 9 ... with unbroken
// links, holding exactly the owners' commands in arrival order, and a
// recording of them must load back to the same frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/net/Recording.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

using kyv::CommandFrame;
using kyv::GameCommand;

class FrameStreamTest : public ServerFixture {};

// A small seeded generator for the scripted streams.
uint32_t nextStreamValue(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

Message writtenFrame(const CommandFrame& frame)
{
    MemoryStream stream;
    EXPECT_TRUE(frame.write(stream.out()));
    return stream.bytes();
}

TEST_F(FrameStreamTest, FourPeersReceiveTheSameFramesOfOwnersCommandsOnly)
{
    constexpr size_t peerCount = 4;
    constexpr int32_t ticks = 5000;
    startRunning(peerCount);
    ASSERT_TRUE(server->isRunning());
    // Exact binary steps: every call of the clock runs four ticks.
    kyv::World::current->tickLength = 0.125f;

    std::vector<int32_t> ids;
    for (auto& p : peers) {
        ids.push_back(idOf(*p));
        p->received.clear();
    }
    uint32_t state = 20261214;
    std::vector<std::vector<GameCommand>> expected; // per frame, the owners' commands in arrival order
    while (server->currentTick() < ticks) {
        std::vector<GameCommand> owned;
        for (size_t p = 0; p < peerCount; ++p) {
            std::vector<GameCommand> sent;
            const uint32_t n = nextStreamValue(state) % 5;
            for (uint32_t c = 0; c < n; ++c) {
                const uint32_t pick = nextStreamValue(state);
                // One in five names a unit of another player.
                const size_t owner = pick % 5 == 0 ? (p + 1 + pick % (peerCount - 1)) % peerCount : p;
                GameCommand command = moveOf(unitOf(ids[owner], (pick >> 4) % 2), static_cast<int32_t>(pick % 1000));
                command.point = halcyx::Vector3(static_cast<float>(pick % 64), 0.0f, static_cast<float>(c));
                sent.push_back(command);
                if (owner == p)
                    owned.push_back(command);
            }
            if (!sent.empty())
                peers[p]->sendBytes(commandsOf(sent));
        }
        pump();
        expected.push_back(owned);
        server->tick(0.5f, 0);
        pump();
    }

    const std::vector<Message> first = peers[0]->ofType(kyv::kMessageFrame);
    ASSERT_EQ(first.size(), static_cast<size_t>(ticks / 4));
    for (size_t p = 1; p < peerCount; ++p)
        EXPECT_TRUE(peers[p]->ofType(kyv::kMessageFrame) == first) << "peer " << p;

    const std::vector<CommandFrame> frames = framesOf(*peers[0]);
    ASSERT_EQ(frames.size(), expected.size());
    kyv::Recording recording;
    for (size_t f = 0; f < frames.size(); ++f) {
        ASSERT_EQ(frames[f].frame(), 1 + 4 * static_cast<int32_t>(f));
        if (f + 1 < frames.size()) {
            ASSERT_EQ(frames[f].nextFrame(), frames[f + 1].frame());
        }
        ASSERT_EQ(static_cast<size_t>(frames[f].count()), expected[f].size()) << "frame " << f;
        for (int32_t c = 0; c < frames[f].count(); ++c)
            ASSERT_EQ(frames[f].command(c), expected[f][static_cast<size_t>(c)]);
        recording.addFrame(frames[f].clone());
    }

    MemoryStream saved;
    ASSERT_TRUE(recording.save(saved.out()));
    MemoryStream in(saved.bytes());
    kyv::Recording loaded;
    ASSERT_TRUE(loaded.load(in.in()));
    ASSERT_EQ(loaded.frames().size(), frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
        ASSERT_EQ(writtenFrame(*loaded.frames()[f]), writtenFrame(frames[f])) << "frame " << f;
}

} // namespace
} // namespace nettest
