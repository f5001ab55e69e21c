// The folder browser as the built-in content dresses it: "X" and "Up" in the
// title strip's right corner, "Dir" in its left, the list from 30 pixels
// down, and every kind's title whole in the strip, clear of the buttons.
#include <string>
#include <vector>

#include "editor/WEditorMain.h"
#include "editor/toolbar/FileBrowsers.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/TestPaths.h"

namespace editortest {
namespace {

using halcyx::Rect;
using kyv::WFolderBrowserDialog;

// Opens the folder browser once for each kind of file field and measures the widgets it lays out.
// The constructor points the file search at a scratch folder plus the core data, gives both styles
// the fonts of the style file and rebuilds the editor under them. Each round builds a dialog,
// plays one frame, gathers the buttons among its direct children and compares them with the
// columns the title's text covers. The destructor sets the search path back to the test folder
// alone.
class FileBrowserTitleTest : public EditorFixture {
protected:
    FileBrowserTitleTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8((windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        // The editor behind takes its fonts when it is built.
        delete editor;
        editor = new kyv::WEditorMain(screen, nullptr);
    }
    ~FileBrowserTitleTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }
};

TEST_F(FileBrowserTitleTest, TheButtonsStandInTheTitleStripClearOfEveryTitle)
{
    // The file fields' kinds: title, root and filter.
    const struct {
        const char* title;
        const char* root;
        const char* filter;
    } kinds[] = {{"choose sprite", "sprites/", ".spr"},
                 {"choose entity", "entities/", ".ent"},
                 {"choose zar", "gui/", ".zar"},
                 {"choose mission", "campaigns/missions/", ".mis"},
                 {"choose wav", "sound/", ".wav"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.title);
        auto* dialog = new WFolderBrowserDialog(&bed.manager(), WideString(kind.title), WideString(kind.root),
                                                WideString(kind.root), WideString(kind.filter));
        bed.frames(1);
        const int32_t w = dialog->width();
        EXPECT_EQ(dialog->rect(), (Rect{100, 100, 300, 600}));
        // The list's rectangle is in the dialog's own coordinates: five pixels in from the left,
        // right and bottom edges, with the title strip above it.
        EXPECT_EQ(dialog->list()->rect(), (Rect{5, 30, w - 5, dialog->height() - 5}));
        std::vector<const halcyx::WButton*> buttons;
        for (halcyx::WWindow* child = dialog->firstChild(); child != nullptr; child = child->nextSibling())
            if (auto* button = dynamic_cast<const halcyx::WButton*>(child))
                buttons.push_back(button);
        // Only the ".ent" browser has a third button; the other kinds must have exactly two.
        ASSERT_EQ(buttons.size(), std::string(kind.filter) == ".ent" ? 3u : 2u);
        const halcyx::WText& title = *dialog->titleText();
        EXPECT_EQ(narrow(title.text()), kind.title);
        EXPECT_EQ(windowtest::labelOverflow(title), "");
        // The columns of the drawn text are compared, not title.rect(), because a label can be
        // wider than the text in it.
        const auto [first, last] = windowtest::drawnColumns(title.labelFont(), title.text(), title.rect(), title.alignment());
        for (const halcyx::WButton* button : buttons) {
            const std::string caption = narrow(button->text());
            SCOPED_TRACE(caption);
            EXPECT_LT(button->rect().top, title.rect().bottom) << "in the title strip";
            // Clear means wholly to one side. A button that ends exactly at the title's first
            // column still passes.
            EXPECT_TRUE(button->rect().right <= first || button->rect().left >= last)
                << "title at " << first << ".." << last << ", button at " << button->rect().left << ".."
                << button->rect().right;
            EXPECT_EQ(windowtest::buttonOverflow(*button), "");
            if (caption == "X")
                EXPECT_EQ(button->rect().right, w - 4) << "top right corner";
            if (caption == "Dir")
                EXPECT_EQ(button->rect().left, 4) << "top left corner";
        }
        // Each kind's dialog is closed within its round, so the next one is not measured with an
        // old browser still open.
        dialog->close(0);
        bed.frames(1);
    }
}

} // namespace
} // namespace editortest
