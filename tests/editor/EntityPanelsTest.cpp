// The world editor's entity properties panel and entity palette: the panel's
// lines and rows by the selection, edits as undo steps on the first selected
// entity (undo, redo, the order with a selection change between, the owner
// line), stale selections left alone; the palette's folder rows, Up, the
// player box and the preview of the picked file; and a run that places an
// entity from the palette, edits it, saves and reopens.
#include "editor/EntityOperations.h"
#include "editor/WEditorEditWindow.h"
#include "editor/WEditorEntityWindow.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/window/WindowLifeline.h"

namespace {

using namespace editortest;
using halcyx::Integer3;
using kyv::EntityHandle;
using kyv::ToolBarParam;
using kyv::WEditorEditWindow;
using kyv::WEditorEntityWindow;
using kyv::WEditorMain;

// Checks the property panel and the entity palette by working their controls and reading back the
// entities, the undo stack and the shown text. Each test starts with three named players and two
// way points. A test switches the editor mode to bring up the window it needs, selects, finds a
// property row by name and types into it, then lets frames run before it looks at the result. The
// palette fixture builds on this one, and the last test joins both windows in one run through
// saving and reopening.
class EntityPanelsTest : public EditorFixture {
protected:
    EntityPanelsTest()
    {
        // Three players make 0 to 2 the valid indices: 2 is "Blue", and 3 is the first one past
        // the table.
        world().players.resize(3);
        const char* const names[] = {"Nobody", "Red", "Blue"};
        for (size_t i = 0; i < 3; ++i)
            world().players[i].name = WideString(names[i]);
        for (int32_t i = 0; i < 2; ++i) {
            points.push_back(addWayPoint(Vector3(100.0f + 10.0f * i, 32.0f, 100.0f)));
            ids.push_back(points.back().get()->serial);
        }
    }
    WEditorEditWindow& panel() { return *editor->editPanel(); }
    kyv::WToolBar& bar() { return *panel().bar(); }
    void select(std::vector<int32_t> which)
    {
        // The selection is set without the editor's input path, so the status update must follow
        // it for the panel to show the new entity.
        kyv::applySelection(which);
        editor->updateSelectionStatus();
    }
    // The row of the property with the name, -1 when none.
    int32_t rowNamed(const char* name)
    {
        for (int32_t i = 0; i < bar().rowCount(); ++i)
            if (bar().rows()[static_cast<size_t>(i)].name == WideString(name))
                return i;
        return -1;
    }
    // Types a value into the row's number or text box and commits it, as the user would.
    void typeInRow(int32_t row, const char* text)
    {
        // A row whose control is no edit box gives null here. The assertion then leaves only this
        // helper, and the calling test runs on with a failure recorded.
        auto* box = dynamic_cast<halcyx::WEditBox*>(bar().rowControl(row));
        ASSERT_NE(nullptr, box);
        box->setText(WideString(text));
        box->commit();
        // The frames give the committed value time to reach the entity before the caller checks
        // it.
        bed.frames(3);
    }
    static std::string line(halcyx::WText* text) { return narrow(text->text()); }

