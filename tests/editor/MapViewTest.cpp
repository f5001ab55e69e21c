// The editor's map view: grid snapping, cursor moves reported once per
// cell with the pick point under the pointer, placing by clicks (none
// without a grid, the right button stepping through the picks), the area
// fill on the grid and the empty scatter, and entity clicks cycling through
// a stack.
#include "editor/CursorMoveEvent.h"
#include "editor/EntityOperations.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using namespace kyv;

class MapViewTest : public EditorFixture {
protected:
    // The view point over a map point (at its height).
    Point over(const Integer3& at) const { return editor->mapView()->worldToScreen(at); }
};

TEST_F(MapViewTest, SnappingRoundsXAndZToTheGridWithHalvesAwayFromZero)
{
    const struct {
        int32_t value, step, snapped;
    } cases[] = {{14, 10, 10}, {15, 10, 20}, {-15, 10, -20}, {-14, 10, -10}, {0, 10, 0},
                 {5, 1, 5},    {17, 99, 17}, {3, 6, 6},      {-3, 6, -6},   {2, 6, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(snapToGrid(c.value, c.step), c.snapped) << c.value << " on " << c.step;
}

TEST_F(MapViewTest, CursorMovesAreReportedOncePerCell)
{
    editor->setGridResolution(10);
    const Point p = over(Integer3(800, 128, 800));
    view().onMouseMove(p, 0);
    // The pick point is where the map draws that map point (relative to the view origin).
    const Point drawn = map().projection().projectUnscaled(Integer3(800, 128, 800));
    EXPECT_EQ(map().pickRect, (halcyx::Rect{drawn.x, drawn.y, drawn.x + 1, drawn.y + 1}));
    const std::string first = narrow(editor->cursorText()->text());
    EXPECT_EQ(first.front(), '[');
    const Integer3 cell = WEditorMap::lastCursor;
    EXPECT_EQ(cell.x % 10, 0);
    EXPECT_EQ(cell.z % 10, 0);
    editor->cursorText()->setText(WideString("unchanged"));
    view().onMouseMove(Point{p.x + 1, p.y}, 0); // inside the same cell
    EXPECT_EQ(narrow(editor->cursorText()->text()), "unchanged");
}

TEST_F(MapViewTest, ClicksPlaceOnTheGridAndTheRightButtonStepsThroughThePicks)
{
    const uint16_t a = addTile("a_NE");
    const uint16_t b = addTile("b_NE");
    tilePlacementList[0] = a;
    tilePlacementList[1] = b;
    tilePlacementLast = 1;
    tilePlacementCurrent = 0;
    editor->setMode(WEditorMain::TileMode);
    editor->setGridResolution(99);
    view().dragStart = Integer3(600, 127, 600);
    view().dragEnd = Integer3(601, 128, 601);
    view().onMousePress(Point{10, 10}, 1, 0);
    view().onMouseRelease(Point{10, 10}, 1, 0);
    EXPECT_TRUE(tiles().empty()) << "no single placement without a grid";
    view().onMousePress(Point{10, 10}, 2, 0);
    EXPECT_EQ(tilePlacementCurrent, 1);
    view().onMouseRelease(Point{10, 10}, 2, 0);
    view().onMousePress(Point{10, 10}, 3, 0);
    EXPECT_EQ(tilePlacementCurrent, 0) << "wraps after the last";
    view().onMouseRelease(Point{10, 10}, 3, 0);
    editor->setGridResolution(6);
    view().dragStart = Integer3(600, 127, 600);
    view().dragEnd = Integer3(601, 128, 601);
    view().onMousePress(Point{10, 10}, 1, 0);
    view().onMouseRelease(Point{10, 10}, 1, 0);
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(tiles()[0].at, Integer3(600, 127, 600));
    EXPECT_EQ(stack().undoDescription(), WideString("Place Tile"));
}

TEST_F(MapViewTest, AreaFillCoversTheBoxOnTheGridAndAnEmptyScatterRecordsOneOperation)
{
    tilePlacementList[0] = addTile("floor_NE");
    tilePlacementLast = 0;
    tilePlacementCurrent = 0;
    editor->setMode(WEditorMain::TileMode);
    editor->setGridResolution(6);
    view().dragStart = Integer3(600, 127, 600);
    view().dragEnd = Integer3(624, 128, 612);
    view().areaFill();
    // The start moves back one step: x 594..624 and z 594..612 in steps of 6.
    EXPECT_EQ(tiles().size(), 6u * 4u);
    EXPECT_EQ(stack().undoDescription(), WideString("Place Tiles"));
    stack().undo();
    EXPECT_TRUE(tiles().empty());

    // No grid, and no extent on z: nothing placed, one (empty) operation recorded.
    editor->setGridResolution(99);
    const int32_t before = stack().currentPosition();
    view().dragStart = Integer3(600, 127, 600);
    view().dragEnd = Integer3(700, 128, 599);
    // The scatter subtracts its step of 1 from the start: z 599..599 has no extent.
    view().dragEnd.z = 599;
    view().dragStart.z = 600;
    view().areaFill();
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(stack().currentPosition(), before + 1);
    EXPECT_EQ(stack().undoDescription(), WideString("Place Tiles"));
}

TEST_F(MapViewTest, ClicksOnAStackOfEntitiesCycleFrontToBack)
{
    EntityHandle back = addWayPoint(halcyx::Vector3(10, 32, 10));
    EntityHandle front = addWayPoint(halcyx::Vector3(10, 32, 11));
    // The map's pick list in drawing order: the last is the front-most.
    map().pickList = {static_cast<halcyx::MapObjectCore*>(back.get()), static_cast<halcyx::MapObjectCore*>(front.get())};
    editor->setMode(WEditorMain::EntityEditMode);
    std::vector<int32_t> picked;
    for (int32_t i = 0; i < 3; ++i) {
        view().onMousePress(Point{5, 5}, 1, 0);
        view().onMouseRelease(Point{5, 5}, 1, 0);
        picked.push_back(selectedIds().at(0));
    }
    EXPECT_EQ(picked, (std::vector<int32_t>{front.get()->serial, back.get()->serial, front.get()->serial}));
    map().pickList.clear();
}

} // namespace
} // namespace editortest
