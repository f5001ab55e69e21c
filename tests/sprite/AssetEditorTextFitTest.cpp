// The entity, sprite and tile editors as the built-in content dresses them,
// on the smallest and a larger screen: every label, plain button and check
// box holds its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/window/TextFit.h"
#include "tile/WTileMain.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace themedtest;
using kyv::World;

// Sets up what the three editors need before one can open: the built-in data on the search path,
// the language, both styles' fonts, the entity classes and an empty current world. The test body
// then only opens, measures and deletes.
class AssetEditorTextFitTest : public ThemedFixture {
protected:
    AssetEditorTextFitTest()
    {
        // Two folders parted by a semicolon: the test's scratch user folder, then the built-in
        // core data.
        fileManager.setSearchPath(WideString::fromUtf8((windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        // The editors' screen and the root their dialogs open over.
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        kyv::registerEntityClasses();
        World::current = std::make_unique<World>();
        World::current->reset();
    }
    ~AssetEditorTextFitTest() override
    {
        // Runs before the base fixture is torn down, so the world is gone and the search path is
        // back on the test's own folder by then.
        World::current.reset();
        fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }
};

TEST_F(AssetEditorTextFitTest, EveryTextOfTheEntitySpriteAndTileEditorsFitsItsBoxOnBothScreens)
{
    // Each editor is opened through a function returning the common window type, so one loop can
    // treat all three alike.
    struct Editor {
        const char* name;
        std::function<WWindow*(WWindow*, const Rect&)> open;
    };
    const Editor editors[] = {
        {"entity editor", [](WWindow* p, const Rect& r) { return new kyv::WEntityEditor(p, r, [] {}); }},
        {"sprite editor", [](WWindow* p, const Rect& r) { return new kyv::WSpriteEditor(p, r, [] {}); }},
        {"tile editor", [](WWindow* p, const Rect& r) { return new kyv::WTileMain(p, r, [] {}); }},
    };
    std::vector<std::string> wide;
    for (const Point size : {Point{800, 600}, Point{1024, 768}}) {
        // The screen is resized before the editor opens, so the editor is laid out for that size
        // from the start.
        screen->setRect(Rect{0, 0, size.x, size.y});
        for (const Editor& editor : editors) {
            WWindow* window = editor.open(screen, Rect{0, 0, size.x, size.y});
            bed.frames(2);
            for (const std::string& line : windowtest::labelsWiderThanTheirBoxes(*window)) {
                const std::string named = std::string(editor.name) + ": " + line;
                // A text too wide on both screens is listed once.
                if (std::find(wide.begin(), wide.end(), named) == wide.end())
                    wide.push_back(named);
            }
            // Only one editor is open at a time, and a frame passes without it before the next one
            // opens.
            delete window;
            bed.frames(1);
        }
    }
    // The expected list is empty, so a failure message names the editor and the text for each
    // misfit.
    EXPECT_EQ(windowtest::differences(wide, {}), "");
}

} // namespace
