// The movie window over movies written by the test: playback starts at the
// first paint, frames reach the display, keys and clicks skip one movie each,
// and every way of ending closes the window with Cancel and brings the
// cursor back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/WMovieWindow.h"
#include "halcyx/window/ExitCode.h"
#include "platform/movie/MovieWriter.h"
#include "tests/common/ShellTestSupport.h"
#include "tests/support/window/WindowTestBed.h"
#include "tests/support/KeyCodes.h"

namespace kyv {
namespace {

using namespace halcyx;
using namespace kyv::test;

// Colours are 0xRRGGBB. Red is 200, 50, 50, so two of these colours differ by 150 in two channels,
// far more than near() lets pass.
constexpr uint32_t kRed = 0xc83232;
constexpr uint32_t kGreen = 0x32c832;
constexpr uint32_t kBlue = 0x3232c8;

constexpr uint8_t kKeyReturn = 10;
using testkeys::kKeyEscape;
constexpr uint8_t kKeySpace = 32;
constexpr uint8_t kKeyA = 65;
constexpr uint8_t kKeyPadEnter = 155;

std::vector<WideString> names(std::initializer_list<const char*> list)
{
    std::vector<WideString> out;
    for (const char* name : list)
        out.emplace_back(name);
    return out;
}

// Compares channel by channel with a tolerance of 16, because the lossy movie codec does not give
// colours back exactly. For kRed the red channel may be 184 to 216. The top byte of the pixel is
// masked off.
bool near(Color32 pixel, uint32_t colour)
{
    const uint32_t got = pixel.value() & 0xFFFFFF;
    for (int shift : {16, 8, 0}) {
        // The casts to int come before the subtraction; unsigned values would wrap when the pixel
        // is darker than the wanted colour.
        if (std::abs(static_cast<int>(got >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) > 16)
            return false;
    }
    return true;
}

class MovieWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = scratchFolder();
        search_ = std::make_unique<SearchPathScope>(folder_);
    }
    void TearDown() override { search_.reset(); }

    // A 64 x 48 movie of one colour at 10 frames a second.
    void writeMovie(const char* name, int frames, uint32_t colour)
    {
        platform::MovieWriterSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.framesPerSecond = 10;
        settings.codec = platform::MovieVideoCodec::mpeg4;
        // A failed ASSERT leaves this helper only; the calling test runs on without the movie.
        std::unique_ptr<platform::MovieWriter> writer = platform::MovieWriter::create(settings);
        ASSERT_TRUE(writer);
        std::vector<uint32_t> pixels(64 * 48, colour);
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(writer->addFrame(pixels.data(), 64));
        const std::vector<uint8_t> bytes = writer->finish();
        ASSERT_FALSE(bytes.empty());
        // The name, such as movie/a.mkv, is also what the window is given; the search path set in
        // SetUp connects the two.
        writeBytes(folder_ / name, std::string(bytes.begin(), bytes.end()));
    }

    // A window as large as the screen, given the names to play.
    WMovieWindow* movieWindow(const std::vector<WideString>& list)
    {
        // Not deleted by the tests: the manager owns the window and deletes it in a frame after it
        // has closed.
        auto* window = new WMovieWindow(&bed_.manager(), Rect{0, 0, 800, 600});
        window->playMovies(list);
        return window;
    }