    std::vector<EntityHandle> points;
    std::vector<int32_t> ids;
};

TEST_F(EntityPanelsTest, LinesAndRowsFollowTheSelection)
{
    editor->setMode(WEditorMain::EntityEditMode);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ("", line(panel().titleLine()));
    EXPECT_EQ(0, bar().rowCount());
    EXPECT_TRUE(bar().isCompact());

    // The owner is set before the selection, because the panel's lines are read when the selection
    // status is updated.
    points[0].get()->setPlayerIndex(2);
    select({ids[0]});
    EXPECT_EQ("Player: Blue", line(panel().playerLine()));
    EXPECT_EQ(narrow(points[0].get()->className()) + ": " + narrow(points[0].get()->getDisplayName()),
              line(panel().titleLine()));
    EXPECT_GT(bar().rowCount(), 3);
    EXPECT_GE(rowNamed("Player Index"), 0);

    // An owner past the player table, or -1: no player line, the rest shown.
    for (int32_t player : {3, -1}) {
        points[0].get()->setPlayerIndex(player);
        // Setting the index on the entity directly is no panel edit, so it is selected again to
        // renew the lines.
        select({ids[0]});
        EXPECT_EQ("", line(panel().playerLine())) << player;
        EXPECT_NE("", line(panel().titleLine()));
        EXPECT_GT(bar().rowCount(), 0);
    }

    // With two entities selected the panel shows neither, just as with none selected.
    select({ids[0], ids[1]});
    EXPECT_EQ("", line(panel().playerLine()));
    EXPECT_EQ("", line(panel().titleLine()));
    EXPECT_EQ(0, bar().rowCount());
}

TEST_F(EntityPanelsTest, AnEditIsAnUndoStepThatAlsoRenewsThePlayerLine)
{
    editor->setMode(WEditorMain::EntityEditMode);
    // The owner starts as 1, so typing 2 is a real change and undo has a different value to return
    // to.
    points[0].get()->setPlayerIndex(1);
    select({ids[0]});
    const int32_t row = rowNamed("Player Index");
    ASSERT_GE(row, 0);
    // A way point's empty "Action" is no choice of its list: the list reports its first entry (a step).
    bed.frames(3);
    // The depth is taken after the frames above, so the list's own step is already in it and the
    // edit must add exactly one.
    const int32_t depth = stack().count();
    typeInRow(row, "2");
    EXPECT_EQ(2, points[0].get()->playerIndex());
    EXPECT_EQ("Player: Blue", line(panel().playerLine()));
    ASSERT_EQ(depth + 1, stack().count());
    EXPECT_EQ("Player Index Change", narrow(stack().undoDescription()));
    EXPECT_TRUE(stack().isModified());

    // The pointer is held across undo and redo, so the bar has to refresh this very box and not
    // build a new one.
    auto* box = dynamic_cast<halcyx::WIntBox*>(bar().rowControl(row));
    stack().undo();
    EXPECT_EQ(1, points[0].get()->playerIndex());
    EXPECT_EQ(1, box->getValue());
    stack().redo();
    EXPECT_EQ(2, points[0].get()->playerIndex());
    EXPECT_EQ(2, box->getValue());
}

TEST_F(EntityPanelsTest, UndoAfterSelectingAnotherEntityReselectsTheFirstBeforeRestoringIt)
{
    editor->setMode(WEditorMain::EntityEditMode);
    // Here the selection goes through the stack, so it is a step that undo can take back.
    stack().execute(std::make_unique<kyv::OperationSelectEntity>(points[0], false));
    editor->updateSelectionStatus();
    const int32_t row = rowNamed("Tag Name");
    ASSERT_GE(row, 0);
    typeInRow(row, "Alpha");
    EXPECT_EQ(WideString("Alpha"), points[0].get()->tagName());
    stack().execute(std::make_unique<kyv::OperationSelectEntity>(points[1], false));
    editor->updateSelectionStatus();
    // Steps come off in reverse: first the second selection, which makes points[0] the selected
    // entity again, then the tag edit. An edit applies to the first selected entity, so without
    // that order the old tag would be written to points[1].
    stack().undo();
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[0]}));
    stack().undo();
    EXPECT_EQ(WideString(), points[0].get()->tagName());
    EXPECT_EQ(WideString(), points[1].get()->tagName());
}

TEST_F(EntityPanelsTest, AStaleSelectionShowsNothingAndIsNeverEdited)
{
    editor->setMode(WEditorMain::EntityEditMode);
    select({ids[0]});
    const int32_t row = rowNamed("Player Index");
    ASSERT_GE(row, 0);
    // The row's value is copied while the entity still lives, to build an edit from it once the
    // entity is gone.
    ToolBarParam seven = bar().rows()[static_cast<size_t>(row)];
    seven.setInt(7);
    // An empty handle still gives an object that can be read. Its player index is noted so that a
    // stray write to it shows up at the end.
    kyv::Entity* null = EntityHandle().get();
    const int32_t nullPlayer = null->playerIndex();

    // After destroy and purge the selection still holds its entry, but the handle in it no longer
    // resolves; that is the stale state under test.
    points[0].get()->destroy();
    world().entities().purgeDestroyedEntities();
    ASSERT_FALSE(kyv::selectedEntities.front().isValid());
    panel().refresh();
    EXPECT_EQ("", line(panel().titleLine()));
    EXPECT_EQ(0, bar().rowCount());

    // The edit is called directly, without the stack. With nothing valid selected, both redo and
    // undo must leave the empty handle's object as it was and not write 7 into it.
    kyv::OperationEntityEdit edit(row, seven, &bar());
    edit.redo();
    edit.undo();
    EXPECT_EQ(nullPlayer, null->playerIndex());
    EXPECT_EQ("Player Index Change", narrow(edit.description()));
}

