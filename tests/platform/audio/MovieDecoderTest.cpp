// Movies: frames decoded into 16- and 32-bit surfaces at the right place
// with the right colours, paced by their time stamps, with their sound
// through the mixer; other files refused.
#include "platform/movie/MovieDecoder.h"

#include "platform/audio/AudioDevice.h"

#include "tests/platform/audio/MediaFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace platform;
using fixtures::Bytes;

namespace {

const Bytes& silentMovie()
{
    static const Bytes bytes = fixtures::encodeMovie(fixtures::MovieSettings{});
    return bytes;
}

const Bytes& movieWithSound()
{
    static const Bytes bytes = [] {
        fixtures::MovieSettings movie;
        movie.withSound = true;
        return fixtures::encodeMovie(movie);
    }();
    return bytes;
}

std::unique_ptr<MovieDecoder> openMovie(const Bytes& bytes, AudioMixer* sound = nullptr)
{
    return MovieDecoder::open(std::make_unique<MemoryMediaSource>(bytes), sound);
}

struct FormatInfo {
    MoviePixelFormat format;
    int bytes;
    const char* name;
};
const FormatInfo kFormats[] = {
    {MoviePixelFormat::xrgb8888, 4, "32-bit"},
    {MoviePixelFormat::rgb565, 2, "565"},
    {MoviePixelFormat::rgb555, 2, "555"},
};

// A surface with a sentinel in every byte, and a pitch wider than its rows.
struct Surface {
    int width, height, bpp, pitch;
    std::vector<uint8_t> bytes;
    Surface(int w, int h, int bytesPerPixel)
        : width(w),
          height(h),
          bpp(bytesPerPixel),
          pitch(w * bytesPerPixel + 8),
          bytes(static_cast<size_t>(pitch) * h, 0xab)
    {
    }

    uint32_t raw(int x, int y) const
    {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bpp, bpp);
        return v;
    }
    uint32_t untouched() const { return bpp == 4 ? 0xababababu : 0xababu; }
};

uint32_t toRgb(uint32_t raw, MoviePixelFormat format)
{
    auto widen = [](uint32_t v, int bits) { return (v << (8 - bits)) | (v >> (2 * bits - 8)); };
    switch (format) {
    case MoviePixelFormat::xrgb8888:
        return raw & 0xffffff;
    case MoviePixelFormat::rgb565:
        return widen(raw >> 11 & 31, 5) << 16 | widen(raw >> 5 & 63, 6) << 8 | widen(raw & 31, 5);
    case MoviePixelFormat::rgb555:
        return widen(raw >> 10 & 31, 5) << 16 | widen(raw >> 5 & 31, 5) << 8 | widen(raw & 31, 5);
    }
    return 0;
}

void expectColourNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift : {16, 8, 0}) {
        const int a = actual >> shift & 0xff, e = expected >> shift & 0xff;
        EXPECT_LE(std::abs(a - e), tolerance) << std::hex << "got 0x" << actual << ", want 0x" << expected;
    }
}

