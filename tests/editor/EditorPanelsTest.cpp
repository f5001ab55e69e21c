// The world editor's Select, Zone and tile group panels: clip files saved
// and loaded (empty clipboard, the two paths following each other, an older
// clip rewritten, a failed write keeping the old file), the bad tile checks,
// the header keys and flags read again on entering Select mode, the zone
// list and its undoable edits, and the group rows and commands. Each panel
// is also written as a PNG into the build folder.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "editor/WEditorGroupWindow.h"
#include "editor/WEditorSelectWindow.h"
#include "editor/WEditorZoneWindow.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/window/TestFont.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using namespace kyv;

// Writes the screen area of a window (placed on the editor at the screen's origin) as an RGB PNG.
void writeWindowPng(windowtest::MemoryDisplay& display, const halcyx::Rect& r, const std::string& name)
{
    // The right and bottom edges are exclusive: a rect from 10 to 14 gives a width of 4 and reads
    // columns 10 to 13.
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    // Three bytes per pixel with no padding between rows. The cast comes first so that the whole
    // product is computed as size_t rather than in 32 bits.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Color32 c = display.pixel(r.left + x, r.top + y);
            // Row y starts y * w pixels into the buffer: with w = 100, the pixel x = 5, y = 2 is
            // number 205 and starts at byte 615.
            uint8_t* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    // The picture goes into the working directory, not the test's own folder, and replaces one of
    // the same name from an earlier run.
    FILE* file = std::fopen((std::filesystem::current_path() / name).string().c_str(), "wb");
    // A fatal assertion returns from this function only, and it needs the function to return void.
    // The calling test records the failure and carries on.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Eight bits per channel and RGB without alpha have to agree with the three bytes per pixel
    // packed above, since png_write_row takes the length of each row from this header.
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Without interlacing a single pass from the top row down is enough.
    for (int32_t row = 0; row < h; ++row)
        png_write_row(png, &rgb[static_cast<size_t>(row) * w * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // libpng writes through this handle up to png_write_end, so it is closed last.
    std::fclose(file);
}

// Reads a whole file as bytes. Binary mode keeps "\r\n" as it is, which the clip comparisons
// depend on. A file that cannot be opened gives an empty string, so a comparison with expected
// text fails instead of throwing.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixture for the panel tests. Dialogs and message boxes are answered while the call that opens
// them is still running, so a test queues its answers, in the order the boxes will appear, before
// it calls the panel. What was shown collects in boxes, which the tests compare as a whole list:
// an extra box fails a test just as a missing one does.
class EditorPanelsTest : public EditorFixture {
protected:
    EditorPanelsTest()
    {
        // The clip tests write straight into this folder, so it has to exist before the first of
        // them does.
        std::filesystem::create_directories(folder_ / "clips");
        floor = addTile("floor_a");
        // The message boxes lay their text out with it.
        bed.style().setNormalFont(makeRef<windowtest::TestFont>().get());
    }
    WEditorSelectWindow& select() { return *editor->selectPanel(); }
    WEditorZoneWindow& zones() { return *editor->zonePanel(); }
    // Shows a panel's mode and writes the panel as a picture.
    void picture(int32_t mode, const std::string& name)
    {
        // The frame has to be drawn after the mode switch and before the pixels are read, or the
        // picture would show the panel that was up before.
        editor->setMode(mode);
        bed.frames(1);
        writeWindowPng(bed.display(), editor->panel(mode)->rect(), name);
    }
    // Places a tile and puts it into the clipboard through Copy.
    void copyOneTile(Integer3 at)
    {
        // Copy takes the selection, so the tile is placed and then selected through the undo stack
        // first.
        place(floor, at);
        stack().execute(std::make_unique<OperationSelectTiles>());
        editor->copy();
    }
    // Lists the clipboard by tile path, so that the tests can compare it with the paths written in
    // the clip files instead of with tile indices.
    static std::vector<std::string> clipNames()
    {
        std::vector<halcyx::MapObjectCore> records;
        map().getClipBuffer(records);
        std::vector<std::string> names;
        for (const halcyx::MapObjectCore& r : records)
            names.push_back(map().getTileName(r.tileIndex).c_str());
        return names;
    }
    // Answers the next message box, noting its message.
    void answer(const std::string& button) { answerBox(button, true); }
    // The user group of the placed tile with the id (-1 for none).
    static int32_t userGroupOf(int32_t id)
    {
        // Stays -1 when no placed tile has the id. A tile that exists but belongs to no group
        // gives 0, so the two cases can be told apart.
        int32_t group = -1;
        map().forEachTile([&](halcyx::MapObjectCore& t) {
            if (t.serial == id)
                group = t.userGroup;
        });
        return group;
    }
    // Index of the tile registered in the constructor, which clip files name as
    // "tiles/floor_a.til".
    uint16_t floor = 0;
};

// ---- Select panel

TEST_F(EditorPanelsTest, SaveClipWithAnEmptyClipboardShowsTheMessageAndNoDialog)
{
    answer("Ok");
    // Nothing has been copied, so the save ends at the message. A file dialog would have added a
    // "dialog: Save As" entry to the list checked next.
    select().saveClip();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Clipboard empty - use Ctrl+C first"}));
    EXPECT_EQ(narrow(select().clipSavePath()), WEditorSelectWindow::DefaultClipPath);
    picture(WEditorMain::SelectMode, "editor_select_panel.png");
}

TEST_F(EditorPanelsTest, SaveAndLoadClipHandTheirPathsToEachOther)
{
    copyOneTile(Integer3(30, 127, 30));
    typeIntoFileDialog("clips/room.clp");
    select().saveClip();
    // The name is typed relative to the test folder, but the panel keeps the full path.
    const std::string saved = (folder_ / "clips/room.clp").string();
    EXPECT_EQ(narrow(select().clipSavePath()), saved);
    EXPECT_EQ(narrow(select().clipLoadPath()), saved) << "Load Clip offers the file just written";
    // A clip is a version line followed by a line with position and quoted path for the tile, all
    // ending in "\r\n".
    EXPECT_EQ(fileText(folder_ / "clips/room.clp"), "SavedClipV1.4\r\nInteger3( 30, 127, 30 ) \"tiles/floor_a.til\"\r\n");
    // The clip is written through a temporary file beside it, and none may be left after a
    // successful save.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "clips/room.clp.tmp"));

    halcyx::test::writeBytes(folder_ / "clips/other.clp", "SavedClipV1.4\r\nInteger3( 1, 2, 3 ) \"tiles/floor_a.til\"\r\n");
    typeIntoFileDialog("clips/other.clp");
    select().loadClip();
    EXPECT_EQ(narrow(select().clipSavePath()), (folder_ / "clips/other.clp").string())
        << "Save Clip offers the file just read";
    // One name, not two: loading replaces the tile that was copied earlier instead of adding to
    // it.
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"tiles/floor_a.til"}));
    // Only the two dialogs appeared. There was no question about replacing, because room.clp did
    // not exist yet, and no failure message.
    EXPECT_EQ(boxes, (std::vector<std::string>{"dialog: Save As", "dialog: Open"}));
}

