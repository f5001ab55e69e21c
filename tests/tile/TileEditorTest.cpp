// The tile editor and its preview: the fresh tile's controls, 8-bit box
// values, Save on a clean tile, a failed open or import keeping the tile,
// the list switch's save, the preview's frame wrap and its foot-position press.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "SpriteTestSupport.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WTextList.h"
#include "tests/common/ThemedControlsKit.h"
#include "tile/TileImport.h"
#include "tile/WTileAnimation.h"
#include "tile/WTileMain.h"

namespace {

using namespace themedtest;
using kyv::WTileMain;

// A file that cannot be opened reads as an empty string, not as an error.
std::string editorFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the next read. An existing file is replaced.
void putEditorFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class TileEditorTest : public ThemedFixture {
protected:
    TileEditorTest() { editor = new WTileMain(screen, Rect{0, 0, 800, 600}, [this] { ++closed; }); }
    // The editor is deleted in the fixture's own destructor, which runs before the base class
    // takes down the screen it stands on.
    ~TileEditorTest() override { delete editor; }

    // A tile file of the flags, with one 4 x 4 frame.
    void writeTile(const std::string& path, uint16_t flags)
    {
        auto tile = kyv::makeStartTile();
        tile->flags = flags;
        auto data = makeRef<TileData>(halcyx::test::makePicture(4, 4).get(), 0, 0);
        // The relative path is looked up in the test's folder. A failed assertion leaves only this
        // helper; the test that called it goes on.
        ASSERT_EQ(kyv::writeTileFile(WideString(path.c_str()), *tile, *data), kyv::TileWrite::Written);
    }
    // Notes the next box's text and answers it with a button.
    void answerBox(int32_t button)
    {
        // Must be called before the step that opens the box: that step does not return until the
        // box is closed, and the script plays in the frames run meanwhile. Without a message box
        // on top nothing is noted or closed.
        bed.input().idle(1).then([this, button] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
                std::string text;
                for (const FormattedLine& line : box->textList()->formattedText().lines())
                    text += narrow(line.text);
                // Keeps what follows the first '>'. Without one, find gives npos, and npos + 1
                // wraps to 0, so the whole text is kept.
                seen.push_back(text.substr(text.find('>') + 1));
                box->requestClose(button);
            }
        });
    }

    WTileMain* editor = nullptr;
    int32_t closed = 0;
    std::vector<std::string> seen;
};

TEST_F(TileEditorTest, StartsWithTheFreshTileShownAndClean)
{
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(editor->boxField(i)->getValue(), 1);
    EXPECT_EQ(editor->footField(0)->getValue(), 20);
    EXPECT_EQ(editor->footField(1)->getValue(), 20);
    EXPECT_EQ(narrow(editor->typeList()->getSelectedText()), "Wall");
    EXPECT_EQ(narrow(editor->materialList()->getSelectedText()), "Stone");
    for (int32_t i = 0; i < WTileMain::flagBoxCount; ++i)
        EXPECT_FALSE(editor->flagBox(i)->isChecked());
    EXPECT_EQ(narrow(editor->fileNameText()->text()), "tiles/.til");
    EXPECT_EQ(narrow(editor->modifiedMarker()->text()), "");
    EXPECT_EQ(editor->frameTimer().period(), WTileMain::framePeriod);
    EXPECT_EQ(editor->preview()->tile(), editor->tile());
}

TEST_F(TileEditorTest, ABoxValueKeepsEightBitsAndSaveOnACleanTileWritesNothing)
{
    EXPECT_TRUE(editor->saveCommand(false));
    // The walk covers subfolders too, as the tile's file name lies under tiles/.
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
        EXPECT_FALSE(entry.is_regular_file()) << "nothing to save, nothing written: " << entry.path();
    // 300 is 256 + 44, so the low eight bits leave 44, and the shape is worked out from the 44,
    // not the 300.
    editor->boxField(0)->setValue(300);
    editor->boxField(0)->fireTextChanged();
    // A frame runs first so that a change that waits among the deferred events can reach the tile.
    bed.play(1);
    EXPECT_EQ(editor->tile()->size[0], 44);
    EXPECT_EQ(editor->tile()->shape, Tile::tileShape(44, 1, 1));
    EXPECT_EQ(narrow(editor->modifiedMarker()->text()), "M");
}

TEST_F(TileEditorTest, OpeningIsCleanAndABrokenFileKeepsTheTile)
{
    fs::create_directories(folder_ / "tiles");
    writeTile("tiles/ladder.til", kyv::TileClimbable);
    // Marked as modified first, so that the unmodified state below can only come from opening the
    // file.
    editor->markModified();
    ASSERT_TRUE(editor->readFile(WideString("tiles/ladder.til")));
    EXPECT_FALSE(editor->modified());
    EXPECT_TRUE(editor->flagBox(5)->isChecked()) << "Climbable";
    EXPECT_EQ(editor->preview()->tile(), editor->tile()) << "the preview shows the tile read";

    const std::string bytes = editorFileBytes(folder_ / "tiles/ladder.til");
    // The cut file is the first half of a good one, so reading starts well and fails partway.
    putEditorFile(folder_ / "tiles/cut.til", bytes.substr(0, bytes.size() / 2));
    Tile* before = editor->tile();
    answerBox(1);
    EXPECT_FALSE(editor->readFile(WideString("tiles/cut.til")));
    EXPECT_EQ(seen, std::vector<std::string>{"Could not open File!"});
    EXPECT_EQ(editor->tile(), before) << "a half-read tile never replaces the one in the editor";
    EXPECT_EQ(narrow(editor->currentFile()), "tiles/ladder.til");
}

