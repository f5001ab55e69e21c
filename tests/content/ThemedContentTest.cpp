// The themed widget set's content as the generator wrote it into the build's
// data folder, asked for the way the game asks: pictures by name through the
// image cache, sounds and texts through the file manager, the end-screen
// music through the sound manager and the intro movies through the movie
// player. A contact sheet of every picture goes into the test's build folder.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/movie/MoviePlayer.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/sound/FileMediaSource.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sound/SoundOptions.h"
#include "halcyx/text/Dictionary.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/MediaSource.h"
#include "tests/halcyx/movie/MovieTestSupport.h"
#include "tests/halcyx/time/FakeTicks.h"
#include "tests/support/TestPaths.h"

namespace halcyx::test {
namespace {

// Reads generated pictures, sounds, music, movies and text tables through the shared managers and
// checks sizes, durations, loudness and keys. The managers are created per suite, and each test
// then points the search path at the core folder, so the relative names below resolve there. Two
// tables of expected pictures feed the picture test, which collects the images in table order and
// hands them to the contact sheet writer. Widget sounds are decoded directly, while music and
// movies run in a derived fixture with an offline mixer and a fake clock, stepped together in
// small blocks.
class ThemedContentTest : public ::testing::Test {
protected:
    // GoogleTest runs this once for each suite, and PlayingContentTest inherits it as a suite of
    // its own, so the body must stand being run twice in one process.
    static void SetUpTestSuite()
    {
        fileManager.setCreated(true);
        fileManager.create();
        imageFormatManager.setCreated(true);
        imageFormatManager.create();
    }

    void SetUp() override { fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str())); }
};

struct Picture {
    std::string name;
    int32_t width;  // 0: any
    int32_t height; // 0: any
};

// Gives 49 entries: three sizes with eleven faces and two overlays each make 39, and ten single
// pictures follow. The names carry no extension, unlike those of the screens.
std::vector<Picture> widgetPictures()
{
    std::vector<Picture> pictures;
    const struct {
        const char* folder;
        int32_t width;
        int32_t height;
    } sizes[] = {{"big", 240, 42}, {"med", 160, 23}, {"small", 128, 23}};
    for (const auto& size : sizes) {
        // The upper bound is inclusive, so each size has faces 0 to 10, for example
        // "gui/btn/med/10" at 160 by 23.
        for (int n = 0; n <= 10; ++n)
            pictures.push_back(
                {std::string("gui/btn/") + size.folder + "/" + std::to_string(n), size.width, size.height});
        pictures.push_back({std::string("gui/btn/") + size.folder + "/up", size.width, size.height});
        pictures.push_back({std::string("gui/btn/") + size.folder + "/dn", size.width, size.height});
    }
    pictures.push_back({"gui/btn/check_up", 18, 18});
    pictures.push_back({"gui/btn/check_dn", 18, 18});
    pictures.push_back({"gui/misc/slider", 5, 16});
    pictures.push_back({"gui/font/spin_large", 14 * 14, 20});
    pictures.push_back({"gui/font/spin_small", 14 * 8, 13});
    pictures.push_back({"gui/back/error", 402, 174});
    pictures.push_back({"gui/back/input_single", 330, 170});
    pictures.push_back({"gui/back/pause", 320, 96});
    pictures.push_back({"gui/misc/drop_down", 140, 300});
    pictures.push_back({"gui/misc/multiplayer_color", 40, 16});
    return pictures;
}

// Gives 16 entries, seven wait pictures and nine backdrops, all 800 by 600. That width is also
// what makes the contact sheet halve them.
std::vector<Picture> screenPictures()
{
    std::vector<Picture> pictures;
    for (int n = 1; n <= 7; ++n)
        pictures.push_back({"gui/wait/wait" + std::to_string(n) + ".jpg", 800, 600});
    for (const char* name : {"title_screen", "deathscreen", "failscreenmale", "failscreenfemale", "winscreen",
                             "render1", "render2", "render3", "trainstation"})
        pictures.push_back({std::string("gui/back/") + name + ".jpg", 800, 600});
    return pictures;
}

