// A mission on the author's road through the world editor: saved with Save
// (which marks the tiles beyond the camera bounds), reopened, and still lit
// in the editor as it was before the save; the placement preview that stays,
// with its box, where the pointer left the map; the player choices and the zone corners shown
// whole.
#include <filesystem>

#include "common/Language.h"
#include "common/Options.h"
#include "editor/WEditorEntityWindow.h"
#include "editor/WEditorZoneWindow.h"
#include "editor/toolbar/ParameterDialogs.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WText.h"
#include "halcyx/window/ExitCode.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/RenderInfo.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace {

using namespace editortest;
using halcyx::Integer3;
using kyv::WEditorMain;

class AuthorMissionTest : public EditorFixture {
protected:
    // The colour of the tile's first corner as the editor's view lights it now.
    uint32_t litColour(halcyx::MapObjectCore& tile)
    {
        halcyx::MapViewState& view = *map().viewState();
        view.ambient = halcyx::ColorVector(0.25f, 0.25f, 0.25f);
        view.sunColour = halcyx::ColorVector(0.5f, 0.5f, 0.5f);
        view.sunDirection = Vector3(0.0f, -1.0f, 0.0f);
        std::copy(map().lighting.cameraBounds, map().lighting.cameraBounds + 4, view.cameraBounds);
        view.tickChanged = true;
        halcyx::RenderInfo& info = *view.createRecord(tile);
        info.worldMin = Vector3(tile.box.minimum.x * 0.25f, tile.box.minimum.y * 0.25f, tile.box.minimum.z * 0.25f);
        info.worldMax = Vector3(tile.box.maximum.x * 0.25f, tile.box.maximum.y * 0.25f, tile.box.maximum.z * 0.25f);
        info.orientation = 2;
        info.screenRect = Rect{-20, -10, 20, 10};
        map().lightObject(tile);
        return info.colours[0];
    }
    // The placed tile standing at the map point, or null.
    static halcyx::MapObjectCore* tileAt(const Integer3& at)
    {
        halcyx::MapObjectCore* found = nullptr;
        map().forEachTile([&](halcyx::MapObjectCore& t) {
            if (t.box.minimum == at)
                found = &t;
        });
        return found;
    }
};

TEST_F(AuthorMissionTest, AMissionSavedWithSaveReopensLitAsItWasBeyondTheCameraBounds)
{
    halcyx::mapViewOptions.dynamicShadows = true;
    // One floor tile inside the new mission's camera bounds, one far beyond them.
    const float* bounds = map().lighting.cameraBounds;
    const Integer3 inside(static_cast<int32_t>(bounds[0] * 4.0f) + 4, 127, static_cast<int32_t>(bounds[1] * 4.0f) + 4);
    const Integer3 beyond(static_cast<int32_t>(bounds[0] * 4.0f) - 200, 127, static_cast<int32_t>(bounds[1] * 4.0f) - 200);
    const uint16_t floor = addTile("ground_floor");
    place(floor, inside);
    place(floor, beyond);
    ASSERT_NE(tileAt(beyond), nullptr);
    const uint32_t before = litColour(*tileAt(beyond));
    EXPECT_EQ(before, litColour(*tileAt(inside)));

    std::filesystem::create_directories(folder_ / "missions");
    ASSERT_TRUE(editor->writeTo(WideString("missions/lit.mis"))); // the first save names the file
    editor->saveDocument();                                        // Ctrl+S marks the border, then writes
    ASSERT_TRUE(editor->load(WideString("missions/lit.mis"), false));
    ASSERT_NE(tileAt(beyond), nullptr);
    EXPECT_EQ(litColour(*tileAt(beyond)), before) << "the tile beyond the camera bounds came back darkened";
    EXPECT_EQ(litColour(*tileAt(inside)), before);
}