TEST_F(TileEditorTest, SwitchingRowsSavesFirstAndStopsWhenThatFails)
{
    fs::create_directories(folder_ / "list");
    writeTile("list/a.til", 0);
    writeTile("list/b.til", kyv::TileCover);
    editor->setListFolder(WideString("list/"));
    editor->scanFolder();
    ASSERT_EQ(editor->fileList()->getItems().size(), 2u);
    // The test does not rely on the order in which the folder is listed: rowA is the row of a, and
    // 1 - rowA is the row of b.
    const int32_t rowA = narrow(editor->fileList()->itemAt(0)->text()) == "a" ? 0 : 1;

    editor->fileList()->selectIndex(rowA, true);
    editor->openSelected();
    // a.til was written with flags 0, so the flag found in it further down can only come from the
    // save made by the switch.
    editor->flagBox(0)->setChecked(true, true);
    bed.play(1);
    ASSERT_TRUE(editor->modified());
    editor->fileList()->selectIndex(1 - rowA, true);
    editor->openSelected();
    EXPECT_FALSE(editor->modified());
    EXPECT_EQ(narrow(editor->currentFile()), "list/b.til");
    {
        kyv::TilePair a;
        ASSERT_TRUE(kyv::readTileFile(WideString("list/a.til"), a));
        EXPECT_EQ(a.tile->flags, kyv::TileEthereal) << "saved without a prompt before the switch";
    }

    // A save that cannot be written keeps the changes and the tile.
    editor->markModified();
    // No folder named missing is made, so the save that must come before the switch cannot write
    // its file.
    editor->setCurrentFile(WideString("missing/b.til"));
    editor->fileList()->selectIndex(rowA, true);
    answerBox(1);
    editor->openSelected();
    EXPECT_EQ(seen, std::vector<std::string>{"Save Failed"});
    EXPECT_TRUE(editor->modified());
    EXPECT_EQ(narrow(editor->currentFile()), "missing/b.til");
}

TEST_F(TileEditorTest, AFailedImportReplacesNothingAndASuccessfulOneIsShownAtOnce)
{
    Tile* before = editor->tile();
    answerBox(1);
    EXPECT_FALSE(editor->importTile(WideString("none.cfg")));
    EXPECT_EQ(seen, std::vector<std::string>{"could not load config"});
    EXPECT_EQ(editor->tile(), before);

    putEditorFile(folder_ / "crate.cfg",
                             "bounding_box_size = \"Integer3( 3, 4, 3 )\" foot_position = \"Point( 6, 9 )\"");
    halcyx::test::writePng(folder_ / "crate_0000.png", 12, 12,
                           halcyx::test::frameWithBlock(12, 12, 2, 2, 10, 11, 0xFF806040));
    ASSERT_TRUE(editor->importTile(WideString("crate.cfg")));
    EXPECT_NE(editor->tile(), before);
    EXPECT_EQ(editor->preview()->tile(), editor->tile());
    EXPECT_EQ(editor->preview()->tileData(), editor->tileData());
    // The block's left top corner (2, 2) is where the crop begins, so the foot (6, 9) becomes (4,
    // 7).
    EXPECT_EQ(editor->footField(0)->getValue(), 4);
    EXPECT_EQ(editor->footField(1)->getValue(), 7);
    EXPECT_EQ(narrow(editor->modifiedMarker()->text()), "M");
}

TEST_F(TileEditorTest, ThePreviewWrapsFramesAndAPressMovesTheFoot)
{
    auto tile = kyv::makeStartTile();
    auto data = makeRef<TileData>();
    for (int32_t i = 0; i < 3; ++i)
        data->images().push_back(halcyx::test::makePicture(4, 4));
    editor->preview()->setTile(tile.get(), data.get());
    std::vector<int32_t> shown;
    for (int32_t number = 0; number < 4; ++number) {
        // With three frames, numbers 0 to 2 show themselves and number 3 starts again at 0.
        editor->preview()->setFrameNumber(number);
        shown.push_back(editor->preview()->shownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 0}));

    // The preview goes back to the editor's own tile, because the foot checks below read that tile
    // and the editor's fields.
    editor->preview()->setTile(editor->tile(), editor->tileData());
    editor->preview()->onMouseMove(Point{30, 30}, 0);
    EXPECT_EQ(editor->tile()->anchor, (Point{20, 20})) << "a move without a press changes nothing";
    editor->preview()->onMousePress(Point{15, 40}, 1, 0);
    EXPECT_EQ(editor->tile()->anchor, (Point{15, 40}));
    // The press moves the anchor at once; the foot fields are compared after a frame has run.
    bed.play(1);
    EXPECT_EQ(editor->footField(0)->getValue(), 15);
    EXPECT_EQ(editor->footField(1)->getValue(), 40);
    editor->preview()->onMouseRelease(Point{15, 40}, 1, 0);

    // With no tile set, the press must do nothing and the shown frame reads -1.
    editor->preview()->setTile(nullptr, nullptr);
    editor->preview()->onMousePress(Point{5, 5}, 1, 0);
    EXPECT_EQ(editor->preview()->shownFrame(), -1) << "a press without a tile is ignored";
}

} // namespace
