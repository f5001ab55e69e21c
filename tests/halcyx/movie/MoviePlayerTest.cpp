// The movie player: frames centred in the display's back buffer in its pixel
// format, the changed region handed to the window, movies in turn and
// skipped, and the failures that stop it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/audio/MediaFixtures.h"
#include "halcyx/display/Display.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image16.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/movie/MoviePlayer.h"
#include "tests/halcyx/movie/MovieTestSupport.h"
#include "halcyx/sound/SoundManager.h"
#include "tests/halcyx/file/FileSystemTestSupport.h"
#include "tests/halcyx/time/FakeTicks.h"
#include "tests/support/TestPaths.h"

namespace halcyx::test {
namespace {

constexpr uint32_t kBackground = 0x102030;

// Makes an 800 x 600 buffer of the given depth; any depth other than 32, 24 or 16 yields the
// palettised image. The red mask matters only at 16 bits, where 0xF800 goes with the six-bit green
// mask 0x7E0 and any other value with the five-bit 0x3E0.
RefPtr<Image> backBuffer(int bits, uint32_t redMask = 0)
{
    RefPtr<Image> image;
    const Size size{800, 600};
    if (bits == 32)
        image = makeRef<Image32>(size);
    else if (bits == 16)
        image = makeRef<Image16>(PixelFormat(16, redMask, redMask == 0xF800 ? 0x7E0 : 0x3E0, 0x1F), size);
    else if (bits == 24)
        image = makeRef<Image24>(size);
    else
        image = makeRef<Image8Pal>(size);
    // The palettised buffer is left as it was made; the test that uses it reads no pixels.
    if (bits >= 16)
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x)
                image->setPixel(Point{x, y}, Color32::fromValue(0xFF000000u | kBackground));
    return image;
}

// Compares channel by channel and ignores alpha. The caller picks a tolerance that covers the loss
// from both movie coding and pixel format.
void expectColourNear(Color32 actual, uint32_t expected, int tolerance, const char* where)
{
    const uint32_t rgb = actual.value() & 0xFFFFFF;
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>(rgb >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << where << std::hex << ": got 0x" << rgb << ", want 0x" << expected;
    }
}

// Writes the image as an RGB PNG file, for a person to look at.
void writePng(Image& image, const std::string& path)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    // The picture is only an aid for people, so a file that cannot be opened is passed over
    // without failing the test.
    if (!out)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 on the first pass. When libpng meets an error it jumps back here with
    // another value, and control goes straight to the clean-up below.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // libpng needs this order: header fields set, info written, then the rows from top to
        // bottom, and the end last.
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(image.width()) * 3);
        for (int32_t y = 0; y < image.height(); ++y) {
            for (int32_t x = 0; x < image.width(); ++x) {
                const uint32_t c = image.getPixel(Point{x, y}).value();
                // PNG wants the bytes as red, green, blue; each cast keeps only the low eight bits
                // of the shifted value.
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    // Reached after success and after a libpng error alike, so both structures and the file are
    // released either way.
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

class MoviePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fileManager.setCreated(true);
        fileManager.create();
    }

    void SetUp() override
    {
        // Movies are written to this folder and the search path points at it, so tests can name
        // them without a path.
        folder_ = scratchFolder();
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));
        // The clock stands still unless a test advances it, which makes the number of updates per
        // frame repeatable.
        testticks::install(0);
        // Has to be chosen ahead of init; sound is then mixed only when a test calls render.
        soundManager.useOfflineMixer(true);
        ASSERT_TRUE(soundManager.init());
    }

    void TearDown() override
    {
        soundManager.uninit();
        testticks::uninstall();
    }

    // Encodes a small movie at run time and stores it in the scratch folder. Settings not given
    // here keep the fixture's defaults. The fixture must be set up first, since folder_ is empty
    // until then.
    void writeMovie(const std::string& name, int width, int height, int frames, bool withSound = false) const
    {
        fixtures::MovieSettings movie;
        movie.width = width;
        movie.height = height;
        movie.frames = frames;
        movie.withSound = withSound;
        const fixtures::Bytes bytes = fixtures::encodeMovie(movie);
        writeBytes(folder_ / name, std::string(bytes.begin(), bytes.end()));
    }

    // Updates the player every 20 ms of the clock, mixing 20 ms of sound
    // each time, until it is done; the loudest sample mixed.
    static int playToTheEnd(MoviePlayer& player, RecordingWindow& window)
    {
        int peak = 0;
        std::vector<int16_t> out(882 * 2);
        // Gives up after 200 steps, 4 seconds of fake time, so callers must check for themselves
        // that the movie finished.
        for (int i = 0; i < 200 && !player.isDone(); ++i) {
            player.update(window);
            testticks::advance(20);
            // 882 stereo frames at 44100 Hz are the same 20 ms the clock has just moved.
            soundManager.getDigitalDriver()->render(out.data(), 882);
            for (int16_t s : out)
                peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }

    std::filesystem::path folder_;
};