TEST(MovieDecoderTest, FramesLandInTheSurfaceWithTheirColoursAndTimes)
{
    auto movie = openMovie(silentMovie());
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->width(), 64);
    EXPECT_EQ(movie->height(), 64);
    EXPECT_EQ(movie->frameCount(), 5);
    EXPECT_FALSE(movie->hasSound());
    EXPECT_TRUE(movie->changedRects().empty());

    constexpr int kX = 18, kY = 8;
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(movie->frameNumber(), frame);
        EXPECT_EQ(movie->frameTimeMs(), (frame - 1) * 100);
        ASSERT_TRUE(movie->decodeFrame());
        const auto rects = movie->changedRects();
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].width, 64);
        EXPECT_EQ(rects[0].height, 64);
        for (const FormatInfo& f : kFormats) {
            SCOPED_TRACE(f.name);
            Surface surface(100, 80, f.bytes);
            ASSERT_TRUE(movie->copyToBuffer(surface.bytes.data(), surface.pitch, surface.width, surface.height, kX, kY,
                                            f.format));
            for (int q = 0; q < 4; ++q) {
                const uint32_t raw = surface.raw(kX + 16 + (q % 2) * 32, kY + 16 + (q / 2) * 32);
                expectColourNear(toRgb(raw, f.format), fixtures::quadrantColour(frame - 1, q), 12);
                // The unused top bits stay clear.
                if (f.format == MoviePixelFormat::xrgb8888) {
                    EXPECT_EQ(raw >> 24, 0u);
                }
                if (f.format == MoviePixelFormat::rgb555) {
                    EXPECT_EQ(raw & 0x8000, 0u);
                }
            }
            // Nothing outside the frame's rectangle, nor in the row padding, is written.
            for (int y = 0; y < surface.height; ++y) {
                for (int x = 0; x < surface.width; ++x) {
                    if (x < kX || x >= kX + 64 || y < kY || y >= kY + 64) {
                        ASSERT_EQ(surface.raw(x, y), surface.untouched()) << x << "," << y;
                    }
                }
            }
            for (int y = 0; y < surface.height; ++y)
                ASSERT_EQ(surface.bytes[static_cast<size_t>(y) * surface.pitch + surface.width * f.bytes], 0xab);
        }
        if (frame < movie->frameCount())
            movie->nextFrame();
    }
    EXPECT_EQ(movie->frameNumber(), movie->frameCount());

    // Past the last frame there is nothing to decode, and the count stays.
    movie->nextFrame();
    EXPECT_FALSE(movie->shouldWait(0));
    EXPECT_FALSE(movie->decodeFrame());
    EXPECT_EQ(movie->frameCount(), 5);
    EXPECT_EQ(movie->frameTimeMs(), -1);
}

TEST(MovieDecoderTest, FramesAreShownWhenTheirTimeComesAndPauseHoldsTheClock)
{
    auto movie = openMovie(silentMovie());
    ASSERT_TRUE(movie);
    auto show = [&] {
        ASSERT_TRUE(movie->decodeFrame());
        movie->nextFrame();
    };
    EXPECT_FALSE(movie->shouldWait(1000)); // the first call starts the clock
    show();
    EXPECT_TRUE(movie->shouldWait(1050));
    EXPECT_TRUE(movie->shouldWait(1099));
    EXPECT_FALSE(movie->shouldWait(1100));
    show();
    movie->pause(true, 1150);
    EXPECT_TRUE(movie->shouldWait(1300)); // due at 1200, but held
    movie->pause(false, 1650);            // held for 500 ms: due at 1700
    EXPECT_TRUE(movie->shouldWait(1690));
    EXPECT_FALSE(movie->shouldWait(1700));
    show();
    // Skipping a frame without decoding it moves on to the next one.
    movie->nextFrame();
    EXPECT_EQ(movie->frameNumber(), 5);
    EXPECT_EQ(movie->frameTimeMs(), 400);
}

TEST(MovieDecoderTest, CopiesAreCutToTheSurface)
{
    auto movie = openMovie(silentMovie());
    ASSERT_TRUE(movie);
    Surface surface(40, 30, 4);
    // Nothing decoded yet.
    EXPECT_FALSE(movie->copyToBuffer(surface.bytes.data(), surface.pitch, 40, 30, 0, 0, MoviePixelFormat::xrgb8888));
    ASSERT_TRUE(movie->decodeFrame());

    // Larger than the surface and hanging over its top left.
    ASSERT_TRUE(movie->copyToBuffer(surface.bytes.data(), surface.pitch, 40, 30, -10, -20, MoviePixelFormat::xrgb8888));
    expectColourNear(surface.raw(0, 0), fixtures::quadrantColour(0, 0), 12);   // movie (10, 20)
    expectColourNear(surface.raw(39, 29), fixtures::quadrantColour(0, 3), 12); // movie (49, 49)
    expectColourNear(surface.raw(39, 0), fixtures::quadrantColour(0, 1), 12);  // movie (49, 20)

    // Entirely outside: nothing written, but no failure either.
    Surface untouched(40, 30, 2);
    for (auto [x, y] : {std::pair{40, 0}, std::pair{-64, 0}, std::pair{0, 30}, std::pair{0, -64}}) {
        EXPECT_TRUE(
            movie->copyToBuffer(untouched.bytes.data(), untouched.pitch, 40, 30, x, y, MoviePixelFormat::rgb565));
    }
    for (uint8_t b : untouched.bytes)
        ASSERT_EQ(b, 0xab);

    // A surface whose rows are shorter than its width, or no surface at all.
    EXPECT_FALSE(movie->copyToBuffer(surface.bytes.data(), 40 * 4 - 1, 40, 30, 0, 0, MoviePixelFormat::xrgb8888));
    EXPECT_FALSE(movie->copyToBuffer(nullptr, surface.pitch, 40, 30, 0, 0, MoviePixelFormat::xrgb8888));
    EXPECT_FALSE(movie->copyToBuffer(surface.bytes.data(), surface.pitch, 0, 30, 0, 0, MoviePixelFormat::xrgb8888));
}

