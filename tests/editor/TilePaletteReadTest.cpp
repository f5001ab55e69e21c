// The tile palette reads what is on the disk each time: a tile file changed
// since the list was last built shows its new picture at the next rebuild,
// and a tile-set file is read whole, however long it is.
#include "editor/WEditorTileWindow.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/image/Image32.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using namespace kyv;

class TilePaletteReadTest : public EditorFixture {
protected:
    TilePaletteReadTest()
    {
        std::filesystem::create_directories(folder_ / "editor/tileSets");
        palette = editor->tilePanel();
    }
    // Writes "tiles/<name>.til" with a picture of one colour.
    void writeColouredTile(const std::string& name, Color32 colour)
    {
        RefPtr<halcyx::Tile> tile = makeRef<halcyx::Tile>(6, 1, 6, Point{3, 4}, Point{12, 10}, 2);
        RefPtr<halcyx::ImageZAR> picture = halcyx::ImageZAR::constructFromImage(solid(12, 10, colour).get(), 0);
        RefPtr<halcyx::TileData> data = makeRef<halcyx::TileData>(picture.get(), 0, 0);
        halcyx::test::writeBytes(folder_ / ("tiles/" + name + ".til"), maptest::bytesOf([&](halcyx::BOStream& out) {
                                     tile->write(out);
                                     data->write(out);
                                 }));
    }
    // The colour in the middle of the row's thumbnail.
    Color32 thumbnailColour(const std::string& path) const
    {
        for (halcyx::WListItem* item : palette->list()->getItems())
            if (narrow(item->text()) == path)
                if (auto* row = dynamic_cast<halcyx::WStdItem*>(item))
                    if (auto* picture = dynamic_cast<halcyx::Image32*>(row->icon()))
                        return picture->getPixel(Point{picture->width() / 2, picture->height() / 2});
        ADD_FAILURE() << "no thumbnail for " << path;
        return Color32::black;
    }
    std::string status() const { return narrow(palette->statusText()->text()); }

    WEditorTileWindow* palette = nullptr;
};

TEST_F(TilePaletteReadTest, ATileFileChangedOnTheDiskShowsItsNewPictureAtTheNextRebuild)
{
    writeColouredTile("wall_NE", Color32::red);
    palette->refreshList();
    EXPECT_GT(thumbnailColour("tiles/wall_NE.til").r, 200);
    // Redrawn in green; the direction filter's "All" rebuilds the list (and so does a change of scale).
    writeColouredTile("wall_NE", Color32::green);
    palette->setFilter(WideString("ALL"));
    const Color32 rebuilt = thumbnailColour("tiles/wall_NE.til");
    EXPECT_LT(rebuilt.r, 40);
    EXPECT_GT(rebuilt.g, 200);
}

TEST_F(TilePaletteReadTest, ALongTileSetFileLoadsThroughTheDialogWhole)
{
    writeColouredTile("wall_NE", Color32::red);
    writeColouredTile("wall_SE", Color32::red);
    // Two names, the second after more than a mebibyte of empty lines.
    std::string text = "SavedTileSetV1.0\ntiles/wall_NE.til\n";
    text += std::string(1100 * 1024, '\n');
    text += "tiles/wall_SE.til\n";
    halcyx::test::writeBytes(folder_ / "editor/tileSets/long.tse", text);
    typeIntoFileDialog("editor/tileSets/long.tse");
    bed.input().then([this] { palette->loadTileSet(); });
    bed.play(3);
    EXPECT_EQ(boxes, (std::vector<std::string>{"dialog: Open"})) << "no \"Failed read!\"";
    EXPECT_EQ(status(), "Selected for Placement: 2");
    EXPECT_EQ(tilePlacementLast, 1);
}

} // namespace
} // namespace editortest
