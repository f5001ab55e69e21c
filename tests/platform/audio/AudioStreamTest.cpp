// Streams through the offline device: decoded as they play, looped, moved,
// paused, fed by the caller, and their end noticed on the main loop's poll.
#include "platform/audio/AudioDevice.h"

#include "tests/platform/audio/MediaFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace platform;
using fixtures::Bytes;

namespace {

// Plays a stereo file whose sample values reveal their frame number, so the output of an offline
// device shows which part of the file was heard. Tests open a stream, start it, render, and match
// frames against the same two formulas that built the file. Seeking, looping and pausing thus
// become checks on frame offsets. Converted and compressed sound is judged by tone and loudness
// instead. End notices are counted in the fixture and arrive only through pollNotifications.
constexpr int kFrames = 100000; // longer than a stream decodes ahead

// Rises by 2 per frame and starts over every 10000 frames. The values are even, so halving them at
// volume 50 leaves no rounding.
int16_t leftAt(int i)
{
    return static_cast<int16_t>(2 * (i % 10000));
}
// The opposite sign shows up swapped channels. With its shorter period of 7000 frames, a left and
// right pair comes back only after 70000 frames, so a wrong position rarely looks right.
int16_t rightAt(int i)
{
    return static_cast<int16_t>(-2 * (i % 7000));
}

const Bytes& numberedWav()
{
    // Built once on first use and then shared by the tests.
    static const Bytes bytes = [] {
        std::vector<int16_t> samples;
        for (int i = 0; i < kFrames; ++i) {
            samples.push_back(leftAt(i));
            samples.push_back(rightAt(i));
        }
        return fixtures::pcm16Wav(2, 44100, samples);
    }();
    return bytes;
}

class AudioStreamTest : public ::testing::Test {
protected:
    std::unique_ptr<AudioDevice> device = AudioDevice::openOffline();
    AudioMixer& mixer = device->mixer();
    // Counts for all streams of one test together, so a second stream adds to the notices of the
    // first.
    int endNotices = 0;

    StreamId open(const Bytes& bytes)
    {
        const StreamId s = mixer.openStream(std::make_unique<MemoryMediaSource>(bytes));
        EXPECT_GE(s, 0);
        // Set before the stream is started, so no end can go by unnoticed.
        mixer.setStreamEndHandler(s, [this](StreamId) { ++endNotices; });
        return s;
    }
    std::vector<int16_t> render(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        device->render(out.data(), frames);
        return out;
    }
    // Checks that out[from..] carries the file's frames from `fileFrame` on, `count` of them.
    static void expectFileFrames(const std::vector<int16_t>& out, int from, int fileFrame, int count)
    {
        // Counts in frames; the doubled index picks the left sample and the one after it the
        // right.
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(out[(from + i) * 2], leftAt(fileFrame + i)) << "output frame " << from + i;
            ASSERT_EQ(out[(from + i) * 2 + 1], rightAt(fileFrame + i)) << "output frame " << from + i;
        }
    }
};

TEST_F(AudioStreamTest, PlaysTheFileThenEndsWithANoticeOnPoll)
{
    const StreamId s = open(numberedWav());
    // An opened stream that has not been started reports done, the same status as one that has
    // finished.
    EXPECT_EQ(mixer.streamStatus(s), PlayStatus::done);
    EXPECT_EQ(render(100)[0], 0); // not started yet
    mixer.startStream(s);
    EXPECT_EQ(mixer.streamStatus(s), PlayStatus::playing);
    // One call asks for more than is decoded ahead, so the stream has to be refilled while it is
    // being mixed.
    const auto out = render(kFrames + 500);
    expectFileFrames(out, 0, 0, kFrames);
    for (int i = kFrames; i < kFrames + 500; ++i)
        ASSERT_EQ(out[i * 2], 0);
    EXPECT_EQ(mixer.streamStatus(s), PlayStatus::done);
    // 100000 frames at 44100 Hz come to 2267 ms, rounded down; the position stays at the end of
    // the file.
    EXPECT_EQ(mixer.streamPositionMs(s), kFrames * 1000LL / 44100);
    EXPECT_EQ(endNotices, 0);
    mixer.pollNotifications();
    EXPECT_EQ(endNotices, 1);
    mixer.pollNotifications();
    EXPECT_EQ(endNotices, 1);

    // Started again once ended, it plays from the beginning.
    mixer.startStream(s);
    expectFileFrames(render(1000), 0, 0, 1000);
}