// Share of the picture's pixels that are fully transparent.
double clearShare(Image& image)
{
    // Each comparison adds 0 or 1, and only an alpha of exactly 0 counts; a pixel with alpha 1 is
    // not clear.
    int64_t clear = 0;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            clear += image.getPixel(Point{x, y}).a == 0;
    // Both factors reach the division as double, so the area is not multiplied in 32-bit integers.
    // The image must not be empty, since zero pixels would give 0/0, which is not a number.
    return static_cast<double>(clear) / (static_cast<double>(image.width()) * image.height());
}

// Lays the pictures out on a grey chequer (screens at half size, widgets at
// double size) and writes a PNG.
void writeContactSheet(const std::vector<RefPtr<Image>>& images, const std::string& path)
{
    // Four halved screens fill a row exactly: four times 400 plus five gaps of 8 is 1640. A
    // picture must be at most 1624 wide as drawn, because wrapping to a new row cannot make it
    // narrower.
    constexpr int32_t sheetWidth = 1640;
    struct Place {
        int32_t x, y;
        bool half;
    };
    // The layout is a pass of its own because the sheet's height is known only once the last row
    // is placed. Entry i belongs to image i, so one place must be pushed for every image.
    std::vector<Place> places;
    int32_t x = 8, y = 8, rowHeight = 0;
    for (const RefPtr<Image>& image : images) {
        // A 240 by 42 button face is drawn at 480 by 84, and an 800 by 600 screen at 400 by 300.
        const bool half = image->width() >= 800;
        const int32_t w = half ? image->width() / 2 : image->width() * 2;
        const int32_t h = half ? image->height() / 2 : image->height() * 2;
        // The fourth halved screen starts at x 1232 and ends at 1632, which is not beyond the
        // margin, so it stays; the fifth starts a new row. The row advances by its tallest
        // picture, and rowHeight restarts so that a tall row does not stretch the next one.
        if (x + w > sheetWidth - 8) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        places.push_back({x, y, half});
        x += w + 8;
        rowHeight = std::max(rowHeight, h);
    }
    // The last row never passes through the wrap above, so its height is added here. With no
    // images the sheet is still 16 pixels high.
    const int32_t sheetHeight = y + rowHeight + 8;
    std::vector<uint8_t> rgb(static_cast<size_t>(sheetWidth) * sheetHeight * 3);
    for (int32_t py = 0; py < sheetHeight; ++py)
        for (int32_t px = 0; px < sheetWidth; ++px) {
            // Squares are 8 pixels wide: the one at the top left is 128, its right and lower
            // neighbours are 96. The background must be filled before the pictures are drawn,
            // since they are blended over it.
            const uint8_t v = ((px / 8 + py / 8) % 2) ? 96 : 128;
            std::fill_n(&rgb[(static_cast<size_t>(py) * sheetWidth + px) * 3], 3, v);
        }
    for (size_t i = 0; i < images.size(); ++i) {
        Image& image = *images[i];
        const Place& p = places[i];
        // The drawn size has to follow the same rule as in the layout pass; a larger one would run
        // over neighbouring pictures or past the end of the buffer.
        const int32_t w = p.half ? image.width() / 2 : image.width() * 2;
        const int32_t h = p.half ? image.height() / 2 : image.height() * 2;
        for (int32_t iy = 0; iy < h; ++iy)
            for (int32_t ix = 0; ix < w; ++ix) {
                // Halving takes every second pixel, and doubling repeats each pixel in a 2 by 2
                // block. An odd width stays in range when halved: 801 gives 400 columns, and the
                // last one reads pixel 798.
                const Color32 c =
                    p.half ? image.getPixel(Point{ix * 2, iy * 2}) : image.getPixel(Point{ix / 2, iy / 2});
                uint8_t* out = &rgb[(static_cast<size_t>(p.y + iy) * sheetWidth + p.x + ix) * 3];
                // Ordinary alpha blending over what is already on the sheet: alpha 0 keeps the
                // chequer and 255 replaces it. A value of 200 with alpha 128 over 96 gives (25600
                // + 12192) / 255, cut to 148. The sum cannot pass 255 times 255, so the result
                // fits a byte.
                out[0] = static_cast<uint8_t>((c.r * c.a + out[0] * (255 - c.a)) / 255);
                out[1] = static_cast<uint8_t>((c.g * c.a + out[1] * (255 - c.a)) / 255);
                out[2] = static_cast<uint8_t>((c.b * c.a + out[2] * (255 - c.a)) / 255);
            }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal assertion returns from this function only, and it needs the function to return void;
    // the calling test carries on with the failure recorded.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, sheetWidth, sheetHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // libpng expects the header before any row and the end chunk after the last one, so these
    // calls must keep their order.
    png_write_info(png, info);
    // Rows are packed without padding, three bytes a pixel, so row n starts at byte n times 4920.
    for (int32_t row = 0; row < sheetHeight; ++row)
        png_write_row(png, &rgb[static_cast<size_t>(row) * sheetWidth * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST_F(ThemedContentTest, EveryPictureIsFoundByItsNameWithTheSizeTheScreensRelyOn)
{
    std::vector<Picture> pictures = widgetPictures();
    const std::vector<Picture> screens = screenPictures();
    pictures.insert(pictures.end(), screens.begin(), screens.end());
    std::vector<RefPtr<Image>> images;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        RefPtr<Image> image = imageProxyCache.getProxy(WideString::fromUtf8(picture.name.c_str()), 0);
        // Fatal, because the size checks dereference the image; the first picture that is not
        // found ends the test before a sheet is written. A wrong size is only recorded, so the
        // sheet can still be looked at.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), picture.width);
        EXPECT_EQ(image->height(), picture.height);
        images.push_back(image);
    }
    // Overlays let the face show through; faces are plates with cut corners;
    // backings and swatches are solid.
    for (const char* size : {"big", "med", "small"}) {
        SCOPED_TRACE(size);
        const std::string folder = std::string("gui/btn/") + size + "/";
        // One fully clear pixel is enough to pass; how much of the face shows through is not
        // measured.
        for (const char* overlay : {"up", "dn"})
            EXPECT_GT(clearShare(*imageProxyCache.getProxy(WideString::fromUtf8((folder + overlay).c_str()), 0)), 0.0);
        // Face 0 stands for all eleven of its size. The corner must be fully clear and the centre
        // fully opaque; for the big face the centre is (120, 21).
        RefPtr<Image> face = imageProxyCache.getProxy(WideString::fromUtf8((folder + "0").c_str()), 0);
        EXPECT_EQ(face->getPixel(Point{0, 0}).a, 0);
        EXPECT_EQ(face->getPixel(Point{face->width() / 2, face->height() / 2}).a, 255);
    }
    RefPtr<Image> up = imageProxyCache.getProxy(WideString("gui/btn/big/up"), 0);
    EXPECT_GT(clearShare(*up), 0.0);
    // The limit leaves room for a few clear pixels: the pause backing has 30720, so at most 307 of
    // them may be clear.
    for (const char* solid :
         {"gui/back/error", "gui/back/input_single", "gui/back/pause", "gui/misc/multiplayer_color"})
        EXPECT_LT(clearShare(*imageProxyCache.getProxy(WideString(solid), 0)), 0.01) << solid;
    // The wait pictures keep the band behind the progress bar dark.
    for (int n = 1; n <= 7; ++n) {
        RefPtr<Image> wait =
            imageProxyCache.getProxy(WideString::fromUtf8(("gui/wait/wait" + std::to_string(n) + ".jpg").c_str()), 0);
        // Samples row 534 at 19 columns, x 20 to 740 in steps of 40, so a bright spot between the
        // samples would go unnoticed.
        for (int32_t x = 20; x < 780; x += 40)
            EXPECT_LT(wait->getPixel(Point{x, 600 - 66}).greyLevel(), 48) << "wait" << n << " x " << x;
    }
    // The environment variable holds the full path of the PNG to write, not a folder; without it
    // the sheet goes to the test's output folder.
    if (const char* keep = std::getenv("KYV_CONTACT_SHEET"))
        writeContactSheet(images, keep);
    else
        writeContactSheet(images, KYV_TEST_OUTPUT_DIR + "/contact.png");
}

TEST_F(ThemedContentTest, TheWidgetSoundsAreShortDistinctWaves)
{
    // Keeps the samples of each sound already decoded, so that every new one is compared with all
    // before it: nine names make 36 comparisons.
    std::vector<std::vector<int16_t>> seen;
    for (const char* name : {"BUTN_BigRed", "BUTN_SmallRed", "BUTN_CheckBox", "BUTN_Slider", "guiTabPress", "BUTN_Tab",
                             "BUTN_Text", "BUTN_PullDown", "guiChat"}) {
        SCOPED_TRACE(name);
        RefPtr<File> file =
            fileManager.open(WideString::fromUtf8((std::string("sound/game/") + name + ".wav").c_str()), openRead);
        ASSERT_TRUE(file);
        FileMediaSource source(file);
        const std::shared_ptr<const platform::PcmBuffer> pcm = platform::decodeAudio(source);
        ASSERT_TRUE(pcm);
        // The bounds are fractions of the sample rate, so they hold for any rate: longer than 20
        // ms and shorter than 500 ms. At 22050 Hz that means more than 441 and fewer than 11025
        // frames.
        EXPECT_GT(pcm->frames(), pcm->sampleRate / 50);
        EXPECT_LT(pcm->frames(), pcm->sampleRate / 2);
        int peak = 0;
        for (int16_t s : pcm->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 6000);
        // Vectors compare by length and then by every sample, so this catches only exact copies
        // under two names, not sounds that are merely alike.
        for (const auto& other : seen)
            EXPECT_NE(other, pcm->samples);
        seen.push_back(pcm->samples);
    }
}

// Adds sound to the content fixture. Time passes only when a test advances the fake clock, and
// audio only when it calls render, so a test must move both by the same amount to keep them in
// step.
class PlayingContentTest : public ThemedContentTest {
protected:
    // The base set-up has to be called explicitly, since overriding replaces it and the search
    // path would stay unset. The fake clock and the offline mixer are in place before init, so the
    // manager starts on both.
    void SetUp() override
    {
        ThemedContentTest::SetUp();
        testticks::install(0);
        soundManager.useOfflineMixer(true);
        ASSERT_TRUE(soundManager.init());
    }

    // Undoes the set-up in reverse: the sound manager is shut down while the fake clock it started
    // under is still installed. GoogleTest also runs this when the assertion in SetUp fails.
    void TearDown() override
    {
        soundManager.uninit();
        testticks::uninstall();
    }
};

// The names end in ".MP3"; the sound manager's stream opens them by content.
TEST_F(PlayingContentTest, TheEndScreenMusicPlaysThroughTheSoundManagerForFifteenToTwentyFiveSeconds)
{
    ASSERT_TRUE(musicEnabled);
    for (const char* name : {"battle/MX_END_DTH.MP3", "battle/MX_END_INC.MP3", "battle/MX_END_VCT.MP3"}) {
        SCOPED_TRACE(name);
        // Ends whatever the previous name left playing, for a track that reached the time limit
        // below would still be running and could be taken for the new one.
        soundManager.stopMusic(false);
        soundManager.poll();
        soundManager.playMusic(WideString(name), 1, 0);
        ASSERT_TRUE(soundManager.isMusicPlaying());
        // Holds 2205 frames of two samples each. A block counts as 50 ms, which corresponds to
        // 44100 frames a second; the block size, the counter and the clock step must change
        // together.
        std::vector<int16_t> out(2205 * 2);
        int peak = 0;
        int32_t renderedMs = 0;
        // The limit of 40000 ms, or 800 blocks, ends the loop for music that never stops; the
        // upper bound checked afterwards then reports it.
        while (soundManager.isMusicPlaying() && renderedMs < 40000) {
            soundManager.getDigitalDriver()->render(out.data(), 2205);
            for (int16_t s : out)
                peak = std::max(peak, std::abs(static_cast<int>(s)));
            renderedMs += 50;
            testticks::advance(50);
            soundManager.poll();
        }
        EXPECT_GE(renderedMs, 15000);
        // Allows ten blocks beyond twenty-five seconds, since the end is noticed only in whole 50
        // ms steps.
        EXPECT_LE(renderedMs, 25500);
        EXPECT_GT(peak, 2000);
    }
}

TEST_F(PlayingContentTest, TheIntroMoviesPlayThroughTheMoviePlayerUnderTheirNames)
{
    RefPtr<Image> back = makeRef<Image32>(Size{800, 600});
    RefPtr<Display> display = makeRef<ImageDisplay>(back);
    for (const char* name : {"movie/intro.bik", "movie/ss00.bik"}) {
        SCOPED_TRACE(name);
        MoviePlayer player;
        ASSERT_TRUE(player.play(display.get(), {WideString(name)}));
        EXPECT_EQ(player.movieWidth(), 640);
        EXPECT_EQ(player.movieHeight(), 480);
        RecordingWindow window;
        // Here a block is 882 frames, or 20 ms at 44100 a second, matching the clock step in the
        // loop.
        std::vector<int16_t> out(882 * 2);
        int peak = 0;
        // At most 1000 steps, 20 seconds of fake time, so a movie that never finishes fails the
        // isDone check instead of hanging the test.
        for (int i = 0; i < 1000 && !player.isDone(); ++i) {
            player.update(window);
            testticks::advance(20);
            soundManager.getDigitalDriver()->render(out.data(), 882);
            for (int16_t s : out)
                peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_TRUE(player.isDone());
        // Three to four seconds of frames, and a sound track that is heard.
        EXPECT_GE(window.regions.size(), 36u);
        // Both bounds fit twelve recorded regions a second: 36 for three seconds and 48 for four.
        EXPECT_LE(window.regions.size(), 48u);
        EXPECT_GT(peak, 1000);
    }
}

// The tables as the language tables read them: the checked ones with their
// sentinel, the new keys present once.
TEST_F(ThemedContentTest, TheTextsTheFrontEndLooksUpAreThere)
{
    Dictionary gui;
    ASSERT_TRUE(gui.load(WideString("locale/gui/gui_text.txt")));
    EXPECT_EQ(gui.value(WideString("sentinel")).toUtf8(), "!");
    // Only the presence of a text is checked, so wording can change freely, while renaming or
    // emptying a key fails and names the key.
    for (const char* key : {"mainMenu_intro",
                            "mainMenu_singlePlayer",
                            "mainMenu_multiplayer",
                            "mainMenu_options",
                            "mainMenu_credits",
                            "mainMenu_exit",
                            "demoMenu_tutorials",
                            "demoMenu_tut1",
                            "demoMenu_tut2a",
                            "demoMenu_tut2b",
                            "demoMenu_tut2c",
                            "mainMenu_new",
                            "mainMenu_load",
                            "singleMenu_back",
                            "genericGui_back",
                            "quickSave_noFile",
                            "genericGui_yes",
                            "genericGui_no",
                            "genericGui_ok",
                            "genericGui_accept",
                            "genericGui_cancel",
                            "genericGui_close",
                            "genericGui_retry",
                            "genericGui_apply",
                            "genericGui_ignore",
                            "genericGui_abort",
                            "genericGui_open",
                            "genericGui_save",
                            "incorrectCD",
                            "insertCD",
                            "titleCD1",
                            "titleCD2",
                            "titleCD3",
                            "copyright",
                            "frontEnd_notAvailable",
                            "contentTools_title",
                            "contentTools_gameSetup",
                            "contentTools_worldEditor",
                            "contentTools_campaignEditor",
                            "contentTools_spriteEditor",
                            "contentTools_tileEditor",
                            "contentTools_entityEditor",
                            "contentTools_grapher",
                            "contentTools_log",
                            "contentTools_loadGame",
                            "contentTools_convertPng",
                            "contentTools_wholeFolder",
                            "contentTools_subFolders"})
        EXPECT_FALSE(gui.value(WideString(key)).isEmpty()) << key;
    Dictionary rules;
    ASSERT_TRUE(rules.load(WideString("locale/game/misc.txt")));
    // Compared exactly, unlike the texts around it: this entry must read "quicksave".
    EXPECT_EQ(rules.value(WideString("mission_quickSaveFile")).toUtf8(), "quicksave");
    Dictionary errors;
    ASSERT_TRUE(errors.load(WideString("locale/errors/game.txt")));
    EXPECT_FALSE(errors.value(WideString("campaign_failedload")).isEmpty());
    // The network and generic error tables hold the keys the network layer raises.
    Dictionary networkErrors;
    ASSERT_TRUE(networkErrors.load(WideString("locale/errors/network.txt")));
    for (const char* key :
         {"net_noConnection", "net_CnotConnected", "net_incorrectPassword", "net_kicked", "net_playersReady"})
        EXPECT_FALSE(networkErrors.value(WideString(key)).isEmpty()) << key;
    Dictionary genericErrors;
    ASSERT_TRUE(genericErrors.load(WideString("locale/errors/generic.txt")));
    EXPECT_FALSE(genericErrors.value(WideString("gen_Cparams")).isEmpty());
    EXPECT_FALSE(gui.value(WideString("default_Player_Name")).isEmpty());

    // The credits are 16-bit text with the byte-order mark; the rest 8-bit.
    RefPtr<File> credits = fileManager.open(WideString("locale/gui/credits.txt"), openRead);
    ASSERT_TRUE(credits);
    // The expected bytes are FF FE, the little-endian UTF-16 mark, followed by "<" as 3C 00. A
    // file saved as 8-bit text or in the other byte order fails here.
    uint8_t mark[4] = {};
    ASSERT_EQ(credits->read(mark, 4), 4);
    EXPECT_EQ(mark[0], 0xFF);
    EXPECT_EQ(mark[1], 0xFE);
    EXPECT_EQ(mark[2], '<');
    EXPECT_EQ(mark[3], 0);
    for (const char* name : {"tables/quotes.txt", "gui/back/screenshot_captions.txt", "gui/back/render_captions.txt"}) {
        RefPtr<File> file = fileManager.open(WideString(name), openRead);
        ASSERT_TRUE(file) << name;
        char start[4] = {};
        // These must begin with the tag at the very first byte, so a byte-order mark would fail
        // them. The length is given when the string is built because the four bytes have no
        // terminating zero.
        ASSERT_EQ(file->read(start, 4), 4);
        EXPECT_EQ(std::string(start, 4), "<Jc>") << name;
    }
}

// The match's texts in the English and the Chinese tables, and its countdown beep.
TEST_F(ThemedContentTest, TheMatchTextsAndCountdownAreThere)
{
    Dictionary english;
    ASSERT_TRUE(english.load(WideString("locale/gui/gui_text.txt")));
    EXPECT_FALSE(english.value(WideString("misc_victory")).isEmpty());
    EXPECT_FALSE(english.value(WideString("misc_failure")).isEmpty());
    Dictionary chinese;
    ASSERT_TRUE(chinese.load(WideString("locale_zh/gui/gui_text.txt")));
    EXPECT_EQ(chinese.value(WideString("sentinel")).toUtf8(), "!");
    // The Chinese table is expected to hold the same victory text as the English one, so
    // translating or rewording this entry on one side alone fails.
    EXPECT_EQ(chinese.value(WideString("misc_victory")).toUtf8(), english.value(WideString("misc_victory")).toUtf8());

    RefPtr<File> file = fileManager.open(WideString("sound/game/guiCountDown.wav"), openRead);
    ASSERT_TRUE(file);
    FileMediaSource source(file);
    const std::shared_ptr<const platform::PcmBuffer> pcm = platform::decodeAudio(source);
    ASSERT_TRUE(pcm);
    // Longer than 50 ms and shorter than half a second; at 22050 Hz, more than 1102 and fewer than
    // 11025 frames.
    EXPECT_GT(pcm->frames(), pcm->sampleRate / 20);
    EXPECT_LT(pcm->frames(), pcm->sampleRate / 2);
}

} // namespace
} // namespace halcyx::test
