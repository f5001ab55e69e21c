// The built-in content's movie and sounds, as the content generator wrote
// them into the build's data folder: the test movie played through the movie
// player into an 800 x 600 back buffer, the sounds decoded by the sound layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/movie/MoviePlayer.h"
#include "tests/halcyx/movie/MovieTestSupport.h"
#include "halcyx/sound/SoundDecode.h"
#include "halcyx/sound/SoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFile.h"
#include "tests/halcyx/time/FakeTicks.h"
#include "tests/support/TestPaths.h"

namespace halcyx::test {
namespace {

// The shift binds tighter than the mask: 0xd04030 with shift 16 gives 0xd0, or 208.
int channel(uint32_t colour, int shift)
{
    return static_cast<int>(colour >> shift & 0xFF);
}

void expectColourNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Red, green and blue are compared one by one, so an error in one cannot be hidden by another.
    // The top byte is ignored, which lets expected colours be written without alpha.
    for (int shift : {16, 8, 0})
        EXPECT_LE(std::abs(channel(actual, shift) - channel(expected, shift)), tolerance)
            << std::hex << "got 0x" << (actual & 0xFFFFFF) << ", want 0x" << expected;
}

class GeneratedMediaTest : public ::testing::Test {
protected:
    // Runs once for the suite; the file manager is global and only its search path is set again
    // for each test.
    static void SetUpTestSuite()
    {
        fileManager.setCreated(true);
        fileManager.create();
    }

    void SetUp() override
    {
        fileManager.setSearchPath(WideString::fromUtf8(KYV_DATA_DIR.c_str()));
        // Time starts at 0 and moves only when a test advances it, so the frames shown do not
        // depend on the speed of the machine.
        testticks::install(0);
        // Selected before init. With this mixer the test itself asks for sound by calling render,
        // and can examine the samples.
        soundManager.useOfflineMixer(true);
        ASSERT_TRUE(soundManager.init());
    }

