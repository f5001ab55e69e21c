// What a recording tells its replay: a single player's game is written as
// version 3 with its session flag and reads back as one (a network game's
// stays version 2), and how far its frames let a playback go.
#include "game/net/Recording.h"

#include <gtest/gtest.h>

#include "tests/game/net/NetTestBytes.h"

namespace {

using kyv::CommandFrame;
using kyv::Recording;
using nettest::Bytes;
using nettest::MemoryStream;

// A frame of the tick that names the next.
std::unique_ptr<CommandFrame> frameAt(int32_t tick, int32_t next)
{
    CommandFrame pending;
    pending.setChecksum(tick * 3, tick - 1);
    Bytes message;
    pending.send([&](const uint8_t* data, size_t size) { message.assign(data, data + size); }, tick, next, tick);
    auto frame = std::make_unique<CommandFrame>();
    EXPECT_TRUE(frame->assign(message.data(), message.size()));
    return frame;
}

Bytes saved(const Recording& recording)
{
    MemoryStream file;
    EXPECT_TRUE(recording.save(file.out()));
    return file.bytes();
}

TEST(RecordingSessionTest, ASinglePlayersRecordingReadsBackAsOne)
{
    Recording local;
    const Bytes start = {203, 0, 0, 0, 1, 2, 3, 4};
    local.setStartMessage(start.data(), start.size());
    local.addFrame(frameAt(1, 5));
    local.setLocalGame(true);
    const Bytes bytes = saved(local);
    const char header[] = "<recording>\0"
                          "3";
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + sizeof header), Bytes(header, header + sizeof header));

    Recording loaded;
    MemoryStream file(bytes);
    ASSERT_TRUE(loaded.load(file.in()));
    EXPECT_TRUE(loaded.localGame());
    EXPECT_EQ(loaded.startMessage(), start);
    ASSERT_EQ(loaded.frames().size(), 1u);
    EXPECT_EQ(loaded.frames()[0]->checksumFrame(), 0);
    EXPECT_EQ(saved(loaded), bytes);

    // A network game's recording read over it is a network game's again; so is a cleared one.
    Recording network;
    MemoryStream networkFile(saved(network));
    ASSERT_TRUE(loaded.load(networkFile.in()));
    EXPECT_FALSE(loaded.localGame());
    local.clear();
    EXPECT_FALSE(local.localGame());
}

TEST(RecordingSessionTest, AVersion3ReadsOnlyTheLocalSessionFlag)
{
    // Three 4-byte zero blocks, the flags word, no frames.
    const auto file = [](uint32_t flags) {
        Bytes body;
        for (uint32_t word : {4u, 0u, 4u, 0u, 4u, 0u, flags, 0u})
            for (int i = 0; i < 4; ++i)
                body.push_back(static_cast<uint8_t>(word >> (8 * i)));
        return nettest::fileWithBody("<recording>", 3, body);
    };
    for (const auto& [flags, read] : {std::pair{1u, true}, {0u, false}, {3u, false}, {2u, false}}) {
        SCOPED_TRACE(flags);
        Recording loaded;
        loaded.addFrame(frameAt(1, 5));
        MemoryStream in(file(flags));
        EXPECT_EQ(loaded.load(in.in()), read);
        EXPECT_EQ(loaded.localGame(), read);
        EXPECT_TRUE(loaded.frames().empty());
    }
}

TEST(RecordingSessionTest, FramesTellHowFarAPlaybackGoes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> frames; // tick, next
        int32_t playable;
    };
    const Case cases[] = {
        {"no frames", {}, 1},
        {"every frame", {{1, 5}, {5, 9}, {9, 13}}, 13},
        {"a resumed game's", {{101, 105}, {105, 109}}, 109},
        {"a frame missing", {{1, 5}, {9, 13}}, -1},
        {"a frame twice", {{1, 5}, {5, 9}, {5, 9}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording recording;
        for (const auto& [tick, next] : c.frames)
            recording.addFrame(frameAt(tick, next));
        EXPECT_EQ(recording.playableTicks(), c.playable);
    }
}

} // namespace