TEST_F(EditorPanelsTest, LoadingAnOlderClipRewritesItAndABadOneFailsToRead)
{
    halcyx::test::writeBytes(folder_ / "clips/old.clp",
                             "SavedClipV1.3\r\nInteger3( 6, 127, 0 ) \"././tiles/floor_a.til\"\r\n");
    typeIntoFileDialog("clips/old.clp");
    select().loadClip();
    // The version goes from 1.3 to 1.4 and the leading "././" is dropped from the path, while the
    // position stays the same.
    EXPECT_EQ(fileText(folder_ / "clips/old.clp"), "SavedClipV1.4\r\nInteger3( 6, 127, 0 ) \"tiles/floor_a.til\"\r\n");
    // The one entry is the file dialog: the rewrite happens without telling the user.
    EXPECT_TRUE(boxes.size() == 1u) << boxes.size();

    halcyx::test::writeBytes(folder_ / "clips/bad.clp", "NotAClip\r\n");
    // Two boxes follow each other here, the file dialog and then the failure message, so the
    // answers are queued in that order.
    typeIntoFileDialog("clips/bad.clp");
    answer("Ok");
    select().loadClip();
    EXPECT_EQ(boxes.back(), "Failed read!");
    // The tile still in the clipboard is the one from old.clp, so the header must be checked
    // before the clipboard is emptied.
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"tiles/floor_a.til"})) << "an unknown header leaves the clipboard";
    EXPECT_EQ(fileText(folder_ / "clips/bad.clp"), "NotAClip\r\n");
}