    void TearDown() override
    {
        // The reverse of SetUp: the sound manager shuts down while the fake clock is still
        // installed.
        soundManager.uninit();
        testticks::uninstall();
    }
};

// The test movie: 320 x 240, 30 frames; bars of these colours, 80 pixels
// wide, move 8 pixels right a frame over rows 0..199; on frame n the counter
// cells 0..n (10 pixels apart from x = 10, rows 208..231) are lit.
constexpr uint32_t kBarColours[] = {0xd04030, 0x40b040, 0x3060d0, 0xe0c040};
constexpr uint32_t kMovieBackground = 0x102030;

TEST_F(GeneratedMediaTest, TheTestMoviePlaysCentredFrameByFrameWithItsSound)
{
    // The whole buffer is painted first, so that a pixel written outside the movie's rectangle can
    // be noticed.
    RefPtr<Image> back = makeRef<Image32>(Size{800, 600});
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            back->setPixel(Point{x, y}, Color32::fromValue(0xFF000000u | kMovieBackground));
    RefPtr<Display> display = makeRef<ImageDisplay>(back);
    MoviePlayer player;
    ASSERT_TRUE(player.play(display.get(), {WideString("core/movies/test.mkv")}));
    ASSERT_EQ(player.movieWidth(), 320);
    ASSERT_EQ(player.movieHeight(), 240);

    // Converts movie coordinates to buffer coordinates. The centred picture starts at ((800 - 320)
    // / 2, (600 - 240) / 2) = (240, 180).
    const auto at = [&](int32_t movieX, int32_t movieY) {
        return back->getPixel(Point{240 + movieX, 180 + movieY}).value();
    };
    RecordingWindow window;
    int shown = 0;
    int peak = 0;
    // Room for 882 stereo frames, which is 20 ms at 44100 Hz and matches the clock step in the
    // loop.
    std::vector<int16_t> out(882 * 2);
    // The limit of 500 steps, 10 seconds of fake time, keeps a movie that never finishes from
    // hanging the test.
    for (int i = 0; i < 500 && !player.isDone(); ++i) {
        player.update(window);
        // A region beyond those already counted means that this update showed a frame; steps
        // between frames add none and skip the checks.
        if (window.regions.size() > static_cast<size_t>(shown)) {
            SCOPED_TRACE("frame " + std::to_string(shown));
            const Region& region = window.regions.back();
            ASSERT_EQ(region.count(), 1u);
            // Right and bottom are exclusive: 240 + 320 = 560 and 180 + 240 = 420.
            const Rect r = region.rects().front();
            EXPECT_EQ(r.left, 240);
            EXPECT_EQ(r.top, 180);
            EXPECT_EQ(r.right, 560);
            EXPECT_EQ(r.bottom, 420);
            // Samples the middle of each bar, 40 pixels from its left edge, wrapping at the
            // movie's width. On frame 10 the last bar is read at (80 + 40 + 240) % 320 = 40.
            for (int band = 0; band < 4; ++band)
                expectColourNear(at((shown * 8 + 40 + band * 80) % 320, 100), kBarColours[band], 24);
            // The counter shows which frame this is: frames neither skipped nor repeated.
            for (int cell = 0; cell < 30; ++cell) {
                // Reads the green channel inside the cell: 4 pixels from its left edge, on row 220
                // of 208..231.
                const int level = channel(at(10 + cell * 10 + 4, 220), 8);
                if (cell <= shown)
                    EXPECT_GT(level, 200) << "cell " << cell;
                else
                    EXPECT_LT(level, 100) << "cell " << cell;
            }
            // One point just beyond each edge: left, top, right and bottom. They must still show
            // the colour painted at the start.
            for (const Point p : {Point{239, 180}, Point{240, 179}, Point{560, 419}, Point{559, 420}})
                expectColourNear(back->getPixel(p).value(), kMovieBackground, 8);
            ++shown;
        }
        // Clock and mixer advance by the same 20 ms, so picture and sound stay in step.
        testticks::advance(20);
        soundManager.getDigitalDriver()->render(out.data(), 882);
        for (int16_t s : out)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_EQ(shown, 30);
    EXPECT_TRUE(player.isDone());
    // Its tone went through the sound manager's mixer.
    EXPECT_GT(peak, 1000);
}

TEST_F(GeneratedMediaTest, TheSoundsDecodeToTheirLengthAndAreHeard)
{
    // The frame counts stand for durations: 882 / 22050 is 40 ms, 2646 / 22050 is 120 ms and 44100
    // / 44100 is one second.
    struct Case {
        const char* name;
        int32_t rate;
        int32_t channels;
        int64_t frames;
    } const cases[] = {
        {"core/sound/gui/click.wav", 22050, 1, 882},
        {"core/sound/gui/select.wav", 22050, 1, 2646},
        {"core/sound/test/tone440.wav", 44100, 2, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::vector<uint8_t>> bytes = decodeSoundFile(WideString(c.name));
        // Must be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(bytes.has_value());
        const platform::AudioFileInfo info = platform::inspectAudioFile(bytes->data(), bytes->size());
        EXPECT_EQ(info.kind, platform::AudioFileKind::pcmWav);
        EXPECT_EQ(info.bitsPerSample, 16);
        platform::MemoryMediaSource source(bytes->data(), bytes->size());
        const std::shared_ptr<const platform::PcmBuffer> pcm = platform::decodeAudio(source);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->sampleRate, c.rate);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->frames(), c.frames);
        // The peak is taken over the samples of all channels together.
        int peak = 0;
        for (int16_t s : pcm->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Clearly audible, yet not clipped.
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        // Faded in: no click at the start.
        EXPECT_LT(std::abs(static_cast<int>(pcm->samples.front())), 1000);
    }
}

} // namespace
} // namespace halcyx::test