TEST_F(MoviePlayerTest, FramesLandCentredInTheBackBufferInItsFormat)
{
    writeMovie("intro.mkv", 640, 480, 3);
    struct Case {
        const char* what;
        int bits;
        uint32_t redMask;
        // A five-bit channel moves in steps of about 8 out of 255, so the 16-bit formats are
        // allowed a wider error than the 32-bit one.
        int tolerance;
    } const cases[] = {{"32-bit", 32, 0, 12}, {"565", 16, 0xF800, 16}, {"555", 16, 0x7C00, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each format gets a freshly painted buffer and a new player, so no pixels carry over from
        // the case before.
        RefPtr<Image> back = backBuffer(c.bits, c.redMask);
        RefPtr<Display> display = makeRef<ImageDisplay>(back);
        MoviePlayer player;
        ASSERT_TRUE(player.play(display.get(), {WideString("intro.mkv")}));
        EXPECT_EQ(player.movieWidth(), 640);
        EXPECT_EQ(player.movieHeight(), 480);
        EXPECT_FALSE(player.isDone());

        RecordingWindow window;
        int shown = 0;
        for (int i = 0; i < 100 && !player.isDone(); ++i) {
            player.update(window);
            // Most updates may fall between two frames; only a newly recorded region marks a frame
            // to check, and shown is that frame's number.
            if (window.regions.size() > static_cast<size_t>(shown)) {
                // A new frame: the whole 640 x 480 picture at (80, 60).
                const Region& region = window.regions.back();
                ASSERT_EQ(region.count(), 1u);
                // Centring gives (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60; the exclusive far
                // edges are 80 + 640 = 720 and 60 + 480 = 540.
                const Rect r = region.rects().front();
                EXPECT_EQ(r.left, 80);
                EXPECT_EQ(r.top, 60);
                EXPECT_EQ(r.right, 720);
                EXPECT_EQ(r.bottom, 540);
                for (int q = 0; q < 4; ++q) {
                    // The centre of quadrant q, with q % 2 as its column and q / 2 as its row. For
                    // q = 3 that is (80 + 160 + 320, 60 + 120 + 240) = (560, 420).
                    const Point p{80 + 160 + (q % 2) * 320, 60 + 120 + (q / 2) * 240};
                    expectColourNear(back->getPixel(p), fixtures::quadrantColour(shown, q), c.tolerance, "quadrant");
                }
                // The nearest pixels outside the left, top, right and bottom edges; a picture one
                // pixel off or too large would paint over one of them.
                for (const Point p : {Point{79, 60}, Point{80, 59}, Point{720, 539}, Point{719, 540}})
                    expectColourNear(back->getPixel(p), kBackground, 8, "outside");
                ++shown;
                // shown has already been raised, so this saves the second frame, and only in the
                // 32-bit case.
                if (shown == 2 && c.bits == 32)
                    writePng(*back, std::string(KYV_TEST_OUTPUT_DIR) + "/movie-frame.png");
            }
            testticks::advance(20);
        }
        EXPECT_EQ(shown, 3);
        EXPECT_TRUE(player.isDone());
        player.close();
        // Closing a finished player must not make it look busy again.
        EXPECT_TRUE(player.isDone());
    }
}

TEST_F(MoviePlayerTest, MoviesPlayInTurnAndCanBeSkipped)
{
    // Only the first movie has sound, so the peak measured over both must come from it.
    writeMovie("first.mkv", 64, 64, 4, true);
    writeMovie("second.mkv", 32, 48, 3);
    const std::vector<WideString> movies = {WideString("first.mkv"), WideString("second.mkv")};
    RefPtr<Image> back = backBuffer(32);
    RefPtr<Display> display = makeRef<ImageDisplay>(back);

    {
        // The inner block destroys this player before another one starts on the same display.
        MoviePlayer player;
        ASSERT_TRUE(player.play(display.get(), movies));
        RecordingWindow window;
        const int peak = playToTheEnd(player, window);
        const std::vector<Region>& regions = window.regions;
        // The first movie's sound went through the sound manager's mixer.
        EXPECT_GT(peak, 1000);
        // Four frames of the first movie and three of the second, with none lost at the
        // change-over.
        ASSERT_EQ(regions.size(), 7u);
        // A 64 x 64 picture is centred at ((800 - 64) / 2, (600 - 64) / 2) = (368, 268).
        EXPECT_EQ(regions[0].rects().front().left, 368);
        EXPECT_EQ(regions[0].rects().front().top, 268);
        // Region 4 is the second movie's first frame. At 32 x 48 it starts at (384, 276) and ends
        // at row 276 + 48 = 324, so the position is worked out anew for each movie.
        EXPECT_EQ(regions[4].rects().front().left, 384);
        EXPECT_EQ(regions[4].rects().front().top, 276);
        EXPECT_EQ(regions[4].rects().front().bottom, 324);
        // One past the last movie: the index counts on when the list is finished.
        EXPECT_EQ(player.index(), 2);
    }

    MoviePlayer player;
    ASSERT_TRUE(player.play(display.get(), movies));
    RecordingWindow window;
    // The clock has not moved, yet the first frame is due at once.
    player.update(window);
    EXPECT_EQ(window.regions.size(), 1u);
    player.nextMovie();
    EXPECT_EQ(player.index(), 1);
    // The new size is known before any update, so nextMovie itself opens the following movie.
    EXPECT_EQ(player.movieWidth(), 32);
    EXPECT_FALSE(player.isDone());
    player.update(window);
    ASSERT_EQ(window.regions.size(), 2u);
    EXPECT_EQ(window.regions.back().rects().front().left, 384);
    // Skipping the last movie leaves nothing to play and ends the player.
    player.nextMovie();
    EXPECT_TRUE(player.isDone());
    player.close();
    // Unlike finishing or skipping, close puts the index back to the start.
    EXPECT_EQ(player.index(), 0);
}

TEST_F(MoviePlayerTest, BuffersOfOtherFormatsOrNoneStopTheMovie)
{
    writeMovie("intro.mkv", 64, 64, 2);
    struct Case {
        const char* what;
        int bits; // 0: no back buffer
        const char* warning;
    } const cases[] = {
        {"24-bit", 24, "invalid surface"},
        {"palettised", 8, "invalid surface"},
        {"no back buffer", 0, "Movie Player could not lock display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Display> display = makeRef<ImageDisplay>(c.bits ? backBuffer(c.bits) : RefPtr<Image>());
        MoviePlayer player;
        // play succeeds even for these buffers; the format is found out only when a frame is to be
        // drawn.
        ASSERT_TRUE(player.play(display.get(), {WideString("intro.mkv")}));
        // Created after play, so the warning it sees comes from the update.
        WarningCapture warnings;
        RecordingWindow window;
        player.update(window);
        EXPECT_TRUE(warnings.saw(c.warning));
        EXPECT_TRUE(player.isDone());
        EXPECT_TRUE(window.regions.empty());
        // The failing path must also give back the buffer's lock. Without a back buffer the
        // pointer is null and there is no lock to check.
        if (Image* back = display->getBackBuffer()) {
            EXPECT_EQ(back->lockCount(), 0);
        }
    }
}

TEST_F(MoviePlayerTest, WhatCannotBePlayedLeavesTheSoundAlone)
{
    writeBytes(folder_ / "hum.wav", [] {
        // One second of mono sound at a constant level of 9000.
        const fixtures::Bytes b = fixtures::pcm16Wav(1, 44100, std::vector<int16_t>(44100, 9000));
        return std::string(b.begin(), b.end());
    }());
    writeBytes(folder_ / "broken.mkv", "not a movie at all");
    writeMovie("intro.mkv", 64, 64, 2);
    soundManager.playSound(1, WideString("hum.wav"), true, 2);
    // Confirms that the sound really started; otherwise the later checks that it plays on or stops
    // would prove nothing.
    ASSERT_TRUE(soundManager.isSoundPlaying(1));
    RefPtr<Display> display = makeRef<ImageDisplay>(backBuffer(32));

    MoviePlayer player;
    // An empty list is refused and leaves the player done.
    EXPECT_FALSE(player.play(display.get(), {}));
    EXPECT_TRUE(player.isDone());
    for (const char* name : {"missing.mkv", "broken.mkv"}) {
        SCOPED_TRACE(name);
        WarningCapture warnings;
        // The playable movie in second place does not help: play fails when the first cannot be
        // opened.
        EXPECT_FALSE(player.play(display.get(), {WideString(name), WideString("intro.mkv")}));
        EXPECT_TRUE(warnings.saw("Couldn't open bink file"));
        EXPECT_TRUE(player.isDone());
    }
    // After three refused attempts the sound still plays, so play must not stop it until a movie
    // has opened.
    EXPECT_TRUE(soundManager.isSoundPlaying(1));

    // A movie that opens stops every sound.
    EXPECT_TRUE(player.play(display.get(), {WideString("intro.mkv")}));
    EXPECT_FALSE(soundManager.isSoundPlaying(1));
    EXPECT_FALSE(soundManager.isMusicOn());
}

} // namespace
} // namespace halcyx::test