TEST_F(EditorPanelsTest, AFailedClipWriteKeepsTheOldFile)
{
    // Without a copied tile the save would stop at the empty clipboard message and never reach the
    // write.
    copyOneTile(Integer3(0, 127, 0));
    // The old file holds only the version line, so a write that got through would show up as an
    // added tile line.
    halcyx::test::writeBytes(folder_ / "clips/keep.clp", "SavedClipV1.4\r\n");
    // The temporary file cannot be made: the write fails before the clip is touched.
    std::filesystem::create_directories(folder_ / "clips/keep.clp.tmp");
    typeIntoFileDialog("clips/keep.clp");
    answer("Yes"); // replace the file
    answer("Ok");
    select().saveClip();
    EXPECT_EQ(boxes.back(), "Failed write!");
    EXPECT_EQ(fileText(folder_ / "clips/keep.clp"), "SavedClipV1.4\r\n");
    EXPECT_EQ(narrow(select().clipLoadPath()), WEditorSelectWindow::DefaultClipPath) << "only a written clip is offered";
}

TEST_F(EditorPanelsTest, BadTilesAreCountedAndDeletedOnlyOnYes)
{
    // An empty map is still reported on, with a count of 0. Deleting shows two boxes, the question
    // and then the result.
    answer("Ok");
    select().updateBadTileInfo();
    answer("Yes");
    answer("Ok");
    select().deleteBadTiles();
    EXPECT_EQ(boxes, (std::vector<std::string>{"0 overlapping tiles found", "This cannot be undone",
                                               "0 bad tiles deleted"}));
    // Deleting nothing must not mark the mission as changed.
    EXPECT_FALSE(stack().isModified());

    // The first two tiles stand 3 apart on x and z and overlap; the third, at 30, is clear of
    // both. Both tiles of the pair count, hence 2 and not 1.
    place(floor, Integer3(0, 127, 0));
    place(floor, Integer3(3, 127, 3));
    place(floor, Integer3(30, 127, 30));
    boxes.clear();
    answer("Ok");
    select().updateBadTileInfo();
    answer("Cancel");
    // Cancel ends the command at the question, so only one answer is queued and no result box
    // follows.
    select().deleteBadTiles();
    EXPECT_EQ(boxes, (std::vector<std::string>{"2 overlapping tiles found", "This cannot be undone"}));
    EXPECT_EQ(tiles().size(), 3u) << "Cancel deletes nothing";

    answer("Yes");
    answer("Ok");
    select().deleteBadTiles();
    EXPECT_EQ(boxes.back(), "2 bad tiles deleted");
    // Both tiles of the overlapping pair go, not just one of them, which leaves the tile at 30.
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(tiles().front().at, Integer3(30, 127, 30));
    // The deletion cannot be undone but the mission stores it: it counts as a change to save.
    EXPECT_TRUE(stack().isModified());
    // The three placements are no longer in the history either: the deletion empties it.
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(EditorPanelsTest, EnteringSelectModeReadsTheKeysAndFlagsAgain)
{
    // Starting in another mode makes each later switch to Select mode a real entry, which is when
    // the panel reads the header.
    editor->setMode(WEditorMain::TileMode);
    // Flags that match leave the history alone.
    place(floor, Integer3(0, 127, 0));
    stack().markSaved();
    world().header.nameKey = WideString("map_key");
    editor->setMode(WEditorMain::SelectMode);
    bed.play(2);
    EXPECT_EQ(narrow(select().keyBox(0)->text()), "map_key");
    // The one step is the placement. Reading a key into its box adds no step and marks nothing.
    EXPECT_EQ(stack().count(), 1);
    EXPECT_FALSE(stack().isModified());

    // A flag that differs runs its handler as a click would.
    editor->setMode(WEditorMain::TileMode);
    // The header is changed behind the panel's back: the flag box still holds the value read at
    // the last entry, so the two differ on the next one.
    world().header.teamsOnly = 1;
    editor->setMode(WEditorMain::SelectMode);
    bed.play(2);
    EXPECT_TRUE(select().flagBox(0)->isChecked());
    // The handler leaves the header at 1, the value the box took over, and does not toggle it back
    // to 0.
    EXPECT_EQ(world().header.teamsOnly, 1);
    // The handler drops the placement from the history, taking the count from 1 to 0, yet the
    // mission counts as changed.
    EXPECT_EQ(stack().count(), 0);
    EXPECT_TRUE(stack().isModified());
}

TEST_F(EditorPanelsTest, AKeyEditMarksTheMissionButTheTestModeDoesNot)
{
    editor->setMode(WEditorMain::SelectMode);
    bed.play(1);
    // Entering Select mode can itself mark the mission as changed when a flag differs, so the
    // state is reset after the switch and before the edits under test.
    stack().reset(false);
    select().visibleCheck()->setChecked(true, true);
    bed.play(2);
    EXPECT_EQ(selectionTestMode, 1);
    // The two test mode boxes exclude each other: checking one leaves the other unchecked.
    EXPECT_FALSE(select().boundingBoxCheck()->isChecked());
    EXPECT_FALSE(stack().isModified());

    select().keyBox(1)->setText(WideString("author_key"));
    select().keyBox(1)->commit();
    bed.play(2);
    EXPECT_EQ(narrow(world().header.authorKey), "author_key");
    EXPECT_TRUE(stack().isModified());
    // The test mode is a global that outlives the fixture, so it is put back for the tests that
    // run after this one.
    selectionTestMode = 0;
}

// ---- Zone panel

TEST_F(EditorPanelsTest, AddAndRemoveZonesClearTheHistory)
{
    editor->setMode(WEditorMain::ZoneMode);
    place(floor, Integer3(0, 127, 0));
    stack().markSaved();
    // Nothing to remove, edit or set.
    zones().removeZone();
    // With no zone in the list both calls leave the world alone, and the placement stays the only
    // undo step.
    zones().setCornerFromMap(Integer3(4, 4, 4));
    EXPECT_TRUE(world().zones.empty());
    EXPECT_EQ(stack().count(), 1);

    zones().addZone();
    ASSERT_EQ(world().zones.size(), 1u);
    EXPECT_EQ(narrow(world().zones[0].name), "New Zone");
    EXPECT_EQ(zones().selectedZone(), 0);
    // Adding a zone empties the history, so the change mark cannot come from a step on the stack
    // and is set separately.
    EXPECT_EQ(stack().count(), 0);
    EXPECT_TRUE(stack().isModified());

    zones().addZone();
    zones().addZone();
    // Named directly in the world, so that the name box can later prove which zone the panel
    // shows.
    world().zones[1].name = WideString("middle");
    EXPECT_EQ(zones().selectedZone(), 2);
    // Three zones exist and the newest, index 2, is selected. Removing it moves the selection to
    // index 1.
    zones().removeZone();
    EXPECT_EQ(world().zones.size(), 2u);
    EXPECT_EQ(zones().selectedZone(), 1) << "the previous zone stays selected";
    EXPECT_EQ(narrow(zones().nameBox()->text()), "middle");
    picture(WEditorMain::ZoneMode, "editor_zone_panel.png");
}

TEST_F(EditorPanelsTest, MapClicksOrderTheCornersAndTheTextShowsThem)
{
    editor->setMode(WEditorMain::ZoneMode);
    zones().addZone();
    // A reference into the zone list: it holds only while no zone is added or removed, so the test
    // changes this one zone in place from here on.
    WorldZone& zone = world().zones[0];
    zone.minimum = Vector3(0, 0, 0);
    zone.maximum = Vector3(1, 2, 1);
    zones().refresh();
    // The maximum is printed first, in map steps. The figures fit four steps to a unit plus one
    // for the upper corner: 1 gives 5 and 2 gives 9, while the minimum 0 stays 0.
    EXPECT_EQ(narrow(zones().cornerText()->text()), "[5,9,5] [0,0,0]");
    EXPECT_EQ(zones().heightBox()->getValue(), 2);

    // Top sets the maximum, Bottom the minimum; each axis is ordered on its own.
    zones().setCornerFromMap(Integer3(8, 4, 8));
    // A click at 8, 4, 8 is divided by 4 and gives the maximum 2, 1, 2.
    EXPECT_EQ(zone.maximum.x, 2.0f);
    EXPECT_EQ(zone.maximum.y, 1.0f);
    zones().bottomBox()->setChecked(true, true);
    bed.play(1);
    // The click becomes 3, 0, -1. On x, 3 lies beyond the maximum of 2, so the two trade places
    // and the zone runs from 2 to 3. On z, -1 is already below 2 and simply becomes the minimum.
    zones().setCornerFromMap(Integer3(12, 0, -4));
    EXPECT_EQ(zone.minimum.x, 2.0f);
    EXPECT_EQ(zone.maximum.x, 3.0f);
    EXPECT_EQ(zone.minimum.z, -1.0f);
    EXPECT_EQ(zone.maximum.z, 2.0f);
    EXPECT_EQ(narrow(stack().undoDescription()), "Zone Change");
    // Only the last click is taken back: the maximum on x returns to 2, the value the first click
    // gave it, not to the original 1.
    stack().undo();
    EXPECT_EQ(zone.minimum.x, 0.0f);
    EXPECT_EQ(zone.maximum.x, 2.0f);
}

TEST_F(EditorPanelsTest, HeightEditIsUndoneByIndexWhateverZoneIsSelected)
{
    editor->setMode(WEditorMain::ZoneMode);
    zones().addZone();
    zones().addZone();
    // The heights are set before the zone is selected, so that the panel picks them up. The zone
    // starts 2.5 - 1.5 = 1 high.
    world().zones[0].minimum = Vector3(0, 1.5f, 0);
    world().zones[0].maximum = Vector3(1, 2.5f, 1);
    zones().selectZone(0);
    zones().heightBox()->setText(WideString("3"));
    zones().heightBox()->commit();
    bed.play(2);
    // The height moves the top and leaves the bottom where it is: 1.5 + 3 = 4.5.
    EXPECT_EQ(world().zones[0].maximum.y, 4.5f);
    EXPECT_EQ(zones().heightBox()->getValue(), 3);

    zones().selectZone(1);
    // A copy, not a reference, or the check after the undo would compare the zone with itself.
    const WorldZone second = world().zones[1];
    stack().undo();
    EXPECT_EQ(world().zones[0].maximum.y, 2.5f) << "the zone the change was made to";
    EXPECT_EQ(world().zones[1].maximum.y, second.maximum.y);
    zones().selectZone(0);
    EXPECT_EQ(zones().heightBox()->getValue(), 1);
    stack().redo();
    EXPECT_EQ(zones().heightBox()->getValue(), 3) << "the panel shows the zone again after each step";
}

// ---- Tile group panels

TEST_F(EditorPanelsTest, ManualGroupRowsShowIndexStateAndName)
{
    map().setGroupName(1, WideString("A"), false);
    map().setGroupName(2, WideString("B"), false);
    map().setGroupName(3, WideString("C"), false);
    // State 1 means switched off and 0 switched on, which is how the rows below show it.
    map().setGroupState(2, 1, false, false, 0, 0);
    editor->setMode(WEditorMain::ManGroupMode);
    std::vector<std::string> rows;
    for (halcyx::WListItem* row : editor->manualGroupPanel()->list()->getItems())
        rows.push_back(narrow(row->text()));
    EXPECT_EQ(rows, (std::vector<std::string>{"1(On) A", "2(Off) B", "3(On) C"}));
    picture(WEditorMain::ManGroupMode, "editor_man_group_panel.png");

    WEditorGroupWindow& groups = *editor->manualGroupPanel();
    // The second argument activates the row as well as picking it, and activating toggles the
    // group: state 1 becomes 0. Other tests pass false to pick a row without switching it.
    groups.pickRow(WideString("2(Off) B"), true);
    EXPECT_EQ(groups.currentGroup(), 2);
    EXPECT_EQ(map().getGroupState(2, false), 0) << "activating a row switches its group on";
}

TEST_F(EditorPanelsTest, NewGroupAsksAgainForATakenNameAndNeedsAFreeSlot)
{
    WEditorGroupWindow& groups = *editor->manualGroupPanel();
    map().setGroupName(1, WideString("B"), false);
    const int32_t tile = place(floor, Integer3(0, 127, 0));
    stack().execute(std::make_unique<OperationSelectTiles>());
    stack().markSaved();
    std::vector<std::string> asked;
    // Hides the fixture's answer within this test, because this box needs text typed into it and
    // not just a button pressed.
    const auto answer = [&](const char* text) {
        // The inner function runs later, inside newGroup, when this lambda has already returned.
        // The text is therefore captured by value, and only the list that outlives the call by
        // reference.
        onNextModal([&asked, text](WWindow* top) {
            auto* box = dynamic_cast<halcyx::WInputBox*>(top);
            asked.push_back(box ? narrow(box->text()) : "<no box>");
            if (box == nullptr)
                return;
            box->entryBox()->setText(WideString(text));
            box->requestClose(halcyx::kExitOk);
        });
    };
    // "B" already belongs to group 1, so the box comes up again. The empty second answer gives up
    // without making a group.
    answer("B");
    answer("");
    groups.newGroup();
    EXPECT_EQ(asked, (std::vector<std::string>{"Input:", "Input:"})) << "a taken name is asked again";
    EXPECT_EQ(map().getGroupName(2, false), WideString());
    EXPECT_FALSE(stack().isModified());

    answer("Roof");
    groups.newGroup();
    // Slot 1 is taken, so the new group gets the next free one and becomes the current group.
    EXPECT_EQ(groups.currentGroup(), 2);
    EXPECT_EQ(narrow(map().getGroupName(2, false)), "Roof");
    EXPECT_EQ(userGroupOf(tile), 2) << "the selected tiles join the new group";
    EXPECT_TRUE(stack().isModified()) << "a stored change no undo step covers";

    // Every slot named: nothing is made.
    for (int32_t i = 1; i < halcyx::MapManager::UserGroupCount; ++i)
        if (map().getGroupName(i, false).isEmpty())
            map().setGroupName(i, WideString("g") + WideString(std::to_string(i).c_str()), false);
    answer("Full");
    groups.newGroup();
    // A result of 0 means that no group has the name. User groups are named from 1 up, so it
    // cannot be mistaken for one of them here.
    EXPECT_EQ(groups.findGroupByName(WideString("Full")), 0);
}

TEST_F(EditorPanelsTest, DeleteAddAndRemoveWorkOnTheCurrentGroupOnly)
{
    WEditorGroupWindow& groups = *editor->manualGroupPanel();
    map().setGroupName(4, WideString("Wall"), false);
    const int32_t tile = place(floor, Integer3(0, 127, 0));
    stack().execute(std::make_unique<OperationSelectTiles>());
    stack().markSaved();

    // No row has been picked yet, so the current group is -1 and both commands have nothing to
    // work on.
    groups.deleteGroup();
    groups.addSelectedTiles();
    EXPECT_EQ(groups.currentGroup(), -1);
    EXPECT_EQ(userGroupOf(tile), 0);
    EXPECT_EQ(narrow(map().getGroupName(4, false)), "Wall");
    EXPECT_FALSE(stack().isModified()) << "nothing changed";

    // The row is found by its whole text, so index, state and name all have to match what the list
    // shows.
    groups.pickRow(WideString("4(On) Wall"), false);
    groups.addSelectedTiles();
    EXPECT_EQ(userGroupOf(tile), 4);
    EXPECT_TRUE(stack().isModified());
    // Marking the mission saved between the commands makes each check for a change speak for the
    // command just before it.
    stack().markSaved();
    groups.removeSelectedTiles();
    EXPECT_EQ(userGroupOf(tile), 0);
    EXPECT_TRUE(stack().isModified());

    groups.addSelectedTiles();
    stack().markSaved();
    // Deleting also frees the tiles: their group goes back to 0 so that none points at a slot
    // without a name.
    groups.deleteGroup();
    EXPECT_EQ(groups.currentGroup(), -1);
    EXPECT_EQ(map().getGroupName(4, false), WideString());
    EXPECT_EQ(userGroupOf(tile), 0);
    EXPECT_TRUE(stack().isModified());
}

TEST_F(EditorPanelsTest, SelectingAGroupWithCtrlAddsAndUndoRestores)
{
    WEditorGroupWindow& groups = *editor->manualGroupPanel();
    map().setGroupName(1, WideString("Set"), false);
    // Only b joins the group and only a is selected when the command runs. The third tile belongs
    // to neither and must never turn up in the selection.
    const int32_t a = place(floor, Integer3(0, 127, 0));
    const int32_t b = place(floor, Integer3(30, 127, 0));
    const int32_t c = place(floor, Integer3(60, 127, 0));
    TileRecords records;
    map().forEachTile([&](halcyx::MapObjectCore& t) {
        if (t.serial == b)
            records.push_back(t);
    });
    selectTileRecords(map(), records);
    groups.pickRow(WideString("1(On) Set"), false);
    groups.addSelectedTiles();
    records.clear();
    map().forEachTile([&](halcyx::MapObjectCore& t) {
        if (t.serial == a)
            records.push_back(t);
    });
    // This replaces the earlier selection of b, so b can only come back through the group.
    selectTileRecords(map(), records);
    const auto selected = [] {
        std::vector<int32_t> ids;
        for (const Placed& p : tiles())
            if (p.selected)
                ids.push_back(p.id);
        return ids;
    };

    halcyx::keyStateTable[18] = 1; // left Ctrl held
    groups.selectTilesInGroup();
    // The key table is global. The key is released at once, or the plain call further down would
    // add to the selection instead of replacing it.
    halcyx::keyStateTable[18] = 0;
    EXPECT_EQ(selected(), (std::vector<int32_t>{a, b}));
    stack().undo();
    EXPECT_EQ(selected(), (std::vector<int32_t>{a}));
    groups.selectTilesInGroup();
    EXPECT_EQ(selected(), (std::vector<int32_t>{b})) << "without Shift or Ctrl the selection is replaced";
    (void)c;
}

TEST_F(EditorPanelsTest, TheAutoGroupPanelOnlySelectsAndEnables)
{
    WEditorGroupWindow& groups = *editor->autoGroupPanel();
    // This panel has the same class as the manual one, and a button it does not offer is a null
    // pointer rather than a disabled button.
    for (int32_t which : {WEditorGroupWindow::AddButton, WEditorGroupWindow::RemoveButton,
                          WEditorGroupWindow::NewButton, WEditorGroupWindow::DeleteButton})
        EXPECT_EQ(groups.button(which), nullptr) << which;
    EXPECT_NE(groups.button(WEditorGroupWindow::SelectButton), nullptr);
    EXPECT_NE(groups.button(WEditorGroupWindow::EnableAllButton), nullptr);

    // The automatic groups live in a table that is sized first and counted from 0. The true passed
    // to the calls below picks this table instead of the user groups.
    map().groups.resize(3);
    map().setGroupName(0, WideString("ground"), true);
    map().setGroupName(1, WideString("house"), true);
    map().setGroupName(2, WideString("roof"), true);
    map().setGroupState(2, 1, true, false, 0, 0);
    editor->setMode(WEditorMain::AutoGroupMode);
    EXPECT_EQ(groups.list()->getItems().size(), 3u) << "the rows follow the table's size";
    groups.enableAllGroups();
    // Group 2 was the one switched off above, so its state going from 1 to 0 shows that the
    // command reached it.
    EXPECT_EQ(map().getGroupState(2, true), 0);
    picture(WEditorMain::AutoGroupMode, "editor_auto_group_panel.png");
}

} // namespace
} // namespace editortest