// Adds the palette's helpers to the players and way points of the base fixture. Files made by
// touch hold a single byte and no entity record, so they serve for listing and for a load that
// fails.
class EntityPaletteTest : public EntityPanelsTest {
protected:
    WEditorEntityWindow& palette() { return *editor->entityPanel(); }
    std::vector<std::string> rowTexts()
    {
        std::vector<std::string> out;
        // itemAt returns null past the last row, which ends the loop.
        for (int32_t i = 0; halcyx::WListItem* row = palette().list()->itemAt(i); ++i)
            out.push_back(narrow(row->text()));
        return out;
    }
    void touch(const std::string& path) { halcyx::test::writeBytes(folder_ / path, "x"); }
};

TEST_F(EntityPaletteTest, FoldersFirstThenEntityFilesAndUpStopsAtTheRoot)
{
    std::filesystem::create_directories(folder_ / "entities/a/b");
    std::filesystem::create_directories(folder_ / "entities/b");
    touch("entities/x.ent");
    touch("entities/y.txt");
    // The upper-case ending must match the filter as well, while y.txt must not be listed.
    touch("entities/Z.ENT");
    palette().scanFolder();
    std::vector<std::string> rows = rowTexts();
    ASSERT_EQ(4u, rows.size());
    // Only the grouping is checked, not the order within a group, so the two folders and the two
    // files are sorted apart. The sort goes by character code, which puts "Z" before "x".
    std::sort(rows.begin(), rows.begin() + 2);
    std::sort(rows.begin() + 2, rows.end());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "Z", "x"}), rows);
    EXPECT_EQ(2, palette().folderRowCount());

    palette().goUp();
    EXPECT_EQ("entities/", narrow(palette().folder()));
    // Folder "a" may be in either row, so it is found by its text. The loop still asks for row 1
    // after activating row 0, so it counts on the rows staying until the frames below have run.
    for (int32_t i = 0; i < 2; ++i)
        if (narrow(palette().list()->itemAt(i)->text()) == "a")
            palette().list()->itemAt(i)->activate();
    bed.frames(2);
    EXPECT_EQ("entities/a/", narrow(palette().folder()));
    palette().list()->itemAt(0)->activate();
    bed.frames(2);
    EXPECT_EQ("entities/a/b/", narrow(palette().folder()));
    palette().goUp();
    EXPECT_EQ("entities/a/", narrow(palette().folder()));
}

TEST_F(EntityPaletteTest, PlayerBoxStaysWithinThePlayersAndAFilePickLoadsThePreview)
{
    editor->setMode(WEditorMain::EntityMode);
    struct Case {
        const char* typed;
        int32_t stored;
        const char* name;
    };
    // The typed number is held within 0 to 2: 7 becomes 2, -4 becomes 0, and 1 stays. The box must
    // show the corrected number, not the typed one.
    for (const Case& c : {Case{"7", 2, "Blue"}, Case{"-4", 0, "Nobody"}, Case{"1", 1, "Red"}}) {
        palette().playerBox()->setText(WideString(c.typed));
        palette().playerBox()->commit();
        bed.frames(2);
        EXPECT_EQ(c.stored, kyv::palettePlayer) << c.typed;
        EXPECT_EQ(c.stored, palette().playerBox()->getValue());
        EXPECT_EQ(c.name, narrow(palette().playerName()->text()));
    }

    std::filesystem::create_directories(folder_ / "entities");
    ASSERT_TRUE(kyv::saveEntityFile(WideString("entities/point.ent"), points[0]));
    touch("entities/broken.ent");
    palette().scanFolder();
    // The broken file is picked first: it still becomes the palette's file, and it must not keep
    // the next pick from loading. "point" comes last, so the preview checked below is its own.
    for (const char* file : {"broken", "point"}) {
        for (int32_t i = 0; halcyx::WListItem* row = palette().list()->itemAt(i); ++i)
            if (narrow(row->text()) == file)
                row->select();
        bed.frames(2);
        EXPECT_EQ(std::string("entities/") + file + ".ent", narrow(kyv::paletteEntityFile));
    }
    ASSERT_TRUE(kyv::palettePreview.isValid());
    // Hiding the palette drops the preview; showing it loads it again.
    editor->setMode(WEditorMain::EntityEditMode);
    EXPECT_FALSE(kyv::palettePreview.isValid());
    editor->setMode(WEditorMain::EntityMode);
    EXPECT_TRUE(kyv::palettePreview.isValid());
}

} // namespace

