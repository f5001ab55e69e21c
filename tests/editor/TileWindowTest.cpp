// The tile palette: picks with and without Shift, the 400-slot limit, the
// direction filter and folders, and tile-set files: written with line feeds
// only, read back skipping missing tiles and names that are no content
// paths, refused with a wrong header.
#include <fstream>
#include <iterator>

#include "editor/WEditorTileWindow.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/image/Image32.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using namespace kyv;

// Runs the editor's tile palette against tile files written to a test folder, and judges it by its
// row texts, its status line and the placement state. That state is tilePlacementList with
// tilePlacementLast and tilePlacementCurrent, which picks and tile-set reads both change.
// tilePlacementLast is an index, so the count in the status line is one higher. Calls that open a
// box are queued on the bed's input after the answer has been set up, and bed.play then runs them.
class TileWindowTest : public EditorFixture {
protected:
    TileWindowTest()
    {
        for (const char* name : {"wall_NE", "wall_SE", "wall_SW", "wall_NW", "plain", "SPECIAL_no_tile",
                                 "SPECIAL_corrupt_tile"})
            writeTile(name);
        // The only tile in a subfolder, so the root list gets a folder row to filter around and to
        // enter.
        halcyx::test::writeBytes(folder_ / "tiles/floors/stone_NE.til", tileFileBytes(6, 1, 6, 1));
        std::filesystem::create_directories(folder_ / "editor/tileSets");
        palette = editor->tilePanel();
        // Must come after the files are written, since the rows come from what the list finds at
        // this rebuild.
        palette->refreshList();
    }
    std::string status() const { return narrow(palette->statusText()->text()); }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (halcyx::WListItem* item : palette->list()->getItems())
            out.push_back(narrow(item->text()));
        return out;
    }
    // Binary mode keeps line ends untranslated, so a stray carriage return would show up in a
    // comparison. A file that cannot be opened gives an empty string.
    std::string readFile(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    WEditorTileWindow* palette = nullptr;
};

TEST_F(TileWindowTest, PicksReplaceOrAddAndStopAtTheLastSlot)
{
    ASSERT_TRUE(palette->pickTile(halcyx::String("tiles/wall_NE.til"), true));
    EXPECT_EQ(status(), "Selected for Placement: 1") << "Shift on the first pick is a single pick";
    palette->pickTile(halcyx::String("tiles/wall_SE.til"), true);
    palette->pickTile(halcyx::String("tiles/wall_SW.til"), true);
    EXPECT_EQ(status(), "Selected for Placement: 3");
    // The newest pick becomes the current one: three picks fill slots 0 to 2.
    EXPECT_EQ(tilePlacementCurrent, 2);
    palette->pickTile(halcyx::String("tiles/wall_NW.til"), false);
    EXPECT_EQ(status(), "Selected for Placement: 1");
    EXPECT_EQ(narrow(editor->tileStatusText()->text()), "wall_NW");

    // Starts at 1 because wall_NW already holds slot 0. The same tile is added each time, so
    // repeats take slots of their own.
    for (int32_t i = 1; i < kTilePlacementSlots; ++i)
        ASSERT_TRUE(palette->pickTile(halcyx::String("tiles/plain.til"), true)) << i;
    EXPECT_EQ(tilePlacementLast, kTilePlacementSlots - 1);
    answerBox("Ok");
    // Starts as true so that the false expected below can only come from a pick that ran and was
    // refused.
    bool added = true;
    bed.input().then([&] { added = palette->pickTile(halcyx::String("tiles/wall_NE.til"), true); });
    bed.play(3);
    EXPECT_FALSE(added);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error"}));
    EXPECT_TRUE(reported(WEditorTileWindow::FullMessage));
    EXPECT_EQ(tilePlacementLast, kTilePlacementSlots - 1);
}

TEST_F(TileWindowTest, DirectionFilterFoldersAndTheSpecialTiles)
{
    // Folders come first under their bare name, tiles with their full path, and the two SPECIAL
    // tiles are left out.
    EXPECT_EQ(rows(), (std::vector<std::string>{"floors", "tiles/plain.til", "tiles/wall_NE.til", "tiles/wall_NW.til",
                                                "tiles/wall_SE.til", "tiles/wall_SW.til"}));
    // The filter hides tiles only; the folder row stays whatever the direction.
    palette->setFilter(WideString("_NE"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"floors", "tiles/wall_NE.til"}));
    palette->setFilter(WideString("NONE"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"floors"}));
    // The filter is reset first, so that stone_NE can show inside the folder.
    palette->setFilter(WideString("ALL"));
    palette->enterFolder(WideString("floors"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"tiles/floors/stone_NE.til"}));
    palette->goUp();
    EXPECT_EQ(narrow(palette->tileFolder()), "tiles/");
    // Going up from the root folder stays there.
    palette->goUp();
    EXPECT_EQ(narrow(palette->tileFolder()), "tiles/");
    // The scale is clamped to 0.1 through 2.0: 5 becomes 2 and 0 becomes 0.1.
    palette->setScale(5.0f);
    EXPECT_FLOAT_EQ(palette->scale(), 2.0f);
    palette->setScale(0.0f);
    EXPECT_FLOAT_EQ(palette->scale(), 0.1f);
}

