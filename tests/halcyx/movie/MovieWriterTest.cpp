// The movie writer: what it refuses, and a written movie read back by the
// movie decoder with its frames, colours and sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/MediaSource.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieWriter.h"

namespace {

using platform::MovieVideoCodec;
using platform::MovieWriter;
using platform::MovieWriterSettings;

// Checks which settings and calls the writer turns away, then sends solid-coloured frames and a
// tone through writer and decoder. Both tests take their settings from this helper, which fixes
// ten frames a second and leaves sound off unless a rate is given. The round trip adds a frame and
// its share of sound in turn, takes the bytes from finish, and lets a decoder step through them.
MovieWriterSettings settings(int32_t width, int32_t height, MovieVideoCodec codec, int32_t rate = 0,
                             int32_t channels = 0)
{
    MovieWriterSettings s;
    s.width = width;
    s.height = height;
    s.framesPerSecond = 10;
    s.codec = codec;
    s.sampleRate = rate;
    s.channels = channels;
    return s;
}

TEST(MovieWriterTest, BadSettingsAndMisuseAreRefused)
{
    // Each case spoils one value in otherwise workable settings, so a null writer can be put down
    // to that value.
    struct Case {
        const char* what;
        MovieWriterSettings settings;
    } const cases[] = {
        {"no width", settings(0, 48, MovieVideoCodec::mpeg4)},
        {"odd height", settings(64, 47, MovieVideoCodec::mpeg4)},
        {"too wide", settings(8192, 48, MovieVideoCodec::vp8)},
        {"three channels", settings(64, 48, MovieVideoCodec::mpeg4, 22050, 3)},
        {"sound without channels", settings(64, 48, MovieVideoCodec::mpeg4, 22050, 0)},
        {"negative rate", settings(64, 48, MovieVideoCodec::mpeg4, -1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MovieWriter::create(c.settings), nullptr);
    }

    std::unique_ptr<MovieWriter> silent = MovieWriter::create(settings(64, 48, MovieVideoCodec::mpeg4));
    ASSERT_TRUE(silent);
    const int16_t samples[2] = {};
    EXPECT_FALSE(silent->addSound(samples, 2));
    std::vector<uint32_t> pixels(64 * 48);
    // A row step of 63 pixels is shorter than the 64-pixel width. The refused frame does not count
    // as one, so finish still has nothing to return.
    EXPECT_FALSE(silent->addFrame(pixels.data(), 63));
    // A movie needs a frame.
    EXPECT_TRUE(silent->finish().empty());
    // The row step is right this time; the frame is refused because finish has been called.
    EXPECT_FALSE(silent->addFrame(pixels.data(), 64));
}

TEST(MovieWriterTest, WrittenMoviesPlayBackFrameByFrame)
{
    // Any two of these differ widely in some channel, so a wrong frame shows. So do swapped
    // channels: 0xc83232 has red 200 and blue 50, and a swap would put both off by 150.
    const uint32_t colours[] = {0xc83232, 0x32c832, 0x3232c8, 0xe6d23c};
    for (MovieVideoCodec codec : {MovieVideoCodec::vp8, MovieVideoCodec::mpeg4}) {
        SCOPED_TRACE(codec == MovieVideoCodec::vp8 ? "vp8" : "mpeg4");
        std::unique_ptr<MovieWriter> writer = MovieWriter::create(settings(64, 48, codec, 22050, 2));
        ASSERT_TRUE(writer);
        // Rows 80 pixels apart, of which the frame uses the first 64.
        std::vector<uint32_t> pixels(80 * 48);
        // Sound for one frame: 22050 / 10 = 2205 samples for each of two channels. addSound counts
        // samples per channel, hence 2205 below and not 4410.
        std::vector<int16_t> sound(2205 * 2, 0);
        // i / 2 is the index within a channel, so left and right get the same square wave: 25
        // samples high, 25 low, which is 441 Hz.
        for (size_t i = 0; i < sound.size(); ++i)
            sound[i] = static_cast<int16_t>(i / 2 % 50 < 25 ? 9000 : -9000);
        for (uint32_t colour : colours) {
            std::fill(pixels.begin(), pixels.end(), colour);
            ASSERT_TRUE(writer->addFrame(pixels.data(), 80));
            ASSERT_TRUE(writer->addSound(sound.data(), 2205));
        }
        std::vector<uint8_t> bytes = writer->finish();
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(writer->finish().empty());

        // The decoder is given the mixer's address, so the mixer is declared first and destroyed
        // last.
        platform::AudioMixer mixer;
        std::unique_ptr<platform::MovieDecoder> movie =
            platform::MovieDecoder::open(std::make_unique<platform::MemoryMediaSource>(std::move(bytes)), &mixer);
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->width(), 64);
        EXPECT_EQ(movie->height(), 48);
        EXPECT_EQ(movie->frameCount(), 4);
        EXPECT_TRUE(movie->hasSound());
        std::vector<uint32_t> out(64 * 48);
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(movie->decodeFrame());
            ASSERT_TRUE(movie->copyToBuffer(reinterpret_cast<uint8_t*>(out.data()), 64 * 4, 64, 48, 0, 0,
                                            platform::MoviePixelFormat::xrgb8888));
            const uint32_t got = out[24 * 64 + 32];
            // Lossy coding shifts colours a little, so each channel of the middle pixel may be off
            // by 16. The unused top byte is not compared.
            for (int shift : {16, 8, 0})
                EXPECT_LE(
                    std::abs(static_cast<int>(got >> shift & 0xFF) - static_cast<int>(colours[frame] >> shift & 0xFF)),
                    16)
                    << std::hex << got;
            if (frame < 3)
                movie->nextFrame();
        }
    }
}

} // namespace
