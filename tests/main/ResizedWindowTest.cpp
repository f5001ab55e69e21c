// A window the player resized keeps its size in the settings: the options
// screen's Cancel with nothing changed leaves the window as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/Options.h"
#include "common/StartupFlags.h"
#include "game/gui/options/WOptionsWindow.h"
#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/display/win32/Win32Window.h"
#include "halcyx/window/WindowEvent.h"
#include "halcyx/image/Image.h"
#include "halcyx/window/WWindowManager.h"
#include "main/StandardApplication.h"
#include "platform/WindowMessage.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;

// Starts the whole application in a window, gives that window a new size, and checks that Cancel
// on the options screen keeps it. The size is followed through three places: the window, the back
// buffer and the global options. The test works in its own copy of the core data as the current
// folder, and it changes process-wide flags that it has to put back at the end.
TEST(ResizedWindow, OptionsCancelKeepsTheSizeThePlayerGaveTheWindow)
{
    const fs::path folder = fs::path(KYV_TEST_OUTPUT_DIR) / "resized_window";
    const fs::path previous = fs::current_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(KYV_DATA_DIR) / "core", folder / "core", fs::copy_options::recursive);
    fs::current_path(folder);
    // Both flags have to be set before init, which starts the application with them.
    halcyx::fullscreenOption = false; // "-window"
    soundEnabled = false;
    {
        // The inner block destroys the application before the current folder is switched back and
        // its data removed.
        StandardApplication application;
        ASSERT_TRUE(application.init());
        auto* display = dynamic_cast<halcyx::Win32WindowDisplay*>(application.display());
        ASSERT_NE(display, nullptr) << "a window display";
        // The starting width; the later 1000 therefore shows a real change.
        ASSERT_EQ(application.display()->getBackBuffer()->width(), 800);

        // The player drags the window's corner: the window reports its new client size.
        halcyx::Win32Window& window = display->window();
        ASSERT_TRUE(window.applyStyle(halcyx::Size{1000, 700}, halcyx::WindowMode::resizableWindow));
        platform::WindowMessage sized;
        sized.kind = platform::MessageKind::sized;
        sized.width = 1000;
        sized.height = 700;
        // Delivers the size message by hand, with the same size applyStyle was given, so the test
        // needs no message loop.
        window.handleMessage(sized);
        ASSERT_EQ(application.display()->getBackBuffer()->width(), 1000);
        ASSERT_EQ(application.display()->getBackBuffer()->height(), 700);
        // The settings must have taken over the new size too.
        EXPECT_EQ(options.display.width, 1000);
        EXPECT_EQ(options.display.height, 700);
        EXPECT_EQ(options.display.bpp, 0);

        // Options, then Cancel with nothing changed.
        auto* screen = new WOptionsWindow(application.windowManager());
        screen->onCancel(halcyx::WindowEvent(screen));
        // A width of 800 here would mean that Cancel went back to the starting size.
        EXPECT_EQ(application.display()->getBackBuffer()->width(), 1000);
        EXPECT_EQ(application.display()->getBackBuffer()->height(), 700);

        application.uninit();
    }
    halcyx::fullscreenOption = true;
    soundEnabled = true;
    // Leaves the folder before deleting it, since some systems refuse to remove the current one.
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
} // namespace kyv