TEST_F(AudioStreamTest, LoopCountPlaysTheFileAgain)
{
    const StreamId twice = open(numberedWav());
    mixer.setStreamLoopCount(twice, 2);
    mixer.startStream(twice);
    auto out = render(2 * kFrames + 100);
    expectFileFrames(out, 0, 0, kFrames);
    expectFileFrames(out, kFrames, 0, kFrames);
    EXPECT_EQ(out[(2 * kFrames + 50) * 2], 0);
    mixer.pollNotifications();
    EXPECT_EQ(endNotices, 1);
    mixer.closeStream(twice);

    const StreamId endless = open(numberedWav());
    mixer.setStreamLoopCount(endless, 0);
    mixer.startStream(endless);
    // Two full passes and then 44100 frames of the third, which is why the position below reads
    // 1000 ms and not the total time played.
    out = render(2 * kFrames + 44100);
    expectFileFrames(out, 2 * kFrames, 0, 44100);
    EXPECT_EQ(mixer.streamStatus(endless), PlayStatus::playing);
    EXPECT_EQ(mixer.streamPositionMs(endless), 1000); // the position runs round with the file
    mixer.pollNotifications();
    // Still the one notice from the first stream, as an endless stream never ends by itself.
    EXPECT_EQ(endNotices, 1);
}

TEST_F(AudioStreamTest, PositionPauseAndVolume)
{
    const StreamId s = open(numberedWav());
    // A position may be set before the start: 500 ms is frame 22050. The 4410 frames played next
    // add 100 ms.
    mixer.setStreamPositionMs(s, 500);
    EXPECT_EQ(mixer.streamPositionMs(s), 500);
    mixer.startStream(s);
    expectFileFrames(render(4410), 0, 22050, 4410);
    EXPECT_EQ(mixer.streamPositionMs(s), 600);

    mixer.pauseStream(s, true);
    EXPECT_EQ(mixer.streamStatus(s), PlayStatus::paused);
    // The pause gives silence without using up frames, so playback resumes at 22050 + 4410 =
    // 26460.
    const auto held = render(2000);
    for (int16_t v : held)
        ASSERT_EQ(v, 0);
    EXPECT_EQ(mixer.streamPositionMs(s), 600);
    mixer.pauseStream(s, false);
    expectFileFrames(render(100), 0, 26460, 100);

    // Moved while playing: on from the new place at once.
    mixer.setStreamPositionMs(s, 2000);
    expectFileFrames(render(100), 0, 88200, 100);

    mixer.setStreamVolume(s, 50);
    const auto half = render(10);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(half[i * 2], leftAt(88300 + i) / 2);
        ASSERT_EQ(half[i * 2 + 1], rightAt(88300 + i) / 2);
    }
}

TEST_F(AudioStreamTest, OtherRatesAndChannelsAreConverted)
{
    // One second at 22050 Hz, which has to fill 44100 output frames. A rate mistake would change
    // both the crossings counted and the point where silence begins.
    const auto original = fixtures::sine(1, 22050, 22050, 441, 8000);
    const StreamId s = open(fixtures::pcm16Wav(1, 22050, original));
    mixer.startStream(s);
    const auto out = render(2 * 44100);
    mixer.pollNotifications();
    EXPECT_EQ(endNotices, 1);
    // One second of 441 Hz in both channels, then silence.
    int crossings = 0;
    int peak = 0;
    for (int i = 1; i < 44100; ++i) {
        ASSERT_EQ(out[i * 2], out[i * 2 + 1]);
        if (out[(i - 1) * 2] < 0 && out[i * 2] >= 0)
            ++crossings;
        peak = std::max(peak, static_cast<int>(out[i * 2]));
    }
    EXPECT_NEAR(crossings, 441, 2);
    EXPECT_NEAR(peak, 8000, 160); // mono reaches both sides at full level
    // Leaves 100 frames for the converted sound to run out before silence is required.
    for (int i = 44100 + 100; i < 2 * 44100; ++i)
        ASSERT_EQ(out[i * 2], 0);
}