namespace {

TEST_F(EntityPanelsTest, PlaceFromThePaletteEditSaveAndReopen)
{
    std::filesystem::create_directories(folder_ / "entities/markers");
    std::filesystem::create_directories(folder_ / "missions");
    // The file to place is made from a way point, and it must exist before the palette scans the
    // folder.
    ASSERT_TRUE(kyv::saveEntityFile(WideString("entities/markers/flag.ent"), points[0]));
    editor->setMode(WEditorMain::EntityMode);
    kyv::WEditorEntityWindow& palette = *editor->entityPanel();
    palette.scanFolder();
    palette.list()->itemAt(0)->activate(); // "markers"
    bed.frames(2);
    ASSERT_NE(nullptr, palette.list()->itemAt(0));
    palette.list()->itemAt(0)->select(); // "flag"
    bed.frames(2);
    ASSERT_EQ("entities/markers/flag.ent", narrow(kyv::paletteEntityFile));

    // The ids are collected before the click, so the placed entity can be told from those already
    // there.
    const std::vector<int32_t> before = [] {
        std::vector<int32_t> out;
        std::vector<EntityHandle> all;
        world().collectEntityHandles(all);
        for (EntityHandle h : all)
            out.push_back(h.get()->serial);
        return out;
    }();
    const Rect view = editor->mapView()->rect();
    const Point at{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
    bed.input().move(at).click(at).idle(2);
    bed.play(2);
    // Placing leaves the new entity as the only one selected, which is how the test gets hold of
    // it.
    ASSERT_EQ(1u, kyv::selectedEntities.size());
    EntityHandle placed = kyv::selectedEntities.front();
    ASSERT_TRUE(placed.isValid());
    EXPECT_EQ(placed.get()->entPath(), WideString("entities/markers/flag.ent"));
    const int32_t id = placed.get()->serial;
    EXPECT_EQ(before.end(), std::find(before.begin(), before.end(), id));

    editor->setMode(WEditorMain::EntityEditMode);
    const int32_t row = rowNamed("Player Index");
    ASSERT_GE(row, 0);
    typeInRow(row, "2");
    EXPECT_EQ(2, placed.get()->playerIndex());

    // The handle and id from above are not used after this point, because reopening replaces the
    // world's entities.
    fileMenu(kSaveAsRow);
    typeIntoFileDialog("missions/placed.mis");
    bed.play(4);
    ASSERT_TRUE(std::filesystem::exists(folder_ / "missions/placed.mis"));
    fileMenu(kOpenRow);
    typeIntoFileDialog("missions/placed.mis");
    bed.play(4);
    EXPECT_EQ("missions/placed.mis", narrow(editor->documentPath()));
    // Read back under a new id: found by its file.
    std::vector<EntityHandle> all;
    world().collectEntityHandles(all);
    std::vector<int32_t> players;
    for (EntityHandle h : all)
        if (h.get()->entPath() == WideString("entities/markers/flag.ent"))
            players.push_back(h.get()->playerIndex());
    // One entry with 2 shows that the edit was saved and that just one entity carries this file's
    // path; the way point the file was made from does not.
    EXPECT_EQ((std::vector<int32_t>{2}), players);
}

} // namespace
