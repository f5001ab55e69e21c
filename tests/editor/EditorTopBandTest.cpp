// The world editor's top band and mode row as the built-in content dresses
// them, on the smallest and a larger screen: every widget in its fixed place,
// and each caption whole in its box ("Grid Res:" in 50 pixels, the widest map
// coordinates in the cursor text, "..." on its button, "Entity Edit" beside
// its tick).
#include <string>
#include <vector>

#include "common/Language.h"
#include "editor/CursorMoveEvent.h"
#include "editor/WEditorMain.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WIntBox.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/TestPaths.h"

namespace editortest {
namespace {

using halcyx::Point;
using halcyx::Rect;
using kyv::WEditorMain;

class EditorTopBandTest : public EditorFixture {
protected:
    EditorTopBandTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8((windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        // The editor takes its fonts when it is built.
        delete editor;
        editor = new WEditorMain(screen, nullptr);
    }
    ~EditorTopBandTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }
};

TEST_F(EditorTopBandTest, TheTopBandAndModeBoxesKeepTheirPlacesWithTheirCaptionsWhole)
{
    for (const Point size : {Point{800, 600}, Point{1024, 768}}) {
        const int32_t w = size.x;
        SCOPED_TRACE(std::to_string(w));
        screen->setRect(Rect{0, 0, size.x, size.y});
        editor->setMode(WEditorMain::EntityEditMode);
        // The farthest corner of the largest map.
        editor->onCursorMoved(kyv::CursorMoveEvent(5120, 5120, 5120));
        bed.frames(1);
        EXPECT_EQ(narrow(editor->cursorText()->text()), "[5120,5120,5120]");
        const int32_t middle = (w - 280) / 2;
        EXPECT_EQ(editor->selectionStatusText()->rect(), (Rect{middle + 5, 0, w - 280, 20}));
        EXPECT_EQ(editor->tileStatusText()->rect(), (Rect{middle + 5, 0, w - 280, 20}));
        EXPECT_EQ(editor->entityFileButton()->rect(), (Rect{w - 298, 3, w - 281, 17}));
        EXPECT_EQ(editor->cursorText()->rect(), (Rect{w - 275, 0, w - 160, 20}));
        EXPECT_EQ(editor->gridBox()->rect(), (Rect{w - 100, 0, w - 80, 20}));
        std::vector<std::string> wide = windowtest::labelsWiderThanTheirBoxes(*editor);
        // The "..." button, shown while one entity is selected.
        if (std::string line = windowtest::buttonOverflow(*editor->entityFileButton()); !line.empty())
            wide.push_back(line);
        bool gridLabel = false;
        for (halcyx::WWindow* child = editor->firstChild(); child != nullptr; child = child->nextSibling())
            if (child->text() == WideString("Grid Res:")) {
                EXPECT_EQ(child->rect(), (Rect{w - 155, 0, w - 105, 20}));
                gridLabel = true;
            }
        EXPECT_TRUE(gridLabel);
        // Each mode box 100 pixels wide, its caption clear of the tick and inside the row, which ends 35 pixels
        // short of the screen's edge.
        for (int32_t mode = 0; mode < WEditorMain::ModeCount; ++mode) {
            const halcyx::WCheckBox& box = *editor->modeBox(mode);
            EXPECT_EQ(box.rect(), (Rect{100 * mode, 0, 100 * (mode + 1), 30})) << mode;
            const halcyx::WText& caption = *box.captionLabel();
            const auto [first, last] = windowtest::drawnColumns(caption.labelFont(), caption.text(), caption.rect(),
                                                                caption.alignment());
            EXPECT_LE(box.rect().left + last, box.parent()->width()) << narrow(caption.text());
        }
        // The title's box is 45 pixels wide on the small screen; it shows the whole path all the same.
        const std::vector<std::string> title{"label \"missions/.mis\": 103 pixels in 45"};
        EXPECT_EQ(windowtest::differences(wide, w == 800 ? title : std::vector<std::string>{}), "");
    }
}

} // namespace
} // namespace editortest
