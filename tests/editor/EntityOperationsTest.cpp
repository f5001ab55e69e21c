// The entity undo operations: selections by click, delete and cut keep ids
// and order through undo, paste copies land 2 units along x and z from the
// stored positions, an entity whose record cannot be written is never
// deleted or cut, a placed body-less marker keeps its id through undo, a
// blocked placement leaves nothing, and a dragged
// selection records one move per cursor step that Block Undo reverts at once.
#include "editor/CursorMoveEvent.h"
#include "editor/EntityOperations.h"
#include "game/entity/EntityRecords.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Vector3;
using namespace kyv;

// Runs entity operations through the editor's undo stack and checks what they leave in the world,
// the selection and the clipboard. The constructor lays three way points before each test, and
// points and ids run parallel, so one index names the same entity in both. The operations act on
// the current selection, so a test sets that first, then executes, then undoes in reverse order.
// Checks go by id wherever an entity may be gone or come back in between.
class EntityOperationsTest : public EditorFixture {
protected:
    EntityOperationsTest()
    {
        // The way points stand at x 100, 110 and 120 with y 32 and z 100; the positions expected
        // in the tests are worked out from these.
        for (int32_t i = 0; i < 3; ++i)
            points.push_back(addWayPoint(Vector3(100.0f + 10.0f * i, 32.0f, 100.0f)));
        // The ids are copied out while the entities live, so a test can still ask for one after it
        // has been deleted.
        for (EntityHandle h : points)
            ids.push_back(h.get()->serial);
    }
    // Sets the selection directly, not through stack().execute. The order of the ids matters, as
    // tests read it back from selectedIds().
    void selectOnly(std::vector<int32_t> which) { applySelection(which); }
    static bool alive(int32_t id) { return world().findEntityById(id).isValid(); }
    // An id that finds nothing gives (-1, -1, -1), so an equality check fails cleanly and no
    // invalid handle is followed.
    static Vector3 positionOf(int32_t id)
    {
        EntityHandle h = world().findEntityById(id);
        return h.isValid() ? h.get()->position : Vector3(-1, -1, -1);
    }

    std::vector<EntityHandle> points;
    std::vector<int32_t> ids;
};

TEST_F(EntityOperationsTest, ClickSelectionAddsRemovesOrReplaces)
{
    stack().execute(std::make_unique<OperationSelectEntity>(points[0], false));
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[0]}));
    stack().execute(std::make_unique<OperationSelectEntity>(points[2], true));
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[0], ids[2]}));
    // With true as second argument a click toggles: points[0] is already selected, so it drops out
    // and only ids[2] stays.
    stack().execute(std::make_unique<OperationSelectEntity>(points[0], true));
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[2]}));
    EXPECT_TRUE(points[2].get()->isSelected());
    EXPECT_FALSE(points[0].get()->isSelected());
    stack().execute(std::make_unique<OperationSelectEntity>(points[1], false));
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[1]}));
    // The first undo takes back the replacing click, the second the toggle, which must put ids[0]
    // back in front of ids[2].
    stack().undo();
    stack().undo();
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[0], ids[2]}));
    // Adding one to three is "Select Entity"; more than one more is "Select Entities".
    selectOnly({ids[0], ids[1]});
    EXPECT_EQ(OperationSelectEntity(points[2], true).description(), WideString("Select Entity"));
    EXPECT_EQ(OperationUnSelectEntity().description(), WideString("UnSelect Entity"));
}

TEST_F(EntityOperationsTest, DeleteAndUndoKeepIdsSelectionOrderAndLaterMoves)
{
    // The ids are given against creation order, so a selection that came back sorted after undo
    // would fail.
    selectOnly({ids[2], ids[0]});
    stack().execute(std::make_unique<OperationMoveEntity>(Vector3(1, 0, 0)));
    stack().execute(std::make_unique<OperationDeleteEntity>());
    EXPECT_FALSE(alive(ids[0]));
    EXPECT_FALSE(alive(ids[2]));
    EXPECT_TRUE(selectedEntities.empty());
    // The entity returns as it was when deleted, with the move still applied: 100 + 1 = 101. The
    // next undo must then reach it by its kept id.
    stack().undo();
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[2], ids[0]}));
    EXPECT_EQ(positionOf(ids[0]).x, 101.0f);
    stack().undo(); // the earlier move still finds them
    EXPECT_EQ(positionOf(ids[0]).x, 100.0f);
    EXPECT_EQ(positionOf(ids[2]).x, 120.0f);
}