TEST(MovieDecoderTest, SoundPlaysThroughTheMixerFromTheFirstFrame)
{
    auto device = AudioDevice::openOffline();
    AudioMixer& mixer = device->mixer();
    auto movie = openMovie(movieWithSound(), &mixer);
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->hasSound());
    EXPECT_EQ(movie->frameCount(), 5);
    EXPECT_EQ(mixer.streamStatus(0), PlayStatus::done); // not before the clock starts

    for (int frame = 1; frame <= 5; ++frame) {
        movie->shouldWait(static_cast<uint64_t>(frame - 1) * 100);
        ASSERT_TRUE(movie->decodeFrame());
        if (frame < 5)
            movie->nextFrame();
    }
    EXPECT_EQ(mixer.streamStatus(0), PlayStatus::playing);
    movie->nextFrame();
    EXPECT_FALSE(movie->decodeFrame()); // reads to the end, flushing the last of the sound

    std::vector<int16_t> out(44100 * 2);
    device->render(out.data(), 44100);
    // Half a second of a 440 Hz tone at 12000, in both channels, then silence.
    double sum = 0;
    int crossings = 0;
    for (int i = 1; i < 22050; ++i) {
        ASSERT_EQ(out[i * 2], out[i * 2 + 1]);
        sum += static_cast<double>(out[i * 2]) * out[i * 2];
        if (out[(i - 1) * 2] < 0 && out[i * 2] >= 0)
            ++crossings;
    }
    EXPECT_NEAR(std::sqrt(sum / 22050), 12000 / std::sqrt(2.0), 300);
    EXPECT_NEAR(crossings, 220, 2);
    for (int i = 22050 + 100; i < 44100; ++i)
        ASSERT_EQ(out[i * 2], 0);

    // Closing the movie closes its sound.
    movie.reset();
    EXPECT_EQ(mixer.streamPositionMs(0), -1);

    // Without a mixer the same movie plays silently.
    auto silent = openMovie(movieWithSound());
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->hasSound());
    EXPECT_TRUE(silent->decodeFrame());
}

TEST(MovieDecoderTest, OtherFilesAreRefused)
{
    const Bytes wav = fixtures::pcm16Wav(1, 22050, std::vector<int16_t>(1000, 5));
    const Bytes garbage(5000, 0x42);
    const Bytes cut(silentMovie().begin(), silentMovie().begin() + 100);
    fixtures::MovieSettings otherContainer; // the same frames in a container movies do not come in
    otherContainer.container = "avi";
    fixtures::MovieSettings otherCodec; // a video codec movies do not use
    otherCodec.videoEncoder = "ffv1";
    EXPECT_FALSE(openMovie(fixtures::encodeMovie(otherContainer)));
    EXPECT_FALSE(openMovie(fixtures::encodeMovie(otherCodec)));
    EXPECT_FALSE(openMovie(wav));
    EXPECT_FALSE(openMovie(garbage));
    EXPECT_FALSE(openMovie(cut));
    EXPECT_FALSE(openMovie({}));
    EXPECT_FALSE(MovieDecoder::open(nullptr, nullptr));
}

} // namespace