TEST_F(AudioStreamTest, CompressedMusicStreams)
{
    const auto tone = fixtures::sine(2, 44100, 3 * 44100, 440, 10000);
    const Bytes mp3 = fixtures::encodeAudio("libmp3lame", "mp3", 2, 44100, tone);
    // The set-up's FFmpeg libraries bring the encoder.
    ASSERT_FALSE(mp3.empty()) << "libmp3lame is not available";
    const StreamId s = open(mp3);
    mixer.startStream(s);
    // Renders a second more than the tone lasts, so padding added by the encoder still fits and
    // the end is reached.
    const auto out = render(4 * 44100);
    double sum = 0;
    // Measures the second second only, away from the edges of the encoded tone. A sine of
    // amplitude 10000 has an RMS near 7071.
    for (int i = 44100; i < 2 * 44100; ++i)
        sum += static_cast<double>(out[i * 2]) * out[i * 2];
    EXPECT_NEAR(std::sqrt(sum / 44100), 10000 / std::sqrt(2.0), 700);
    mixer.pollNotifications();
    EXPECT_EQ(endNotices, 1);
}

TEST_F(AudioStreamTest, FeedStreamsPlayWhatTheCallerQueues)
{
    const StreamId s = mixer.openFeedStream();
    ASSERT_GE(s, 0);
    std::vector<int16_t> frames;
    for (int i = 0; i < 1000; ++i) {
        frames.push_back(leftAt(i));
        frames.push_back(rightAt(i));
    }
    // Counts are in frames, not samples, and the result is how many were accepted.
    EXPECT_EQ(mixer.feedStream(s, frames.data(), 1000), 1000);
    mixer.startStream(s);
    const auto out = render(1500);
    expectFileFrames(out, 0, 0, 1000);
    for (int i = 1000; i < 1500; ++i)
        ASSERT_EQ(out[i * 2], 0); // ran dry: silence, still playing
    // A feed stream cannot know that no more is coming, so running dry neither ends it nor raises
    // a notice.
    EXPECT_EQ(mixer.streamStatus(s), PlayStatus::playing);
    mixer.pollNotifications();
    EXPECT_EQ(endNotices, 0);

    // No more than four seconds are held.
    const std::vector<int16_t> lots(5 * 44100 * 2, 1);
    // The first 1000 frames have been played, so the queue is empty: of 220500 frames offered,
    // 176400 are taken. With the queue full, the next call takes none.
    EXPECT_EQ(mixer.feedStream(s, lots.data(), 5 * 44100), 4 * 44100);
    EXPECT_EQ(mixer.feedStream(s, lots.data(), 10), 0);
    // A stream that reads from a file accepts no fed frames.
    const int notAFeed = open(numberedWav());
    EXPECT_EQ(mixer.feedStream(notAFeed, lots.data(), 10), 0);
}

TEST_F(AudioStreamTest, RefusedFilesAndTooManyStreamsGiveNoStream)
{
    const Bytes garbage(4000, 0x33);
    EXPECT_EQ(mixer.openStream(std::make_unique<MemoryMediaSource>(garbage)), -1);
    EXPECT_EQ(mixer.openStream(nullptr), -1);
    std::vector<StreamId> streams;
    // Takes every place. File and feed streams share them, so both kinds of opening fail
    // afterwards.
    for (int i = 0; i < AudioMixer::kMaxStreams; ++i)
        streams.push_back(open(numberedWav()));
    EXPECT_EQ(mixer.openStream(std::make_unique<MemoryMediaSource>(numberedWav())), -1);
    EXPECT_EQ(mixer.openFeedStream(), -1);
    mixer.closeStream(streams[3]);
    EXPECT_EQ(mixer.streamStatus(streams[3]), PlayStatus::done);
    EXPECT_EQ(mixer.streamPositionMs(streams[3]), -1);
    // The closed place is the only free one, so its id is handed out again. An old copy of that id
    // now refers to the new stream.
    EXPECT_EQ(mixer.openFeedStream(), streams[3]);
}

} // namespace
