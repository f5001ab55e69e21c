// The application's start-up, frame and shut-down: the mode fallback, the
// screenshot names, the missing core sprite archive, and a whole headless
// start on the built-in content with a screenshot taken by the Print Screen key.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Options.h"
#include "common/StartupFlags.h"
#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/file/DebugStream.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/file/Win32DebugStream.h"
#include "halcyx/sound/SoundOptions.h"
#include "game/campaign/CampaignData.h"
#include "main/StandardApplication.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "platform/DebugOutput.h"
#include "tests/support/FatalToStderr.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;
using halcyx::WideString;

// Checks the application's start through its own calls, from small pieces up to a complete run.
// The mode and file-name tests feed tables of cases to static functions, so they need no running
// application. The death test starts in a folder without content and the headless test in a copy
// of it; both use ScratchFolder, which moves the process's working directory, so relative paths
// such as core/screenshots resolve inside it. The headless fixture installs its handlers and debug
// sink before init, since the start-up text is gathered in one shared string from the first step
// on.
struct Mode {
    int32_t width, height, bpp;
    bool operator==(const Mode&) const = default;
};

// Joins the modes into one line, each followed by a space, so {800, 600, 32} becomes "800x600x32
// ". A failed comparison then prints both sequences in readable form, and order and repeats count.
std::string describe(const std::vector<Mode>& modes)
{
    std::string text;
    for (const Mode& m : modes)
        text += std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.bpp) + " ";
    return text;
}

// A display that accepts only the listed modes and records every request.
class RefusingDisplay : public halcyx::Display {
public:
    explicit RefusingDisplay(std::vector<Mode> accepted) : accepted_(std::move(accepted)) {}

    void destroy() override {}
    // Refuses without recording, so a mode asked for through this overload would show up as a
    // missing entry in requests.
    bool setMode(const halcyx::DisplayMode&) override { return false; }
    // Records the request before looking at the accepted list, so refused modes appear in requests
    // as well. All three numbers must match: accepting {800, 600, 16} still refuses {800, 600,
    // 32}, and an empty list refuses everything.
    bool setMode(int32_t width, int32_t height, int32_t bpp) override
    {
        requests.push_back({width, height, bpp});
        for (const Mode& m : accepted_)
            if (m == Mode{width, height, bpp})
                return true;
        return false;
    }
    void getModes(std::vector<halcyx::DisplayMode*>&) override {}
    WideString preferredRenderName(bool) const override { return WideString("software"); }
    bool acceptsRenderDevice(bool, halcyx::RenderDevice*) const override { return true; }
    halcyx::Image* getBackBuffer() override { return nullptr; }
    bool isReady() override { return false; }
    void present(const halcyx::Region&, const halcyx::Region*) override {}
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return false; }
    void lockBackBuffer() override {}
    void unlockBackBuffer() override {}

    std::vector<Mode> requests;

private:
    std::vector<Mode> accepted_;
};