TEST_F(EntityOperationsTest, CutPasteAndTheirUndoRestoreEntitiesAndClipboard)
{
    // The clipboard is filled with ids[1] first, so that undoing the cut later has earlier content
    // to bring back.
    selectOnly({ids[1]});
    stack().execute(std::make_unique<OperationCopyEntity>());
    ASSERT_EQ(entityClipboardIds, (std::vector<int32_t>{ids[1]}));
    selectOnly({ids[0], ids[2]});
    stack().execute(std::make_unique<OperationCutEntity>());
    EXPECT_FALSE(alive(ids[0]));
    EXPECT_EQ(entityClipboardIds, (std::vector<int32_t>{ids[0], ids[2]}));
    stack().execute(std::make_unique<OperationPasteEntity>());
    // Paste selects its copies, which is how their new ids are learned; they are kept here because
    // undo changes the selection.
    const std::vector<int32_t> pasted = selectedIds();
    ASSERT_EQ(pasted.size(), 2u);
    // In cut order, (100, 32, 100) becomes (102, 32, 102) and (120, 32, 100) becomes (122, 32,
    // 102); y stays.
    EXPECT_EQ(positionOf(pasted[0]), Vector3(102, 32, 102));
    EXPECT_EQ(positionOf(pasted[1]), Vector3(122, 32, 102));
    stack().undo(); // paste
    EXPECT_FALSE(alive(pasted[0]));
    stack().undo(); // cut
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[0], ids[2]}));
    EXPECT_EQ(positionOf(ids[2]), Vector3(120, 32, 100));
    EXPECT_EQ(entityClipboardIds, (std::vector<int32_t>{ids[1]}));
}

TEST_F(EntityOperationsTest, PastingTwiceGivesTwoCopiesAtTheSameOffset)
{
    selectOnly({ids[0]});
    stack().execute(std::make_unique<OperationCopyEntity>());
    stack().execute(std::make_unique<OperationPasteEntity>());
    const int32_t first = selectedIds().at(0);
    // The first copy is selected by now, yet the offset counts from the clipboard's position, so
    // this one lands at x 102 too and not at 104.
    stack().execute(std::make_unique<OperationPasteEntity>());
    const int32_t second = selectedIds().at(0);
    EXPECT_NE(first, second);
    EXPECT_EQ(positionOf(first), Vector3(102, 32, 102));
    EXPECT_EQ(positionOf(second), Vector3(102, 32, 102));
    EXPECT_TRUE(stack().isModified());
}

TEST_F(EntityOperationsTest, AnEntityWhoseRecordCannotBeWrittenIsNeitherDeletedNorCut)
{
    // A plain entity writes no record: deleting it could never be undone.
    TestEntity* plain = addEntity("Plain", "plain", 0);
    // The test looks this entity up by id, so it gets a fresh serial of its own.
    plain->serial = halcyx::MapObjectCore::newSerial();
    const int32_t plainId = plain->serial;
    // Both rounds use the same two entities: the undo that ends the delete round brings ids[0]
    // back for the cut round.
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "delete");
        reports().clear();
        // The failure concerns one entity, not the whole operation: ids[0] still goes, while the
        // plain one stays alive and selected.
        selectOnly({plainId, ids[0]});
        if (cut)
            stack().execute(std::make_unique<OperationCutEntity>());
        else
            stack().execute(std::make_unique<OperationDeleteEntity>());
        EXPECT_TRUE(alive(plainId));
        EXPECT_FALSE(alive(ids[0]));
        EXPECT_EQ(selectedIds(), (std::vector<int32_t>{plainId}));
        EXPECT_TRUE(reported(cut ? "failed cut entity" : "failed delete entity"));
        stack().undo();
        EXPECT_TRUE(alive(ids[0]));
    }
}