    fs::path folder_;
    std::unique_ptr<SearchPathScope> search_;
    windowtest::WindowTestBed bed_;
};

TEST_F(MovieWindowTest, PlaybackThatCannotStartClosesAtTheFirstPaint)
{
    // This movie can be played, so the second case shows that a missing first movie is not passed
    // over, and the third that the stop request alone prevents playback.
    writeMovie("movie/a.mkv", 5, kRed);
    struct Case {
        const char* what;
        std::vector<WideString> list;
        bool stop;
        int32_t frames; // frames painted by the run
    } const cases[] = {
        {"empty list", {}, false, 1},
        {"first movie missing", names({"movie/none.bik", "movie/a.mkv"}), false, 1},
        {"stop asked before the first paint", names({"movie/a.mkv"}), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        halcyx::test::WarningCapture warnings;
        // Filled white, so that a black pixel afterwards must come from a paint of the window.
        bed_.display().fill(Color32::white);
        WMovieWindow* window = movieWindow(c.list);
        EXPECT_FALSE(bed_.manager().isCursorShown());
        if (c.stop)
            window->requestStop();
        const int32_t framesBefore = bed_.app().framesDrawn();
        EXPECT_EQ(window->runModal(), kExitCancel);
        ASSERT_EQ(bed_.app().exitCode(), 0) << "no run ended by the frame limit";
        EXPECT_EQ(bed_.app().framesDrawn() - framesBefore, c.frames);
        EXPECT_TRUE(bed_.manager().isCursorShown());
        if (c.frames == 1) {
            EXPECT_EQ(bed_.display().pixel(10, 10).value() & 0xFFFFFF, 0u) << "painted black first";
        }
        // Compares two truth values: the warning has to appear for the missing movie and has to be
        // absent in the other two cases.
        EXPECT_EQ(warnings.saw("Couldn't open bink file"), std::string(c.what) == "first movie missing");
        // The closed window is deleted in this frame, so the next case starts with no window.
        bed_.frames(1);
        EXPECT_EQ(bed_.manager().firstChild(), nullptr);
    }
}

TEST_F(MovieWindowTest, FramesReachTheDisplayAndAMovieThatWillNotOpenEndsTheList)
{
    writeMovie("movie/a.mkv", 3, kRed);
    writeMovie("movie/c.mkv", 30, kGreen);
    WMovieWindow* window = movieWindow(names({"movie/a.mkv", "movie/missing.mkv", "movie/c.mkv"}));
    bool playing = false, hidden = false;
    Color32 middle, corner;
    // The probe runs inside runModal and stores what it sees in locals, because the window has
    // closed by the time of the checks.
    bed_.input().idle(3).then([&] {
        playing = window->playbackStarted();
        hidden = !bed_.manager().isCursorShown();
        middle = bed_.display().pixel(400, 300);
        // The centre lies in the picture; the corner is expected black, as the picture does not
        // fill the window.
        corner = bed_.display().pixel(10, 10);
    });
    halcyx::test::WarningCapture warnings;
    // At 3 seconds the green movie would need about 188 frames more, so the limit of 60 tells the
    // two outcomes apart.
    const int32_t framesBefore = bed_.app().framesDrawn();
    EXPECT_EQ(window->runModal(), kExitCancel);
    ASSERT_EQ(bed_.app().exitCode(), 0);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(near(middle, kRed)) << std::hex << middle.value();
    EXPECT_EQ(corner.value() & 0xFFFFFF, 0u);
    // Three frames of 100 ms take about 20 frames of 16 ms; the green movie is never reached.
    EXPECT_LT(bed_.app().framesDrawn() - framesBefore, 60);
    EXPECT_TRUE(warnings.saw("Couldn't open bink file"));
    EXPECT_TRUE(bed_.manager().isCursorShown());
}

TEST_F(MovieWindowTest, SkipKeysMoveOnOneMovieAndDuringTheLastCloseAtTheNextUpdate)
{
    // Each lasts 3 seconds, far longer than the script, so a change of index comes from a key and
    // not from a movie's end.
    for (const char* name : {"movie/0.mkv", "movie/1.mkv", "movie/2.mkv", "movie/3.mkv", "movie/4.mkv"})
        writeMovie(name, 30, kBlue);
    WMovieWindow* window =
        movieWindow(names({"movie/0.mkv", "movie/1.mkv", "movie/2.mkv", "movie/3.mkv", "movie/4.mkv"}));
    std::vector<int32_t> seen;
    auto look = [&] { seen.push_back(window->player().index()); };
    int32_t pollsAtLast = -1, framesAtLast = -1;
    bed_.input()
        .idle(3)
        .then(look)
        .key(kKeyReturn)
        .then(look)
        .key(kKeyA, 'a')
        .then(look) // consumed, but no skip
        .key(kKeyEscape)
        .then(look)
        .key(kKeyPadEnter)
        .then(look)
        .key(kKeySpace)
        .then(look) // now the last movie
        .idle(2)
        .then([&] {
            pollsAtLast = bed_.app().polls();
            framesAtLast = bed_.app().framesDrawn();
        })
        .key(kKeySpace)
        .idle(5);
    // Five idle steps are left after the last space; a window that stayed open would go on through
    // them and raise the counts checked below.
    EXPECT_EQ(window->runModal(), kExitCancel);
    ASSERT_EQ(bed_.app().exitCode(), 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 1, 2, 3, 4}));
    // The space went in at the next poll and that frame's update closed the window.
    EXPECT_EQ(bed_.app().polls(), pollsAtLast + 1);
    EXPECT_EQ(bed_.app().framesDrawn(), framesAtLast + 1);
    EXPECT_TRUE(bed_.manager().isCursorShown());
}

TEST_F(MovieWindowTest, AClickSkipsExactlyOneMovie)
{
    writeMovie("movie/a.mkv", 30, kRed);
    writeMovie("movie/b.mkv", 30, kGreen);
    writeMovie("movie/c.mkv", 3, kBlue);
    WMovieWindow* window = movieWindow(names({"movie/a.mkv", "movie/b.mkv", "movie/c.mkv"}));
    std::vector<int32_t> seen;
    auto look = [&] { seen.push_back(window->player().index()); };
    // The eight idle steps after the first click would reveal a click counted twice, as the index
    // would be 2 instead of 1.
    bed_.input().idle(3).then(look).click(Point{400, 300}).idle(8).then(look).click(Point{20, 20}, 2).then(look);
    const int32_t framesBefore = bed_.app().framesDrawn();
    EXPECT_EQ(window->runModal(), kExitCancel);
    ASSERT_EQ(bed_.app().exitCode(), 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));
    // The short last movie then ends by itself, long before the skipped ones would have.
    EXPECT_LT(bed_.app().framesDrawn() - framesBefore, 80);
}

TEST_F(MovieWindowTest, StopAskedDuringPlaybackClosesAtTheNextUpdate)
{
    writeMovie("movie/a.mkv", 30, kRed);
    WMovieWindow* window = movieWindow(names({"movie/a.mkv"}));
    int32_t pollsAtStop = -1;
    bed_.input()
        .idle(4)
        .then([&] {
            window->requestStop();
            pollsAtStop = bed_.app().polls();
        })
        .idle(5);
    EXPECT_EQ(window->runModal(), kExitCancel);
    ASSERT_EQ(bed_.app().exitCode(), 0);
    // The request is made during a poll and the same frame's update closes the window, so no
    // further poll happens; a key, by contrast, goes in one poll later.
    EXPECT_EQ(bed_.app().polls(), pollsAtStop);
    EXPECT_TRUE(bed_.manager().isCursorShown());
}

} // namespace
} // namespace kyv
