// The file dialog's type caption as the built-in content dresses it: the
// words "Files of type:" whole in the 80 pixels beside the type text.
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

class FileDialogTypeCaptionTest : public ::testing::Test {
protected:
    FileDialogTypeCaptionTest()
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

TEST_F(FileDialogTypeCaptionTest, TheTypeCaptionReadsFilesOfTypeWholeInItsBox)
{
    // The content tools' converter asks for a picture this way.
    WWindow* dialog = new WFileDialog(&bed.manager(), WideString("Open png to convert"), WideString(".png"), false);
    bed.frames(1);
    const WText* caption = nullptr;
    for (WWindow* child = dialog->firstChild(); child != nullptr; child = child->nextSibling())
        if (auto* text = dynamic_cast<const WText*>(child); text != nullptr && text->rect() == Rect{5, 475, 85, 495})
            caption = text;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toUtf8(), "Files of type:");
    EXPECT_EQ(labelOverflow(*caption), std::string());
    dialog->close(0);
    bed.frames(1);
}

} // namespace