TEST_F(AuthorMissionTest, ThePlacementPreviewAndItsBoxStayWhereThePointerLeftTheMap)
{
    std::filesystem::create_directories(folder_ / "entities");
    ASSERT_TRUE(kyv::saveEntityFile(WideString("entities/point.ent"), addWayPoint(Vector3(200.0f, 32.0f, 200.0f))));
    editor->setMode(WEditorMain::EntityMode);
    kyv::WEditorEntityWindow& palette = *editor->entityPanel();
    palette.scanFolder();
    for (int32_t i = 0; halcyx::WListItem* row = palette.list()->itemAt(i); ++i)
        if (narrow(row->text()) == "point")
            row->select();
    bed.frames(2);
    ASSERT_TRUE(kyv::palettePreview.isValid());
    // The way point read from its file has no body; the preview gets one to stand with, as an actor has.
    kyv::Entity& preview = *kyv::palettePreview.get();
    preview.box.maximum = halcyx::Integer3(preview.box.minimum.x + 4, preview.box.minimum.y + 8,
                                           preview.box.minimum.z + 4);

    // A floor under the middle of the view, where the pointer goes.
    const Rect mapRect = view().rect();
    const Point over{mapRect.left + mapRect.width() / 2, mapRect.top + mapRect.height() / 2};
    const Integer3 cell = view().mapPointAt(Point{mapRect.width() / 2, mapRect.height() / 2}, true);
    layFloor(cell.x - 24, cell.z - 24, cell.x + 24, cell.z + 24);
    // The pointer comes to the middle from a little aside: the preview follows it there.
    bed.input().move(Point{over.x - 40, over.y + 20}).idle(2).move(over).idle(2);
    bed.play(2);
    ASSERT_TRUE(view().isMouseInside());
    ASSERT_TRUE(kyv::palettePreview.get()->isPlacedOnMap()) << "the preview follows the pointer over the map";
    const Vector3 placed = kyv::palettePreview.get()->position;
    EXPECT_NEAR(placed.x * 4.0f, static_cast<float>(cell.x), 4.0f) << "the preview is not under the pointer";
    EXPECT_NEAR(placed.z * 4.0f, static_cast<float>(cell.z), 4.0f) << "the preview is not under the pointer";
    bed.input().move(Point{mapRect.left - 20, mapRect.top + 40}).idle(2); // over the panel column
    bed.play(2);
    ASSERT_FALSE(view().isMouseInside());
    ASSERT_TRUE(kyv::palettePreview.get()->isPlacedOnMap()) << "the preview stays where the pointer left the map";
    const Vector3 left = kyv::palettePreview.get()->position;
    EXPECT_TRUE(left.x == placed.x && left.y == placed.y && left.z == placed.z) << "the preview moved";
    // Its placement box is drawn there while the View switch shows placement boxes, the pointer away or not.
    const bool boxes = kyv::options.editor.viewPlacementBB;
    const Point at = view().getScreenPosition();
    const Rect area{at.x, at.y, at.x + view().width(), at.y + view().height()};
    auto linesOverTheMap = [&](bool shown) {
        kyv::options.editor.viewPlacementBB = shown;
        view().invalidate();
        int32_t count = 0;
        for (const windowtest::DrawOp& op : drawFrames()->named("line"))
            if (!op.rect.intersected(area).isEmpty())
                ++count;
        return count;
    };
    const int32_t without = linesOverTheMap(false);
    EXPECT_EQ(linesOverTheMap(true) - without, 12) << "the preview's box, twelve edges";
    kyv::options.editor.viewPlacementBB = boxes;
}

// The editor dressed by the built-in content's fonts and texts.
class AuthorEditorTextsTest : public EditorFixture {
protected:
    AuthorEditorTextsTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        kyv::language.load(WideString("locale"));
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        delete editor;
        editor = new WEditorMain(screen, nullptr);
    }
    ~AuthorEditorTextsTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }
};

TEST_F(AuthorEditorTextsTest, ThePlayerChoicesAndTheZoneCornersShowWhole)
{
    auto* players = new kyv::WPlayerSelectDialog(screen, kyv::PlayerSelection(2, 1));
    bed.frames(1);
    EXPECT_EQ(windowtest::differences(windowtest::labelsWiderThanTheirBoxes(*players), {}), "");
    players->close(halcyx::kExitCancel);
    bed.frames(1);

    // A zone far out on a large map: each corner, with its brackets, fits the panel's width on a line of its own.
    editor->setMode(WEditorMain::ZoneMode);
    kyv::WEditorZoneWindow& zones = *editor->zonePanel();
    zones.addZone();
    world().zones[0].minimum = Vector3(1200.0f, 32.0f, 1300.0f);
    world().zones[0].maximum = Vector3(1250.0f, 40.0f, 1350.0f);
    zones.refresh();
    halcyx::WText& corners = *zones.cornerText();
    const std::string text = narrow(corners.text());
    ASSERT_EQ(text, "[5001,161,5401] [4800,128,5200]");
    halcyx::Font* font = corners.labelFont() != nullptr ? corners.labelFont() : corners.style()->normalFont();
    ASSERT_NE(font, nullptr);
    const size_t gap = text.find(' ');
    int32_t lines = 0;
    for (const std::string& part : {text.substr(0, gap), text.substr(gap + 1)}) {
        EXPECT_LE(font->measureString(WideString(part.c_str())).width, corners.width()) << part;
        ++lines;
    }
    const bool oneLine = font->measureString(WideString(text.c_str())).width <= corners.width();
    EXPECT_TRUE(oneLine || corners.height() >= lines * font->measureString(WideString("[")).height)
        << "two lines need the room of two";
}

} // namespace