TEST(DisplayModeFallback, TriesTheSettingsThen800x600At32And16ThenAWindow)
{
    struct Case {
        const char* name;
        Mode settings;
        std::vector<Mode> accepted;
        bool ok;
        std::vector<Mode> requests;
        Mode kept; // the settings afterwards
    };
    // In every row the kept mode is the last one requested, even after total refusal: {1024, 768,
    // 32} with nothing accepted returns false and leaves {800, 600, 0}. A depth of 0 stands for
    // the window.
    const std::vector<Case> cases = {
        {"settings accepted", {1024, 768, 16}, {{1024, 768, 16}}, true, {{1024, 768, 16}}, {1024, 768, 16}},
        {"falls to 32 bits",
         {1024, 768, 16},
         {{800, 600, 32}},
         true,
         {{1024, 768, 16}, {800, 600, 32}},
         {800, 600, 32}},
        {"falls to 16 bits",
         {1024, 768, 16},
         {{800, 600, 16}, {800, 600, 0}},
         true,
         {{1024, 768, 16}, {800, 600, 32}, {800, 600, 16}},
         {800, 600, 16}},
        {"falls to a window",
         {1024, 768, 16},
         {{800, 600, 0}},
         true,
         {{1024, 768, 16}, {800, 600, 32}, {800, 600, 16}, {800, 600, 0}},
         {800, 600, 0}},
        {"refuses everything",
         {1024, 768, 32},
         {},
         false,
         {{1024, 768, 32}, {800, 600, 32}, {800, 600, 16}, {800, 600, 0}},
         {800, 600, 0}},
        // The window option's settings come first; the list is walked all the same.
        {"window refused",
         {800, 600, 0},
         {{800, 600, 16}},
         true,
         {{800, 600, 0}, {800, 600, 32}, {800, 600, 16}},
         {800, 600, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh display for each case keeps the requests of earlier rows out of the comparison.
        auto display = halcyx::makeRef<RefusingDisplay>(c.accepted);
        // The call writes the mode it settled on back into these numbers, so it works on a copy
        // and the table row stays as it was.
        Mode settings = c.settings;
        EXPECT_EQ(StandardApplication::setInitialMode(*display, settings.width, settings.height, settings.bpp), c.ok);
        EXPECT_EQ(describe(display->requests), describe(c.requests));
        EXPECT_TRUE(settings == c.kept) << describe({settings});
    }
}

TEST(Screenshots, TakeTheFirstNumberNoListedNameHasWhateverItsCase)
{
    struct Case {
        std::vector<std::string> taken;
        const char* extension;
        const char* want;
    };
    // All ten thousand names from 0000 to 9999 are taken, which pushes the next number to five
    // digits. The expected fkyv10000.jpg shows that four digits are a minimum width and not a
    // limit.
    std::vector<std::string> full;
    for (int n = 0; n <= 9999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "fkyv%04d.jpg", n);
        full.push_back(name);
    }
    // The wanted number is the lowest free one, not one past the highest: with 0 and 2 taken it is
    // 1, and with 0, 1 and 2 taken it is 3. The upper-case name counts as number 2, and a bmp does
    // not block the jpg of the same number.
    const std::vector<Case> cases = {
        {{}, "jpg", "fkyv0000.jpg"},
        {{"fkyv0000.jpg", "FKYV0002.JPG"}, "jpg", "fkyv0001.jpg"},
        {{"fkyv0000.jpg", "fkyv0001.jpg", "FKYV0002.JPG"}, "jpg", "fkyv0003.jpg"},
        {{"fkyv0000.bmp", "fkyv0000.jpg.txt", "xfkyv0000.jpg"}, "jpg", "fkyv0000.jpg"}, // other names do not count
        {{"fkyv0000.jpg"}, "bmp", "fkyv0000.bmp"},
        {full, "jpg", "fkyv10000.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        std::vector<WideString> taken;
        for (const std::string& name : c.taken)
            taken.push_back(WideString(name.c_str()));
        EXPECT_EQ(StandardApplication::nextScreenshotName(taken, c.extension).toUtf8(), c.want);
    }
}

using testsupport::fatalToStderr;

// A scratch folder the test runs in, removed afterwards.
class ScratchFolder {
public:
    // Members are initialised in declaration order and before the body, so previous_ holds the old
    // working directory by the time it is changed. Whatever an earlier run left under the same
    // name is removed, so the test starts with an empty folder.
    explicit ScratchFolder(const char* name)
        : path_(fs::path(KYV_TEST_OUTPUT_DIR) / name), previous_(fs::current_path())
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
        fs::current_path(path_);
    }
    // Goes back to the old directory before deleting, as some systems refuse to remove a directory
    // that a process stands in. The removal reports through an error code, which is dropped,
    // because an exception leaving a destructor would end the program.
    ~ScratchFolder()
    {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    fs::path previous_;
};

TEST(StartUpDeathTest, MissingCoreSpriteArchiveEndsStartUp)
{
    // The statement runs in a child process, so its folder, handler and application leave this one
    // alone. The handler is set before init, as the message is matched against the child's
    // standard error. Should init return, the child prints its line and exits with 0 instead of 3,
    // which fails the test.
    EXPECT_EXIT(
        {
            ScratchFolder folder("no_content");
            fs::create_directories("core/locale");
            halcyx::fatalChannel.setHandler(fatalToStderr);
            StandardApplication application;
            application.init();
            std::fputs("init went on\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3),
        "\\*\\*fatal error\\*\\*: You're install is missing the file 'core.spr-sprites_0.kyv'\\.  The most common "
        "reason for this is a duplication fault on CD3\\.");
}

// A function-local static is built on first use, so the text is ready whenever captureDebug is
// first called. The sink is a plain function without state of its own, which is why the text lives
// here.
std::string& debugText()
{
    static std::string text;
    return text;
}

void captureDebug(const char* text)
{
    debugText() += text;
}

// Keeps warnings on standard error and out of debugText, since that text is compared as a whole.
int32_t warningToStderr(const char* line)
{
    std::fputs(line, stderr);
    return 0;
}

// The built-in content copied into a folder of its own, so the run's user
// folders, settings and screenshots stay out of the build's data folder.
class HeadlessStart : public ::testing::Test {
protected:
    // The folder comes first, because its constructor makes the empty directory that core is
    // copied into. The text is cleared after the stream and the sink are in place, so init starts
    // from an empty string. The two global options are set here so that values left by an earlier
    // test do not matter.
    void SetUp() override
    {
        folder_ = std::make_unique<ScratchFolder>("headless_start");
        fs::copy(fs::path(KYV_DATA_DIR) / "core", folder_->path() / "core", fs::copy_options::recursive);
        halcyx::warningChannel.setHandler(warningToStderr);
        halcyx::setDebugStream(halcyx::makeRef<halcyx::Win32DebugStream>().get());
        platform::setDebugOutputSink(captureDebug);
        debugText().clear();
        halcyx::fullscreenOption = true;
        soundEnabled = true;
    }
    // Takes the sink out of use before the folder goes. Resetting the folder also restores the
    // working directory for the tests that follow.
    void TearDown() override
    {
        platform::setDebugOutputSink(nullptr);
        folder_.reset();
    }

    std::unique_ptr<ScratchFolder> folder_;
};

// Delivers an input event the way the display's window does, then polls.
void press(StandardApplication& application, const halcyx::Event& event)
{
    // The poll follows at once, so that the caller can check the event's effects, such as a
    // written file, as soon as press returns.
    halcyx::eventManager.sendEvent(event);
    application.poll();
}

TEST_F(HeadlessStart, StartsInOrderTakesScreenshotsOnReleaseAndSavesTheSettings)
{
    StandardApplication application;
    ASSERT_TRUE(application.init());
    // The whole text is compared, so a step that is missing, added or out of order fails the test.
    EXPECT_EQ(debugText(),
              "Done: fileManager.create()\n"
              "Done: fileManager.setSearchPath()\n"
              "Done: options.loadConfig()\n"
              "Done: eventManager.create()\n"
              "Done: timeManager.create()\n"
              "Done: displayManager.create()\n"
              "Done: imageFormatManager.create()\n"
              "Done: renderManager.create()\n"
              "Done: styleManager.create()\n"
              "Done: gameCursors.create()\n"
              "Done: gameData.create()\n"
              "Done: displayManager.createDisplay()\n"
              "Done: display->setMode()\n"
              "Done: renderManager.createRender()\n"
              "Done: new WWindowManager()\n");
    ASSERT_NE(application.display(), nullptr);
    ASSERT_NE(application.render(), nullptr);
    ASSERT_NE(application.windowManager(), nullptr);
    ASSERT_TRUE(World::current);
    // The map must draw through the very render the application holds, so the two pointers are
    // compared.
    EXPECT_EQ(World::current->map().render(), application.render());

    // Records the message-list lines the world hands the in-game screen.
    struct LogRecorder : WorldHandler {
        void message(const WideString& text, int32_t level, bool onScreen) override
        {
            EXPECT_EQ(level, 0);
            EXPECT_FALSE(onScreen);
            logged.push_back(text);
        }
        std::vector<WideString> logged;
    } recorder;
    std::vector<WideString>& logged = recorder.logged;
    // The world is given the address of a local, so the recorder has to live as long as the world
    // calls it. The uninit call below clears World::current while the recorder still exists.
    World::current->setHandler(&recorder);
    for (int frame = 0; frame < 3; ++frame) {
        application.poll();
        application.update();
        application.draw();
    }
    halcyx::Image* back = application.display()->getBackBuffer();
    ASSERT_NE(back, nullptr);

    const uint8_t printScreen = StandardApplication::printScreenKey;
    press(application, halcyx::KeyPressEvent(0, printScreen, 0, 0));
    EXPECT_FALSE(fs::exists("core/screenshots/fkyv0000.jpg")) << "a press alone takes no screenshot";
    // Only releases of Print Screen count. The first is to write number 0000, the release of P
    // nothing and the second Print Screen release 0001, so 0002 must not exist and two lines are
    // logged.
    press(application, halcyx::KeyReleaseEvent(0, printScreen, 0, 0));
    press(application, halcyx::KeyReleaseEvent(0, 'P', 0, 0));
    press(application, halcyx::KeyReleaseEvent(0, printScreen, 0, 0));
    EXPECT_TRUE(fs::exists("core/screenshots/fkyv0001.jpg"));
    EXPECT_FALSE(fs::exists("core/screenshots/fkyv0002.jpg"));
    // Stops the test on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].toUtf8(), "Screenshot saved.");

    // Reads the picture back to show that the file holds a real image of the back buffer's size.
    // The name lacks the leading core/ of the checks above, which go by the working directory.
    halcyx::RefPtr<halcyx::Image> shot = halcyx::imageFormatManager.loadImage(WideString("screenshots/fkyv0000.jpg"));
    ASSERT_TRUE(shot) << "the screenshot does not decode";
    EXPECT_EQ(shot->width(), back->width());
    EXPECT_EQ(shot->height(), back->height());

    // Asks for the mode already in use. A window is named by depth 0, as in the fallback table,
    // while fullscreen passes the buffer's own depth.
    EXPECT_TRUE(application.setDisplayMode(back->width(), back->height(),
                                           application.display()->isFullscreen() ? back->depth() : 0));

    // The back buffer pointer must not be used from here on, as the display it came from is gone.
    // The settings file is looked for before TearDown removes the folder.
    application.uninit();
    EXPECT_EQ(application.display(), nullptr);
    EXPECT_FALSE(World::current);
    EXPECT_FALSE(campaignData);
    EXPECT_FALSE(halcyx::fileManager.isCreated());
    EXPECT_TRUE(fs::exists("kyv.cfg"));
}

} // namespace
} // namespace kyv
