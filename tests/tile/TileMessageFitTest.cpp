// The box that tells the author why the tile importer refused a frame shows
// the whole of its message with the built-in content's fonts, for frames
// named as the content's tiles are: every line of it lies inside the box's
// text area, none below its bottom.
#include <gtest/gtest.h>

#include <fstream>

#include "SpriteTestSupport.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"
#include "tile/WTileMain.h"

namespace {

using namespace themedtest;

class TileMessageFitTest : public ThemedFixture {
protected:
    TileMessageFitTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        windowtest::useStyleFileFonts(*style);
        editor = new kyv::WTileMain(screen, Rect{0, 0, 800, 600}, [] {});
    }
    ~TileMessageFitTest() override { delete editor; }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    kyv::WTileMain* editor = nullptr;
};

TEST_F(TileMessageFitTest, EachRefusalsMessageFitsItsBox)
{
    using halcyx::test::frameWithBlock;
    const std::string config = "bounding_box_size = \"Integer3( 3, 4, 3 )\" foot_position = \"Point( 6, 9 )\"";
    // Frames named as the content's tiles are: a name of twenty letters or so.
    write("warehouse_wall_corner.cfg", config);
    halcyx::test::writePng(folder_ / "warehouse_wall_corner_0000.png", 12, 12,
                           frameWithBlock(12, 12, 2, 2, 10, 11, 0xFF806040), false);
    write("warehouse_floor_grate.cfg", config);
    halcyx::test::writePng(folder_ / "warehouse_floor_grate_0000.png", 12, 12,
                           frameWithBlock(12, 12, 0, 0, 0, 0, 0xFF806040));
    write("warehouse_roof_window.cfg", config);
    write("warehouse_roof_window_0000.png", "this is no picture");
    for (const char* name : {"warehouse_wall_corner.cfg", "warehouse_floor_grate.cfg", "warehouse_roof_window.cfg"}) {
        SCOPED_TRACE(name);
        int32_t textHeight = -1;
        int32_t room = -1;
        std::string shown;
        bed.input().idle(1).then([&] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
                const FormattedText& text = box->textList()->formattedText();
                textHeight = text.totalHeight();
                room = box->textList()->height();
                for (const FormattedLine& line : text.lines())
                    shown += narrow(line.text) + "|";
                box->requestClose(1);
            }
        });
        EXPECT_FALSE(editor->importTile(WideString(name)));
        ASSERT_GE(textHeight, 0) << "no box";
        EXPECT_LE(textHeight, room) << shown;
    }
}

} // namespace
