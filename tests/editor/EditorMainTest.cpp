// The editor's main window: the start state and the default mission file,
// the grid box, the "..." button, the mode keys, the mode after a save, the
// save prompt, a damaged mission, the new-level dialog and the commands
// that change the mission without an undo step.
#include "editor/EntityOperations.h"
#include "editor/WEditorNewWorldWindow.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WUndoOptionsDialog.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using namespace kyv;

// Works on the main window mostly by direct calls. Those that open a modal box run inside the
// input script, with the box's answer queued beforehand. The missions folder is made here because
// several cases save into it.
class EditorMainTest : public EditorFixture {
protected:
    EditorMainTest() { std::filesystem::create_directories(folder_ / "missions"); }
    std::string title() const { return narrow(editor->title()); }
    void restartEditor()
    {
        // The old window goes first: its destruction turns off the editor view and the world's
        // editor mark, as the first case checks. The new one lands in the fixture's pointer, so
        // the fixture deletes it.
        delete editor;
        editor = new WEditorMain(screen, nullptr);
    }
};

TEST_F(EditorMainTest, StartsUntitledInTileModeOrAtTheDefaultMission)
{
    EXPECT_EQ(title(), "missions/.mis");
    EXPECT_EQ(editor->currentMode(), WEditorMain::TileMode);
    EXPECT_EQ(view().mode, WEditorMap::TilePlace);
    EXPECT_FALSE(stack().isModified());
    EXPECT_TRUE(world().hasWorldEditor());
    EXPECT_TRUE(halcyx::mapViewOptions.editorView);
    EXPECT_EQ(map().bounds().maximum, Integer3(2560, 256, 2560));
    EXPECT_EQ(narrow(editor->browsePath()), "missions/.mis");

    // The file is read when the window is constructed, so it takes effect after a restart. The
    // mission it names is not written here; the check is on the browse path.
    halcyx::test::writeBytes(folder_ / "user/def_mission.txt", "def_mission = {missions/demo/demo.mis}\n");
    restartEditor();
    EXPECT_EQ(narrow(editor->browsePath()), "missions/demo/demo.mis");
    delete editor;
    // Nulled so that the fixture's destructor cannot delete the same window twice.
    editor = nullptr;
    EXPECT_FALSE(World::current->hasWorldEditor());
    EXPECT_FALSE(halcyx::mapViewOptions.editorView);
    editor = new WEditorMain(screen, nullptr);
}

TEST_F(EditorMainTest, GridBoxStoresUpTo99AndShows99AsOne)
{
    // Values are held between 1 and 99: 150 becomes 99 and 0 becomes 1. The box shows 99 as 1,
    // while 98 is shown as it is.
    const struct {
        int32_t typed, stored, shown;
    } cases[] = {{150, 99, 1}, {99, 99, 1}, {0, 1, 1}, {10, 10, 10}, {98, 98, 98}};
    for (const auto& c : cases) {
        editor->setGridResolution(c.typed);
        EXPECT_EQ(map().snapStep(), c.stored) << c.typed;
        EXPECT_EQ(editor->gridBox()->getValue(), c.shown) << c.typed;
    }
}

TEST_F(EditorMainTest, EntityFileButtonShowsForOneSelectedEntity)
{
    editor->setMode(WEditorMain::EntityEditMode);
    EntityHandle a = addWayPoint(halcyx::Vector3(10, 32, 10));
    EntityHandle b = addWayPoint(halcyx::Vector3(20, 32, 10));
    // The status line shows this path while a single entity is selected, so one has to be set.
    a.get()->setEntPath(WideString("entities/post.ent"));
    stack().execute(std::make_unique<OperationSelectEntity>(a, false));
    EXPECT_TRUE(editor->entityFileButton()->isVisible());
    EXPECT_EQ(narrow(editor->selectionStatusText()->text()), "entities/post.ent");
    // The true adds b to the selection instead of replacing a, which makes two.
    stack().execute(std::make_unique<OperationSelectEntity>(b, true));
    EXPECT_FALSE(editor->entityFileButton()->isVisible());
    EXPECT_EQ(narrow(editor->selectionStatusText()->text()), "2 Entities Selected");
}

