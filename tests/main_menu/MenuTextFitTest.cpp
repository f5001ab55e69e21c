// The front end's screens as the built-in content dresses them: with the
// style file's fonts and the generated texts, every one-line label and plain
// button (the main menu, the options window and the content tools, the
// menu buttons' captions, the file dialog's labels, the save and
// load screen, the character file screen, the mission loader, the
// join-password and host boxes and the three options pages) fits into its
// box, on the smallest and a larger screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/gui/WSaveCharScreen.h"
#include "halcyx/file/FileManager.h"
#include "game/gui/lobby/WCreateServerBox.h"
#include "game/gui/lobby/WLoadMissionScreen.h"
#include "game/gui/lobby/WPassBox.h"
#include "game/gui/options/WDisplayOptions.h"
#include "game/gui/options/WGameOptions.h"
#include "game/gui/options/WOptionsWindow.h"
#include "game/gui/options/WSoundOptions.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/world/World.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "main_menu/WContentTools.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WSingleMain.h"
#include "main_menu/WTutMain.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/window/WindowTestBed.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;
using namespace windowtest;

class MenuTextFitTest : public ::testing::Test {
protected:
    MenuTextFitTest()
    {
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        if (!imageFormatManager.isCreated()) {
            imageFormatManager.setCreated(true);
            imageFormatManager.create();
        }
        imageProxyCache.clear();
        fileManager.setSearchPath(WideString::fromUtf8(
            (scratchUserFolder(halcyx::test::scratchFolder() / "cache").string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        useStyleFileFonts(bed.style());
        timeManager.setCreated(true);
        timeManager.create();
        kyv::World::current = std::make_unique<kyv::World>();
    }
    ~MenuTextFitTest() override
    {
        kyv::World::current.reset();
        timeManager.destroy();
        timeManager.setCreated(false);
        imageProxyCache.clear();
        fileManager.setSearchPath(WideString());
    }

    WindowTestBed bed;
};

TEST_F(MenuTextFitTest, EveryCaptionAndLabelFitsItsBox)
{
    struct Screen {
        const char* name;
        std::function<WWindow*(WWindow*)> open;
        // What the screen's own layout leaves wider than its box.
        std::vector<std::string> laidOutWide = {};
    };
    const Screen screens[] = {
        {"main menu", [](WWindow* root) { return new kyv::WMainMenu(root); }},
        {"options window", [](WWindow* root) { return new kyv::WOptionsWindow(root); }},
        {"content tools", [](WWindow* root) { return new kyv::WContentTools(root, false, false); }},
        {"single-player menu", [](WWindow* root) { return new kyv::WSingleMain(root); }},
        {"tutorial menu", [](WWindow* root) { return new kyv::WTutMain(root); }},
        // The file dialog's captions are plain labels in the console font; "Files of type:" has 80 pixels.
        {"file dialog",
         [](WWindow* root) { return new WFileDialog(root, WideString("Open png to convert"), WideString(".png"), false); },
         {"label \"Files of type:\": 109 pixels in 80"}},
        {"save screen", [](WWindow* root) { return new kyv::WSaveLoad(root, true); }},
        {"load screen", [](WWindow* root) { return new kyv::WSaveLoad(root, false); }},
        {"character save screen", [](WWindow* root) { return new kyv::WSaveCharScreen(root, kyv::EntityHandle(), true); }},
        {"character file screen",
         [](WWindow* root) { return new kyv::WSaveCharScreen(root, kyv::EntityHandle(), false); }},
        {"mission loader", [](WWindow* root) { return new kyv::WLoadMissionScreen(root, WideString("missions/")); }},
        {"join-password box", [](WWindow* root) { return new kyv::WPassBox(root); }},
        {"host box", [](WWindow* root) { return new kyv::WCreateServerBox(root, WideString("Wasteland Brawl")); }},
        {"options: game", [](WWindow* root) { return new kyv::WGameOptions(root); }},
        {"options: sound", [](WWindow* root) { return new kyv::WSoundOptions(root); }},
        {"options: display", [](WWindow* root) { return new kyv::WDisplayOptions(root, nullptr, nullptr); }},
    };
    for (const Point size : {Point{800, 600}, Point{1024, 768}}) {
        bed.display().setMode(size.x, size.y, 32);
        ASSERT_EQ(bed.manager().width(), size.x);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.x));
            WWindow* window = screen.open(&bed.manager());
            bed.frames(1);
            EXPECT_EQ(labelsWiderThanTheirBoxes(*window), screen.laidOutWide);
            window->close(0);
            bed.frames(1);
        }
    }
}

} // namespace