TEST_F(EntityOperationsTest, ABlockedPlacementLeavesNothingAndUndoRestoresTheSelection)
{
    std::filesystem::create_directories(folder_ / "entities");
    ASSERT_TRUE(saveEntityFile(WideString("entities/point.ent"), points[0]));
    selectOnly({ids[1]});
    const int32_t count = static_cast<int32_t>(World::current->entities().countEntities());
    // Far off the map: no free spot.
    auto blocked = std::make_unique<OperationPlaceEntity>(WideString("entities/point.ent"),
                                                           halcyx::Integer3(-400000, 0, -400000), 1, WideString(), false);
    // The id has to be read before std::move, which leaves the pointer empty.
    const int32_t blockedId = blocked->id();
    stack().execute(std::move(blocked));
    world().entities().purgeDestroyedEntities();
    EXPECT_FALSE(alive(blockedId));
    EXPECT_EQ(world().entities().countEntities(), count);
    stack().undo();
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[1]}));
}

TEST_F(EntityOperationsTest, APlacedMarkerIsSelectedAndUndoRedoTakeItAwayAndBackUnderItsId)
{
    std::filesystem::create_directories(folder_ / "entities");
    ASSERT_TRUE(saveEntityFile(WideString("entities/point.ent"), points[0]));
    // The floor spans 540 to 600 and 380 to 420, so it lies around the placing point at 560, 400.
    layFloor(540, 380, 600, 420);
    selectOnly({ids[1]});
    auto place = std::make_unique<OperationPlaceEntity>(WideString("entities/point.ent"),
                                                         halcyx::Integer3(560, 128, 400), 1, WideString("Marker"), false);
    const int32_t id = place->id();
    stack().execute(std::move(place));
    ASSERT_TRUE(alive(id));
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{id}));
    // The way point has no sprite, so no body: it stands at the point itself.
    const Vector3 at = positionOf(id);
    // Placement coordinates are four to a world unit: 560 / 4 = 140, 128 / 4 = 32 and 400 / 4 =
    // 100.
    EXPECT_EQ(at, Vector3(140, 32, 100));
    EntityHandle placed = world().findEntityById(id);
    EXPECT_TRUE(placed.get()->isPlacedOnMap());
    EXPECT_EQ(placed.get()->tagName(), WideString("Marker"));
    stack().undo();
    world().entities().purgeDestroyedEntities();
    EXPECT_FALSE(alive(id));
    EXPECT_EQ(selectedIds(), (std::vector<int32_t>{ids[1]}));
    stack().redo();
    ASSERT_TRUE(alive(id));
    EXPECT_EQ(positionOf(id), at);
}

TEST_F(EntityOperationsTest, FiveDragStepsAreFiveMovesThatBlockUndoRevertsAtOnce)
{
    layFloor(390, 390, 480, 420);
    selectOnly({ids[0]});
    // The drag state is set by hand in place of a mouse press, with one zero offset for the one
    // selected entity.
    view().mode = WEditorMap::EntitySelect;
    view().entityDrag = true;
    view().dragOffsets = {Vector3(0, 0, 0)};
    // Emptying the stack here makes the count below stand for the drag's moves alone.
    stack().reset(false);
    for (int32_t step = 1; step <= 5; ++step)
        editor->onCursorMoved(CursorMoveEvent(400 + 8 * step, 128, 400));
    // The cursor goes through 408, 416, 424, 432 and 440, and each stop adds its own step; nothing
    // is merged.
    EXPECT_EQ(stack().count(), 5);
    EXPECT_EQ(stack().undoDescription(), WideString("Move Entity"));
    EXPECT_NE(positionOf(ids[0]), Vector3(100, 32, 100));
    editor->blockUndo();
    // Position -1 means that no step is left applied.
    EXPECT_EQ(stack().currentPosition(), -1);
    EXPECT_EQ(positionOf(ids[0]), Vector3(100, 32, 100));
}

} // namespace
} // namespace editortest