TEST_F(EditorMainTest, FunctionKeysSwitchModesWithF8AsLevel)
{
    // mapMode is the map view's own mode, and several editor modes can share one: F1 and F6 both
    // give 0.
    const struct {
        const char* key;
        int32_t mode;
        int32_t mapMode;
    } cases[] = {{"F1", WEditorMain::SelectMode, 0},  {"F2", WEditorMain::TileMode, 1},
                 {"F4", WEditorMain::EntityEditMode, 3}, {"F6", WEditorMain::ManGroupMode, 0},
                 {"F7", WEditorMain::LevelMode, 6},  {"F8", WEditorMain::LevelMode, 6},
                 {"F9", WEditorMain::ZoneMode, 7}};
    for (const auto& c : cases) {
        // keyCode() returns 0 for a name it does not find, so the names must match the key name
        // table exactly.
        EXPECT_TRUE(editor->onKeyPress(keyCode(c.key), 0, 0)) << c.key;
        EXPECT_EQ(editor->currentMode(), c.mode) << c.key;
        EXPECT_EQ(view().mode, c.mapMode) << c.key;
        EXPECT_TRUE(editor->panel(c.mode)->isVisible()) << c.key;
    }
    // F10 is taken without effect: the editor stays in Zone mode, where F9 left it.
    EXPECT_TRUE(editor->onKeyPress(keyCode("F10"), 0, 0)) << "every key is consumed";
    EXPECT_EQ(editor->currentMode(), WEditorMain::ZoneMode);
}

TEST_F(EditorMainTest, AutoGroupComesBackAsSelectAfterASave)
{
    editor->setMode(WEditorMain::AutoGroupMode);
    // Saving does not keep Auto Group mode. The panel falls back to Select, and the title shows
    // the new path without the star of unsaved changes.
    ASSERT_TRUE(editor->writeTo(WideString("missions/groups.mis")));
    EXPECT_EQ(editor->currentMode(), WEditorMain::SelectMode);
    EXPECT_EQ(title(), "missions/groups.mis");
    EXPECT_FALSE(stack().isModified());
}

TEST_F(EditorMainTest, SavePromptCancelAndAFailedWriteKeepTheEditor)
{
    const uint16_t floor = addTile("floor_NE");
    place(floor, Integer3(60, 127, 60));
    // One frame has to pass before the title gains its star.
    bed.frames(1);
    EXPECT_EQ(title(), "missions/.mis*");

    // Cancel: the editor stays, nothing changes.
    answerBox("Cancel");
    // The close is asked for from within the script, behind the queued answer. That answer's first
    // poll finds no box, queues itself again behind this request, and so meets the prompt.
    bed.input().then([this] { editor->requestClose(halcyx::kExitCancel); });
    bed.play(3);
    EXPECT_EQ(boxes, (std::vector<std::string>{"World Editor"}));
    EXPECT_FALSE(editor->isClosing());
    EXPECT_TRUE(stack().isModified());

    // Yes with a document whose file cannot be written: "Failed write!", the editor stays.
    ASSERT_TRUE(editor->writeTo(WideString("missions/locked.mis")));
    std::filesystem::remove(folder_ / "missions/locked.mis");
    // A folder with something in it now has the mission's name, so the file cannot be written
    // there.
    std::filesystem::create_directories(folder_ / "missions/locked.mis/inside");
    // The save cleared the modified state. Another tile brings it back, since the prompt depends
    // on unsaved changes.
    place(floor, Integer3(66, 127, 60));
    boxes.clear();
    // Two answers wait in order: Yes for the save prompt, then Ok for the error box that follows
    // the failed write.
    answerBox("Yes");
    answerBox("Ok");
    bed.input().then([this] { editor->requestClose(halcyx::kExitCancel); });
    bed.play(3);
    EXPECT_EQ(boxes, (std::vector<std::string>{"World Editor", "Error"}));
    EXPECT_TRUE(reported("Failed write!"));
    EXPECT_FALSE(editor->isClosing());
    EXPECT_TRUE(stack().isModified());

    // No: the close is granted without saving: the title screen is asked for over the root window, and the
    // editor stays in the window tree beneath it.
    boxes.clear();
    answerBox("No");
    std::vector<WWindow*> menusOver;
    // Stands in for the main menu: it records the window it is called with, which should be the
    // root window, once.
    WEditorMain::registerWithClient([&menusOver](WWindow* root) { menusOver.push_back(root); });
    bed.input().then([this] { editor->requestClose(halcyx::kExitCancel); });
    bed.play(3);
    // Unregistered before the case ends, because the callback holds a reference to the local list.
    WEditorMain::registerWithClient(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"World Editor"}));
    EXPECT_EQ(menusOver, (std::vector<WWindow*>{&bed.manager()}));
    EXPECT_FALSE(editor->isClosing());
    EXPECT_TRUE(stack().isModified()) << "nothing saved";
}

