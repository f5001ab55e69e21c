// The file dialog's captions as the built-in content dresses it: "Look in:",
// "File name:" and "Files of type:" are plain labels in the style's console
// font.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WText.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/time/TimeManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;

// Readies the global managers that a file dialog works with and puts them back afterwards. The bed
// is a member, so it exists before the constructor body and outlives the destructor body; the
// globals are therefore set up and torn down while its style and window manager are still there.
class FileDialogTypeCaptionTest : public ::testing::Test {
protected:
    FileDialogTypeCaptionTest()
    {
        // The file and image format managers are created only once per process: the destructor
        // leaves them created, and a second creation is skipped here.
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        if (!imageFormatManager.isCreated()) {
            imageFormatManager.setCreated(true);
            imageFormatManager.create();
        }
        imageProxyCache.clear();
        // Two folders joined by ";": the scratch user folder comes first, then the core data.
        fileManager.setSearchPath(WideString::fromUtf8(
            (scratchUserFolder(halcyx::test::scratchFolder() / "cache").string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        useStyleFileFonts(bed.style());
        timeManager.setCreated(true);
        timeManager.create();
        kyv::World::current = std::make_unique<kyv::World>();
    }
    ~FileDialogTypeCaptionTest() override
    {
        kyv::World::current.reset();
        timeManager.destroy();
        timeManager.setCreated(false);
        imageProxyCache.clear();
        fileManager.setSearchPath(WideString());
    }

    WindowTestBed bed;
};

TEST_F(FileDialogTypeCaptionTest, TheCaptionsArePlainLabelsInTheConsoleFont)
{
    // The content tools' converter asks for a picture this way.
    WWindow* dialog = new WFileDialog(&bed.manager(), WideString("Open png to convert"), WideString(".png"), false);
    bed.frames(1);
    const struct {
        Rect rect;
        const char* text;
    } captions[] = {
        {Rect{5, 25, 85, 45}, "Look in:"},
        {Rect{5, 450, 85, 470}, "File name:"},
        {Rect{5, 475, 85, 495}, "Files of type:"},
    };
    // Two null fonts would compare equal below, so a style without a console font has to fail
    // here.
    ASSERT_NE(bed.style().consoleFont(), nullptr);
    for (const auto& c : captions) {
        SCOPED_TRACE(c.text);
        const WText* caption = nullptr;
        // Labels are told apart by their exact rectangle among the dialog's direct children. One
        // that is a pixel off leaves the pointer null and stops the test at the assertion.
        for (WWindow* child = dialog->firstChild(); child != nullptr; child = child->nextSibling())
            if (auto* text = dynamic_cast<const WText*>(child); text != nullptr && text->rect() == c.rect)
                caption = text;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text().toUtf8(), c.text);
        EXPECT_EQ(caption->labelFont(), bed.style().consoleFont());
    }
    dialog->close(0);
    bed.frames(1);
}

} // namespace
