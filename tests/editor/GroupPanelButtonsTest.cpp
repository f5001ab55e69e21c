// The group panels' top buttons as the built-in content dresses them: each
// spans the panel less five pixels a side and holds its caption whole.
#include <string>

#include "editor/WEditorGroupWindow.h"
#include "editor/WEditorMain.h"
#include "halcyx/gui/WButton.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace editortest {
namespace {

using halcyx::Rect;
using kyv::WEditorGroupWindow;
using kyv::WEditorMain;

class GroupPanelButtonsTest : public EditorFixture {
protected:
    GroupPanelButtonsTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        windowtest::useStyleFileFonts(*style);
        // The editor takes its fonts when it is built.
        delete editor;
        editor = new WEditorMain(screen, nullptr);
    }
    ~GroupPanelButtonsTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }
};

TEST_F(GroupPanelButtonsTest, TheTopButtonsKeepFivePixelMarginsAndTheirCaptionsWhole)
{
    for (const int32_t mode : {static_cast<int32_t>(WEditorMain::ManGroupMode), static_cast<int32_t>(WEditorMain::AutoGroupMode)}) {
        editor->setMode(mode);
        bed.frames(1);
        WEditorGroupWindow* panel =
            mode == WEditorMain::ManGroupMode ? editor->manualGroupPanel() : editor->autoGroupPanel();
        ASSERT_NE(panel, nullptr);
        for (int32_t i = WEditorGroupWindow::AddButton; i <= WEditorGroupWindow::EnableAllButton; ++i) {
            const halcyx::WButton* button = panel->button(i);
            if (button == nullptr)
                continue;
            SCOPED_TRACE(narrow(button->text()));
            EXPECT_EQ(button->rect().left, 5);
            EXPECT_EQ(button->rect().right, panel->width() - 5);
            EXPECT_EQ(windowtest::buttonOverflow(*button), std::string());
        }
    }
}

} // namespace
} // namespace editortest