TEST_F(EditorMainTest, ADamagedMissionGivesItsErrorAndAnEmptyUntitledLevel)
{
    halcyx::test::writeBytes(folder_ / "missions/bad.mis", "<world>\0" "99\0garbage");
    // Select differs from the Tile mode the editor starts in, so the check below shows that a
    // failed load keeps the current mode.
    editor->setMode(WEditorMain::SelectMode);
    const uint16_t floor = addTile("floor_NE");
    // Something must be on the map, or an empty level afterwards would prove nothing.
    place(floor, Integer3(60, 127, 60));
    answerBox("Ok");
    // Starts true, so the false below has to come from load().
    bool loaded = true;
    bed.input().then([&] { loaded = editor->load(WideString("missions/bad.mis"), false); });
    bed.play(3);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(title(), "missions/.mis");
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(editor->currentMode(), WEditorMain::SelectMode);
    EXPECT_FALSE(stack().isModified());
}

TEST_F(EditorMainTest, NewLevelSizesFloorHeightsAndTheTypedName)
{
    // A side is 256 per region, with the count held between 1 and 20: 12 gives 3072, 25 is cut to
    // 20 and gives 5120, and 0 or -3 give 256.
    const struct {
        int32_t regions, side;
    } sides[] = {{0, 256}, {-3, 256}, {1, 256}, {12, 3072}, {20, 5120}, {25, 5120}};
    for (const auto& c : sides)
        EXPECT_EQ(WEditorNewWorldWindow::sideFor(c.regions), c.side) << c.regions;
    // Heights are relative to 128. From zero up they drop to one below a multiple of 13: 50 holds
    // three steps, 39, and gives 38. Below zero, -13 still gives -1, while -14 and -100 both give
    // -13.
    const struct {
        int32_t typed, shown;
    } heights[] = {{0, -1}, {20, 12}, {50, 38}, {-13, -1}, {-14, -13}, {-100, -13}};
    for (const auto& c : heights)
        EXPECT_EQ(WEditorNewWorldWindow::floorHeightFor(c.typed) - 128, c.shown) << c.typed;

    auto* dialog = new WEditorNewWorldWindow(screen, &view(), Rect{0, 0, 200, 400});
    // Ten regions of 256 make 2560, the size of the level the editor starts with.
    EXPECT_EQ(dialog->widthBox()->getValue(), 10);
    dialog->nameBox()->setText(WideString("map_name_key"));
    dialog->onNameChanged(halcyx::TextChangedEvent(nullptr, WideString(), 0, 0.0f, 0));
    // Out of range on purpose in both directions: width 0 becomes 256 along x and height 25
    // becomes 5120 along z.
    dialog->widthBox()->setValue(0);
    dialog->heightBox()->setValue(25);
    dialog->onOk(halcyx::ButtonPressEvent(nullptr, Point{}));
    EXPECT_EQ(map().bounds().maximum.x, 256);
    EXPECT_EQ(map().bounds().maximum.z, 5120);
    EXPECT_EQ(narrow(world().header.nameKey), "map_name_key") << "the typed name goes to the new level";
}

