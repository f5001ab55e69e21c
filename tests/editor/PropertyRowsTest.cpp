// The property bar's rows as the built-in content dresses them, on every
// condition and action type's sheet of the trigger editor: each label at the
// row's left, at least 113 pixels wide, and its text ending before the
// control, which stands on the label's own line at the control column (on the
// line below only for a label no font of the style holds in 113 pixels).
#include <algorithm>
#include <string>
#include <vector>

#include "common/Language.h"
#include "editor/WEditorLevelWindow.h"
#include "editor/WEditorMain.h"
#include "editor/toolbar/WToolBar.h"
#include "editor/trigger/WTriggerMenu.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/gui/WText.h"
#include "halcyx/window/ExitCode.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace editortest {
namespace {

using halcyx::Point;
using kyv::WEditorMain;
using kyv::WToolBar;

class PropertyRowsTest : public EditorFixture {
protected:
    PropertyRowsTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8((windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        delete editor;
        editor = new WEditorMain(screen, nullptr);
    }
    ~PropertyRowsTest() override
    {
        kyv::setTriggerDialogRunner(nullptr);
        fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }

    // The lines of every row of the bar whose label runs into its control or whose control left the label's line.
    static void checkRows(const std::string& sheet, const WToolBar& bar, std::vector<std::string>& out, int32_t& rows)
    {
        for (int32_t i = 0; i < bar.rowCount(); ++i) {
            const kyv::ToolBarParam& row = bar.rows()[static_cast<size_t>(i)];
            halcyx::WWindow* control = bar.rowControl(i);
            // Beside the label: every control but the groups and those the bar puts at the row's left edge.
            if (control == nullptr || row.kind == WToolBar::kGroup || row.kind == WToolBar::kHeader ||
                row.kind == WToolBar::kInventory || row.kind == WToolBar::kItemList ||
                (row.kind >= WToolBar::kPlayer && row.kind <= WToolBar::kRandomRange))
                continue;
            const halcyx::WText* label = nullptr;
            for (halcyx::WWindow* c = control->parent()->firstChild(); c != nullptr; c = c->nextSibling())
                if (auto* text = dynamic_cast<const halcyx::WText*>(c);
                    text != nullptr && text->text() == row.name + WideString(":") && text->rect().top <= control->rect().top)
                    label = text;
            const std::string where = sheet + ": \"" + narrow(row.name) + "\"";
            if (label == nullptr) {
                out.push_back(where + ": no label");
                continue;
            }
            ++rows;
            halcyx::Font* font = label->labelFont() != nullptr ? label->labelFont() : label->style()->normalFont();
            const int32_t width = windowtest::drawnWidth(font, label->text());
            if (label->rect().left != 4 || label->width() != std::max(113, width))
                out.push_back(where + ": label at " + std::to_string(label->rect().left) + ", " +
                              std::to_string(label->width()) + " wide");
            if (control->rect().left == WToolBar::kCompactColumn && control->rect().top == label->rect().top + 15) {
                out.push_back(where + ": control on the line below");
                continue;
            }
            if (control->rect().left != WToolBar::kControlColumn || control->rect().top != label->rect().top)
                out.push_back(where + ": control at " + std::to_string(control->rect().left) + "," +
                              std::to_string(control->rect().top) + " for a label at " + std::to_string(label->rect().top));
            if (4 + width > control->rect().left)
                out.push_back(where + ": " + windowtest::overflowLine("label", label->text(), width, control->rect().left - 4));
        }
    }
};

TEST_F(PropertyRowsTest, EveryTriggerSheetsLabelsEndBeforeTheirControlsOnTheirOwnLine)
{
    std::vector<std::string> out;
    int32_t rows = 0;
    int32_t sheets = 0;
    kyv::setTriggerDialogRunner([&](halcyx::WDialog& dialog) {
        bed.frames(1);
        if (auto* list = dynamic_cast<kyv::WTriggerMenu*>(&dialog)) {
            list->newTrigger();
        } else if (auto* trigger = dynamic_cast<kyv::WEditTriggerMenu*>(&dialog)) {
            for (const bool actions : {false, true}) {
                trigger->showActions(actions);
                bed.frames(1);
                trigger->newProperty();
            }
        } else if (auto* sheet = dynamic_cast<kyv::WEditTriggerPropertyMenu*>(&dialog)) {
            for (const WideString& type : sheet->typeNames()) {
                EXPECT_TRUE(sheet->changeType(type)) << narrow(type);
                bed.frames(1);
                checkRows(narrow(type), *sheet->propertyBar(), out, rows);
                ++sheets;
            }
        }
        dialog.close(halcyx::kExitCancel);
        return halcyx::kExitCancel;
    });
    screen->setRect(halcyx::Rect{0, 0, 800, 600});
    editor->setMode(WEditorMain::LevelMode);
    bed.frames(1);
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
    EXPECT_GT(sheets, 20);
    EXPECT_GT(rows, 20);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // Two labels the sheets must show as they are that no font of the style holds in 113 pixels: their controls
    // go on the line below.
    EXPECT_EQ(windowtest::differences(out, {"Set Random Encounter Enable: \"Set Random Encounter\": control on the line below",
                                            "Set Team Alignment Matrix: \"to (-10enemy..0neutral..10friend)\": control on "
                                            "the line below"}),
              "");
}

} // namespace
} // namespace editortest