TEST_F(TileWindowTest, ThumbnailsShowTheTilePictureWithOrWithoutTheScalingFilter)
{
    // The fixture's tiles are solid red; a small picture left unwritten (no filter to scale with) showed noise.
    for (halcyx::WListItem* item : palette->list()->getItems()) {
        // The folder row is skipped, as it stands for no tile and has no red picture to check.
        auto* row = dynamic_cast<halcyx::WStdItem*>(item);
        if (row == nullptr || narrow(row->text()) == "floors")
            continue;
        auto* picture = dynamic_cast<halcyx::Image32*>(row->icon());
        ASSERT_NE(picture, nullptr) << narrow(row->text());
        const Color32 c = picture->getPixel(Point{picture->width() / 2, picture->height() / 2});
        EXPECT_GT(c.r, 200) << narrow(row->text());
        EXPECT_LT(c.g, 40) << narrow(row->text());
        EXPECT_LT(c.b, 40) << narrow(row->text());
    }
}

TEST_F(TileWindowTest, TileSetFilesRoundTripWithLineFeedsAndSkipWhatTheyCannotUse)
{
    palette->pickTile(halcyx::String("tiles/wall_NE.til"), false);
    palette->pickTile(halcyx::String("tiles/wall_SE.til"), true);
    palette->pickTile(halcyx::String("tiles/plain.til"), true);
    ASSERT_TRUE(WEditorTileWindow::writeTileSet(WideString("editor/tileSets/three.tse"), map()));
    EXPECT_EQ(readFile("editor/tileSets/three.tse"),
              "SavedTileSetV1.0\ntiles/wall_NE.til\ntiles/wall_SE.til\ntiles/plain.til\n");

    // Of the five names, gone.til is not on the disk and two are no content paths, which leaves
    // wall_SW and wall_NW. The header ends in a carriage return and line feed here and must still
    // be accepted.
    halcyx::test::writeBytes(folder_ / "editor/tileSets/mixed.tse",
                             "SavedTileSetV1.0\r\ntiles/gone.til\r\ntiles/wall_SW.til\n../../etc/passwd\n"
                             "/abs/tile.til\ntiles/wall_NW.til\n");
    int32_t count = 0;
    ASSERT_TRUE(WEditorTileWindow::readTileSet(WideString("editor/tileSets/mixed.tse"), map(), &count));
    EXPECT_EQ(count, 2);
    // The read replaces the three earlier picks instead of adding to them: two tiles, last index
    // 1.
    EXPECT_EQ(tilePlacementLast, 1);
    EXPECT_EQ(narrow(halcyx::pathText(map().getTileName(tilePlacementList[0]))), "tiles/wall_SW.til");
    EXPECT_EQ(narrow(halcyx::pathText(map().getTileName(tilePlacementList[1]))), "tiles/wall_NW.til");
    EXPECT_TRUE(reported("no content path"));

    // A wrong header: refused, the picks stay.
    halcyx::test::writeBytes(folder_ / "editor/tileSets/wrong.tse", "SavedClipV1.4\ntiles/plain.til\n");
    EXPECT_FALSE(WEditorTileWindow::readTileSet(WideString("editor/tileSets/wrong.tse"), map()));
    EXPECT_EQ(tilePlacementLast, 1);
    EXPECT_FALSE(WEditorTileWindow::readTileSet(WideString("editor/tileSets/none.tse"), map()));

    // More names than slots: the first 400 are read and the reader says it stopped.
    std::string many = "SavedTileSetV1.0\n";
    // 450 names against 400 slots: the read still succeeds, count is 400 and full tells the caller
    // that names were left over.
    for (int32_t i = 0; i < 450; ++i)
        many += "tiles/plain.til\n";
    bool full = false;
    ASSERT_TRUE(WEditorTileWindow::readTileSetText(many, map(), &count, &full));
    EXPECT_EQ(count, kTilePlacementSlots);
    EXPECT_TRUE(full);
    EXPECT_EQ(tilePlacementLast, kTilePlacementSlots - 1);
}

TEST_F(TileWindowTest, LoadingThroughTheDialogShowsFailedReadForAWrongHeader)
{
    halcyx::test::writeBytes(folder_ / "editor/tileSets/wrong.tse", "NotATileSet\n");
    // A pick made beforehand shows that the failed load leaves the selection alone: the status
    // still counts 1 at the end.
    palette->pickTile(halcyx::String("tiles/wall_NE.til"), false);
    typeIntoFileDialog("editor/tileSets/wrong.tse");
    answerBox("Ok");
    bed.input().then([this] { palette->loadTileSet(); });
    bed.play(3);
    // The order matters: the file dialog comes first, then the error box.
    EXPECT_EQ(boxes, (std::vector<std::string>{"dialog: Open", "Error"}));
    EXPECT_TRUE(reported("Failed read!"));
    EXPECT_EQ(status(), "Selected for Placement: 1");
}

} // namespace
} // namespace editortest