TEST_F(EditorMainTest, RebuildsKeepTheHistoryAndDeletingAllEntitiesChangesTheMissionWithoutHistory)
{
    const uint16_t floor = addTile("floor_NE");
    place(floor, Integer3(60, 127, 60));
    ASSERT_TRUE(editor->writeTo(WideString("missions/rebuilt.mis")));
    // Counted after the save, so that the comparison below covers the two rebuilds and nothing
    // else.
    const int32_t steps = stack().count();
    answerBox("No");
    bed.input().then([this] { editor->rebuildGroups(); });
    bed.play(3);
    EXPECT_FALSE(stack().isModified()) << "No leaves the map as it was";
    answerBox("Yes");
    bed.input().then([this] { editor->rebuildGroups(); });
    bed.play(3);
    EXPECT_FALSE(stack().isModified()) << "a rebuild is no edit of the mission";
    EXPECT_EQ(stack().count(), steps) << "the history stays";

    ASSERT_TRUE(editor->writeTo(WideString("missions/rebuilt.mis")));
    // The way point goes straight into the world, not through the undo stack, so the modified
    // state below comes from deleting the entities.
    addWayPoint(halcyx::Vector3(10, 32, 10));
    editor->deleteEntities();
    std::vector<EntityHandle> live;
    world().collectEntityHandles(live);
    EXPECT_TRUE(live.empty());
    EXPECT_TRUE(stack().isModified());
}

TEST_F(EditorMainTest, DialogPathsBecomeContentPathsAndOnesOutsideAreRefused)
{
    WideString content;
    // No answer is queued for this call: a path inside the content folder is accepted without a
    // box.
    ASSERT_TRUE(editor->toContentPath(WideString::fromUtf8((folder_ / "missions/a.mis").string().c_str()), content));
    EXPECT_EQ(narrow(content), "missions/a.mis");
    answerBox("Ok");
    bool taken = true;
    // Run from the script because the refusal opens an error box that has to be answered before
    // the call can return.
    bed.input().then([&] { taken = editor->toContentPath(WideString("/elsewhere/b.mis"), content); });
    bed.play(3);
    EXPECT_FALSE(taken);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error"}));
}

TEST_F(EditorMainTest, ChoosingAnotherEntityFileChangesTheMissionWithoutHistory)
{
    EntityHandle a = addWayPoint(halcyx::Vector3(10, 32, 10));
    stack().execute(std::make_unique<OperationSelectEntity>(a, false));
    halcyx::test::writeBytes(folder_ / "entities/gate.ent", "stand-in");
    // Saving first makes the modified state below the work of the file choice.
    ASSERT_TRUE(editor->writeTo(WideString("missions/chosen.mis")));
    typeIntoFileDialog("entities/gate.ent");
    bed.input().then([this] { editor->chooseEntityFile(); });
    bed.play(3);
    EXPECT_EQ(narrow(a.get()->entPath()), "entities/gate.ent");
    EXPECT_TRUE(stack().isModified());
    // No steps remain, although the selection above went through the stack.
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(EditorMainTest, UndoOptionsShowKilobytesAndStoreNegativeAsNoLimit)
{
    auto* dialog = new halcyx::WUndoOptionsDialog(screen, &stack());
    EXPECT_EQ(dialog->bufferBox()->getValue(), 1000);
    EXPECT_EQ(dialog->levelsBox()->getValue(), -1);
    // Any negative size means no limit. The change handler turns -5 into -1, and Ok stores it
    // times 1000, as -1000. The level count is stored as typed.
    dialog->bufferBox()->setValue(-5);
    dialog->levelsBox()->setValue(30);
    dialog->onValueChanged(halcyx::TextChangedEvent(nullptr, WideString(), 0, 0.0f, 0));
    EXPECT_EQ(dialog->bufferBox()->getValue(), -1);
    dialog->onOk(halcyx::ButtonPressEvent(nullptr, Point{}));
    EXPECT_EQ(stack().sizeLimit(), -1000);
    EXPECT_EQ(stack().levelLimit(), 30);
}

} // namespace
} // namespace editortest
