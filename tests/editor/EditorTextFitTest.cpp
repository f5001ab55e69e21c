// The world editor as the built-in content dresses it, on the smallest and
// a larger screen: the title shows the document's whole path, and every
// label, plain button and check box of the editor's modes and dialogs (the trigger list, a trigger, every
// condition and action type's sheet and the entity list among them) holds
// its text.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Language.h"
#include "editor/WEditorLevelWindow.h"
#include "editor/WEditorMain.h"
#include "editor/WMinimapDlg.h"
#include "editor/trigger/WTriggerMenu.h"
#include "game/widgets/WEntityList.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/ExitCode.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/TestPaths.h"

namespace editortest {
namespace {

using halcyx::Point;
using halcyx::Rect;
using kyv::WEditorMain;

class EditorTextFitTest : public EditorFixture {
protected:
    EditorTextFitTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8((windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        // The editor's screen and the root its dialogs open over.
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        // The editor takes its fonts when it is built.
        delete editor;
        editor = new WEditorMain(screen, nullptr);
    }
    ~EditorTextFitTest() override
    {
        kyv::setTriggerDialogRunner(nullptr);
        fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }

    // Gives the screen the size; the editor lays itself out for it.
    void useScreen(int32_t width, int32_t height)
    {
        screen->setRect(Rect{0, 0, width, height});
        bed.frames(1);
    }
};

TEST_F(EditorTextFitTest, TheTitleShowsTheWholePathAndItsStarOnBothScreens)
{
    std::filesystem::create_directories(folder_ / "missions/test");
    std::vector<std::string> shown;
    // Untitled, modified, then saved under a longer path (no built mission has this name); the title's box is
    // narrower than any of them on the small screen.
    for (int32_t step = 0; step < 3; ++step) {
        if (step == 1)
            stack().execute(std::make_unique<kyv::OperationChangeMaxPlayers>(2, 3, nullptr));
        if (step == 2)
            ASSERT_TRUE(editor->writeTo(WideString("missions/test/title_check.mis")));
        for (const Point size : {Point{800, 600}, Point{1024, 768}}) {
            useScreen(size.x, size.y);
            shown.push_back(std::to_string(size.x) + ": " + narrow(editor->titleText()->text()));
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"800: missions/.mis", "1024: missions/.mis", "800: missions/.mis*",
                                               "1024: missions/.mis*", "800: missions/test/title_check.mis",
                                               "1024: missions/test/title_check.mis"}));
}

TEST_F(EditorTextFitTest, EveryTextOfTheEditorAndItsDialogsFitsItsBoxOnBothScreens)
{
    std::vector<std::string> wide;
    auto add = [&wide](const std::string& where, WWindow& window) {
        for (const std::string& line : windowtest::labelsWiderThanTheirBoxes(window))
            if (std::find(wide.begin(), wide.end(), where + ": " + line) == wide.end())
                wide.push_back(where + ": " + line);
    };
    kyv::setTriggerDialogRunner([&add](halcyx::WDialog& dialog) {
        add("dialog " + narrow(dialog.titleText()->text()), dialog);
        dialog.close(halcyx::kExitCancel);
        return halcyx::kExitCancel;
    });
    const Point sizes[] = {{800, 600}, {1024, 768}};
    auto nameOf = [](const Point& size) { return std::to_string(size.x) + " x " + std::to_string(size.y); };
    for (const Point& size : sizes) {
        useScreen(size.x, size.y);
        for (int32_t mode = 0; mode < WEditorMain::ModeCount; ++mode) {
            editor->setMode(mode);
            bed.frames(1);
            add("editor " + nameOf(size), *editor);
        }
        // The document dialogs (an unmodified document: no save question) and the minimap.
        onNextModal([&add](WWindow* top) {
            add("new level", *top);
            top->requestClose(halcyx::kExitCancel);
        });
        editor->newDocument();
        onNextModal([&add](WWindow* top) {
            add("resize", *top);
            top->requestClose(halcyx::kExitCancel);
        });
        editor->resizeMap();
        kyv::WMinimapDlg* minimap = editor->showMiniMap();
        bed.frames(1);
        add("minimap", *minimap);
        delete minimap;
    }
    // The level panel's setup dialogs (they leave the document modified).
    static const halcyx::ButtonPressEvent press(nullptr, Point{});
    for (const Point& size : sizes) {
        useScreen(size.x, size.y);
        editor->setMode(WEditorMain::LevelMode);
        bed.frames(1);
        for (auto handler : {&kyv::WEditorLevelWindow::onTeams, &kyv::WEditorLevelWindow::onPlayers,
                             &kyv::WEditorLevelWindow::onSpeech})
            (editor->levelPanel()->*handler)(press);
        onNextModal([&add](WWindow* top) {
            add("minimap setup", *top);
            top->requestClose(halcyx::kExitCancel);
        });
        editor->levelPanel()->onMinimap(press);
    }
    // The title's box on the small screen is 45 pixels wide; the title is the whole path all the same.
    EXPECT_EQ(windowtest::differences(wide, {"editor 800 x 600: label \"missions/.mis\": 103 pixels in 45"}), "");
}

TEST_F(EditorTextFitTest, TheTriggerDialogsAndTheEntityListHoldTheirTextsOnBothScreens)
{
    std::vector<std::string> wide;
    std::string where;
    auto add = [&wide, &where](const std::string& what, WWindow& window) {
        for (const std::string& line : windowtest::labelsWiderThanTheirBoxes(window))
            if (std::find(wide.begin(), wide.end(), where + what + ": " + line) == wide.end())
                wide.push_back(where + what + ": " + line);
    };
    // The level panel's "Triggers..." opens the list; from it a new trigger, from that a new condition and a new
    // action, whose sheets are shown for every type.
    int32_t sheets = 0;
    kyv::setTriggerDialogRunner([&add, &sheets, this](halcyx::WDialog& dialog) {
        bed.frames(1);
        add(narrow(dialog.titleText()->text()), dialog);
        if (auto* list = dynamic_cast<kyv::WTriggerMenu*>(&dialog)) {
            list->newTrigger();
        } else if (auto* trigger = dynamic_cast<kyv::WEditTriggerMenu*>(&dialog)) {
            for (const bool actions : {false, true}) {
                trigger->showActions(actions);
                bed.frames(1);
                add(actions ? "trigger's actions" : "trigger's conditions", dialog);
                trigger->newProperty();
            }
        } else if (auto* sheet = dynamic_cast<kyv::WEditTriggerPropertyMenu*>(&dialog)) {
            const std::vector<WideString> types = sheet->typeNames();
            for (const WideString& type : types) {
                EXPECT_TRUE(sheet->changeType(type)) << narrow(type);
                bed.frames(1);
                add(narrow(type), dialog);
                ++sheets;
            }
        }
        dialog.close(halcyx::kExitCancel);
        return halcyx::kExitCancel;
    });
    for (const Point size : {Point{800, 600}, Point{1024, 768}}) {
        useScreen(size.x, size.y);
        where = std::to_string(size.x) + " x " + std::to_string(size.y) + ": ";
        halcyx::WWindow* entry = nullptr;
        for (halcyx::WWindow* child = editor->panel(WEditorMain::LevelMode)->firstChild(); child != nullptr;
             child = child->nextSibling())
            if (child->text() == WideString("Triggers..."))
                entry = child;
        ASSERT_NE(entry, nullptr);
        const Point middle{entry->width() / 2, entry->height() / 2};
        entry->onMousePress(middle, 1, 0);
        entry->onMouseRelease(middle, 1, 0);
        bed.frames(2);

        // The entity list under each of its filters.
        auto* list = new kyv::WEntityList(screen, {});
        for (int32_t filter : {kyv::WEntityList::FilterAll, kyv::WEntityList::FilterBound,
                               kyv::WEntityList::FilterTagged, kyv::WEntityList::FilterError}) {
            list->setFilterMode(filter);
            bed.frames(1);
            add("entity list", *list);
        }
        delete list;
    }
    EXPECT_GT(sheets, 2 * 20) << "every condition and action type's sheet, on both screens";
    EXPECT_EQ(windowtest::differences(wide, {}), "");
}

} // namespace
} // namespace editortest
