/*
 * Turns mouse input on the editor's map view into undoable edits and draws the editor's own layers
 * around the map picture. A mouse move converts the pointer to a snapped cell and updates the box
 * between dragStart and dragEnd; press and release then work from that box, so they depend on the
 * moves before them. What they do is chosen by mode, and changes to tiles, entities and the
 * selection go through record() as operations. The tile tools share one list of placement slots,
 * and nextTile() moves on to another slot after a placement. Drawing reads the same drag box and
 * the map's pick list, with grids beneath the map and boxes, previews, zones and details above it.
 */
#include "editor/WEditorMap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "common/Options.h"
#include "editor/CursorMoveEvent.h"
#include "editor/EditorState.h"
#include "editor/EntityOperations.h"
#include "editor/WEditorLevelWindow.h"
#include "editor/WEditorMain.h"
#include "editor/WEditorZoneWindow.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Integer3;

// Static, so it outlives a single window and resetInteraction() does not clear it. onMouseMove()
// compares against it to skip moves that stay within one cell.
halcyx::Integer3 WEditorMap::lastCursor{0, 0, 0};
EntityHandle WEditorMap::lastPicked;

namespace {

uint8_t channel(float v)
{
    return static_cast<uint8_t>(halcyx::toIntChecked(static_cast<double>(v) * 255.0, 0, 255, 0));
}

// Without a world this reports kNoSnap, so callers can ask for the step before they check that a
// map is loaded.
int32_t gridStep()
{
    return World::current ? World::current->map().snapStep() : kNoSnap;
}

// Both box corners are set to the placement corner, so the record carries no size. Code that needs
// the extent has to add the tile's size itself, as areaFill() does in its overlap test.
halcyx::MapObjectCore tileRecord(uint16_t index, const Integer3& at)
{
    halcyx::MapObjectCore record;
    record.tileIndex = index;
    record.kind = halcyx::MapObjectCore::KindPlacedTile;
    record.box.minimum = at;
    record.box.maximum = at;
    return record;
}

// The clamp keeps the array access in range even if the shared slot number is outside the list.
uint16_t currentTile()
{
    return tilePlacementList[std::clamp(tilePlacementCurrent, 0, kTilePlacementSlots - 1)];
}

// The comparisons are strict, so boxes that only share a face do not overlap: 0 to 4 and 4 to 8 on
// one axis fail because 4 < 4 is false. This lets scattered tiles lie directly against each other.
bool boxesOverlapOpen(const Integer3& a0, const Integer3& a1, const Integer3& b0, const Integer3& b1)
{
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y && a0.z < b1.z && b0.z < a1.z;
}

} // namespace

WEditorMap::WEditorMap(halcyx::WWindow* parent, Client* client, const halcyx::Rect& rect,
                       const halcyx::EventCallback& cursorMoved)
    : WMapWindow(parent, client, rect), cursorMoved_(cursorMoved)
{
    // The editor's own scatter generator, seeded from the calendar so that
    // each session scatters differently; it never feeds a running game.
    random.seed = static_cast<uint32_t>(halcyx::calendarSeconds()) * 214013u + 2531011u;
}

WEditorMap::~WEditorMap()
{
    // The timer's callback points at this window, so it must not fire once the window is gone.
    hoverTimer.stop();
}

// Shows the details strip once the pointer has rested. The strip stays until the next move or
// press clears detailsShown.
void WEditorMap::onHover(const halcyx::Event&)
{
    if (isMouseInside() && options.editor.viewTileInfo) {
        detailsShown = true;
        invalidate();
    }
}

// Takes ownership of the operation, and a null one is ignored. With a main window the undo stack
// runs and keeps it; without one it is applied directly and destroyed on return, so that edit
// cannot be undone.
void WEditorMap::record(std::unique_ptr<halcyx::UndoOperation> operation)
{
    if (!operation)
        return;
    if (editorMain != nullptr)
        editorMain->undoStack().execute(std::move(operation));
    else
        operation->redo();
}

// Only x and z are snapped; the height stays as screenToWorld() gave it. Tools that need an exact
// spot, such as entity placement and zone corners, pass false for snap.
halcyx::Integer3 WEditorMap::mapPointAt(const halcyx::Point& point, bool snap) const
{
    Integer3 p = screenToWorld(point);
    if (snap) {
        p.x = snapToGrid(p.x, gridStep());
        p.z = snapToGrid(p.z, gridStep());
    }
    return p;
}

// Leaves a box of one unit on each axis, the size that later moves carry along while no button is
// held.
void WEditorMap::resetInteraction()
{
    buttonHeld = false;
    rubberBand = false;
    entityDrag = false;
    dragStart = Integer3(0, 0, 0);
    dragEnd = Integer3(1, 1, 1);
}

// ---- Mouse

uint8_t WEditorMap::onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers)
{
    // Started ahead of the same-cell return below, so that small movements within one cell also
    // begin the hover wait.
    hoverTimer.start(halcyx::EventCallback(this, &WEditorMap::onHover), kHoverMs, false);
    if (detailsShown) {
        detailsShown = false;
        invalidate();
    }
    // The map gathers the objects under the pointer in coordinates relative to the view origin.
    const halcyx::Point c = centreOffset();
    // This too must come before the same-cell return, because picking works by pixel and not by
    // cell. With the centre at x 100, a pointer at x 110 gives a rectangle from 10 to 11.
    if (World::current)
        World::current->map().pickRect =
            halcyx::Rect{point.x - c.x, point.y - c.y, point.x - c.x + 1, point.y - c.y + 1};
    const Integer3 cell = mapPointAt(point, true);
    // Nothing below depends on movement inside a cell, so the callback and the redraw are skipped.
    if (cell == lastCursor)
        return 1;
    lastCursor = cell;
    // While a button is held the start stays fixed and the end follows the pointer. The height is
    // pinned to one above the start, so a drag covers a flat area whatever height the pointer maps
    // to.
    if (buttonHeld) {
        dragEnd = cell;
        dragEnd.y = dragStart.y + 1;
    } else {
        // With no button held the whole box travels and keeps its size. A box from (10,128,10) to
        // (11,129,11) moved to cell (20,128,30) ends at (21,129,31).
        const Integer3 size(dragEnd.x - dragStart.x, dragEnd.y - dragStart.y, dragEnd.z - dragStart.z);
        dragStart = cell;
        dragEnd = Integer3(cell.x + size.x, cell.y + size.y, cell.z + size.z);
    }
    cursorMoved_.invoke(CursorMoveEvent(cell.x, cell.y, cell.z));
    if (mode == TileSelect || mode == TilePlace || mode == EntityPlace || mode == EntitySelect)
        invalidate();
    return 1;
}

// Starts the action of the current mode. It does not set dragStart from the point given; tile
// tools use the corner left by the last onMouseMove().
uint8_t WEditorMap::onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers)
{
    hoverTimer.stop();
    detailsShown = false;
    buttonHeld = true;
    const bool shift = (modifiers & halcyx::kModShift) != 0;
    const bool ctrl = (modifiers & halcyx::kModCtrl) != 0;
    switch (mode) {
    case TileSelect:
        // In this test mode the press selects the single picked object at once. Clearing
        // buttonHeld makes later moves carry the box instead of stretching it; the other test mode
        // selects by box on release.
        if (selectionTestMode == 1 && World::current) {
            invalidate();
            const halcyx::MapManager& map = World::current->map();
            // The last entry of the pick list is the one acted on, the same one drawDetails()
            // describes, so the strip and the click agree.
            if (!map.pickList.empty() && map.pickList.back() != nullptr)
                record(std::make_unique<OperationSelectTiles>(*map.pickList.back(), shift));
            buttonHeld = false;
        }
        break;
    case TilePlace:
        placeOneTile(button);
        // Moves the drag corner one step past the tile just handled: with a step of 16, a start of
        // 32 becomes 48. areaFill() takes its own step off this corner again before it fills.
        if (gridStep() != kNoSnap) {
            dragStart.x = snapToGrid(dragStart.x + gridStep(), gridStep());
            dragStart.z = snapToGrid(dragStart.z + gridStep(), gridStep());
        }
        break;
    case EntityPlace:
        // An entity goes to the exact point under the pointer, not to the grid. With no palette
        // file, or one that does not exist, the press does nothing.
        if (!paletteEntityFile.isEmpty() && halcyx::fileManager.exists(paletteEntityFile))
            record(std::make_unique<OperationPlaceEntity>(paletteEntityFile, mapPointAt(point, false), palettePlayer,
                                                          paletteTag, shift));
        break;
    case EntitySelect: {
        EntityHandle picked = nextPickedEntity(lastPicked);
        // Stored even when nothing was hit, so the next press does not continue from an entity
        // picked earlier.
        lastPicked = picked;
        if (picked.isValid()) {
            Entity* entity = EntityHandle(picked).get();
            // Ctrl on an entity that is already selected records no new selection, so the group
            // stays as it is and the drag set up below covers all of it.
            if (!(ctrl && entity->isSelected()))
                record(std::make_unique<OperationSelectEntity>(picked, shift));
            if (!shift) {
                // The offsets are taken after the selection operation has run, so they match the
                // list as it now stands. Each is the picked position minus that entity's position:
                // with the picked one at x 10 and another at x 7 the offset is 3, and subtracting
                // it from the picked position gives the other's place.
                entityDrag = true;
                dragOffsets.clear();
                const halcyx::Vector3 at = EntityHandle(picked).get()->position;
                for (EntityHandle& handle : selectedEntities) {
                    // A stale handle is emptied but still gets an offset, measured from the zero
                    // vector. Skipping it would shift later entries and break the match by index
                    // between dragOffsets and selectedEntities.
                    if (!handle.isValid())
                        handle = EntityHandle();
                    const halcyx::Vector3 from = handle.isValid() ? handle.get()->position : halcyx::Vector3();
                    dragOffsets.push_back(halcyx::Vector3(at.x - from.x, at.y - from.y, at.z - from.z));
                }
            }
        } else if (!shift) {
            // A press on empty ground clears the selection and starts a rubber band. With Shift
            // held neither happens, so the existing selection survives a missed click.
            record(std::make_unique<OperationUnSelectEntity>());
            rubberBand = true;
        }
        break;
    }
    case LevelPoint:
        // The point goes straight to the panel, unsnapped and without record(), so this path adds
        // nothing to the undo stack from here.
        if (editorMain != nullptr && editorMain->levelPanel() != nullptr)
            editorMain->levelPanel()->pickCameraBound(mapPointAt(point, false));
        invalidate();
        break;
    case ZonePoint:
        if (editorMain != nullptr && editorMain->zonePanel() != nullptr)
            editorMain->zonePanel()->setCornerFromMap(mapPointAt(point, false));
        invalidate();
        break;
    default:
        break;
    }
    return 1;
}

// Finishes what the press began: the box selections and the area fill happen here, once both
// corners of the drag are known.
uint8_t WEditorMap::onMouseRelease(const halcyx::Point&, uint8_t, halcyx::KeyModifiers modifiers)
{
    buttonHeld = false;
    const bool shift = (modifiers & halcyx::kModShift) != 0;
    // A drag can run in any direction, so each axis is sorted on its own. Start (40,128,10) and
    // end (20,129,30) give a minimum of (20,128,10) and a maximum of (40,129,30). With allHeights
    // the box spans 0 to 256 in height instead.
    const auto ordered = [this](bool allHeights) {
        halcyx::IntegerBox box;
        box.minimum = Integer3(std::min(dragStart.x, dragEnd.x), std::min(dragStart.y, dragEnd.y),
                               std::min(dragStart.z, dragEnd.z));
        box.maximum = Integer3(std::max(dragStart.x, dragEnd.x), std::max(dragStart.y, dragEnd.y),
                               std::max(dragStart.z, dragEnd.z));
        if (allHeights) {
            box.minimum.y = 0;
            box.maximum.y = 256;
        }
        return box;
    };
    // Shrinks the box to one unit on each axis, ending at the last drag corner, so that the next
    // moves do not carry the finished drag's size along.
    const auto resetStart = [this] {
        dragStart = Integer3(dragEnd.x - 1, dragEnd.y - 1, dragEnd.z - 1);
        invalidate();
    };
    switch (mode) {
    case TileSelect:
        // Alt widens the selection to all heights; otherwise it is only as tall as the drag box.
        if (selectionTestMode == 0)
            record(std::make_unique<OperationSelectTiles>(ordered((modifiers & halcyx::kModAlt) != 0), shift));
        resetStart();
        break;
    case TilePlace:
        // Only a box longer than 5 units on x or z counts as an area: from 10 to 15 fills nothing,
        // from 10 to 16 does.
        if (std::abs(dragStart.x - dragEnd.x) > 5 || std::abs(dragStart.z - dragEnd.z) > 5)
            areaFill();
        resetStart();
        break;
    case EntitySelect:
        // The rubber band is set only by a press that hit nothing, so releasing after an entity
        // was picked leaves the selection alone.
        if (rubberBand) {
            record(std::make_unique<OperationSelectEntity>(ordered(false), shift));
            resetStart();
        }
        rubberBand = false;
        entityDrag = false;
        break;
    default:
        break;
    }
    return 1;
}

void WEditorMap::onMouseLeave()
{
    // draw() shows the drag box, tile preview and details only while the pointer is inside, so
    // they must be repainted away when it leaves.
    invalidate();
}

// ---- Tiles

void WEditorMap::nextTile(bool atRandom)
{
    // A list with a single slot has nothing to step to, so the first slot is used.
    if (tilePlacementLast <= 0) {
        tilePlacementCurrent = 0;
    } else if (atRandom) {
        // The added half can carry a draw at the top of the range past the last slot, and the
        // clamp brings it back. With a last slot of 3, a draw of 3.0 becomes 3.5 and still ends as
        // 3.
        tilePlacementCurrent = std::clamp(
            halcyx::toIntChecked(random.range(0.0f, static_cast<float>(tilePlacementLast)) + 0.5f), 0,
            tilePlacementLast);
    } else {
        // Steps in order and wraps round: with a last slot of 2 the sequence is 0, 1, 2, 0.
        tilePlacementCurrent = tilePlacementCurrent + 1 > tilePlacementLast ? 0 : tilePlacementCurrent + 1;
    }
    if (editorMain != nullptr && World::current)
        editorMain->showTileName(World::current->map().getTileName(currentTile()));
}

// Button 1 places the current tile at dragStart and then picks the next one at random. Any other
// button places nothing and steps through the list in order, so the user can choose what comes
// next.
void WEditorMap::placeOneTile(uint8_t button)
{
    if (button != 1) {
        nextTile(false);
        invalidate();
        return;
    }
    // Tile index 0 is not placed, and single placement needs a grid step. Without one, tiles come
    // only from the scatter in areaFill().
    if (currentTile() == 0 || gridStep() == kNoSnap)
        return;
    record(std::make_unique<OperationPlaceTiles>(currentTile(), dragStart));
    nextTile(true);
    invalidate();
}

// Fills the dragged area at the height of dragStart. With a grid step it lays tiles in regular
// rows; without one it scatters them at random places that are free.
void WEditorMap::areaFill()
{
    if (!World::current)
        return;
    halcyx::MapManager& map = World::current->map();
    const int32_t g = gridStep();
    int32_t x0 = dragStart.x;
    const int32_t y0 = dragStart.y;
    int32_t z0 = dragStart.z;
    int32_t x1 = dragEnd.x;
    int32_t z1 = dragEnd.z;
    if (g != kNoSnap) {
        x0 = snapToGrid(x0, g);
        z0 = snapToGrid(z0, g);
        x1 = snapToGrid(x1, g);
        z1 = snapToGrid(z1, g);
    }
    const halcyx::Tile* current = map.tile(currentTile());
    if (currentTile() == 0 || current == nullptr || current->size[0] == 0 || current->size[1] == 0 ||
        current->size[2] == 0)
        return;
    int32_t s = 1;
    // The spacing is the largest width or depth in the whole set, because the tile for each place
    // is drawn at random and any of them must fit. With a grid of 4 and tiles of 16 by 16 and 8 by
    // 32, the spacing is 32.
    if (g != kNoSnap) {
        s = g;
        for (int32_t i = 0; i <= tilePlacementLast && i < kTilePlacementSlots; ++i)
            if (const halcyx::Tile* t = map.tile(tilePlacementList[i]))
                s = std::max({s, static_cast<int32_t>(t->size[0]), static_cast<int32_t>(t->size[2])});
    }
    // This must come before the swaps, while x0 and z0 still belong to the corner where the drag
    // began. With a step of 16, a press at 32 had moved that corner to 48, and this returns it to
    // 32.
    x0 -= s;
    z0 -= s;
    if (x0 > x1)
        std::swap(x0, x1);
    if (z0 > z1)
        std::swap(z0, z1);
    TileRecords added;
    if (g == kNoSnap) {
        // Widened to 64 bits before the multiplication, since the product of two long sides may
        // not fit in 32. A box with no width or depth gives zero and the loop does not run.
        const int64_t area = static_cast<int64_t>(z1 - z0) * (x1 - x0);
        int64_t placedArea = 0;
        while (area > 0 && placedArea < area) {
            const halcyx::Tile* tile = map.tile(currentTile());
            // Each round tries up to ten random places for one tile, then gives up on it. A slot
            // whose tile is missing is passed over.
            for (int32_t attempt = 1; tile != nullptr && attempt <= 10; ++attempt) {
                const int32_t x = halcyx::toIntChecked(random.range(static_cast<float>(x0), static_cast<float>(x1)));
                const int32_t z = halcyx::toIntChecked(random.range(static_cast<float>(z0), static_cast<float>(z1)));
                const Integer3 a(x, y0, z);
                const Integer3 b(x + tile->size[0], y0 + tile->size[1], z + tile->size[2]);
                // This search covers what is already on the map. The tiles chosen in this fill are
                // not there until the operation runs, so the loop below compares against them
                // separately.
                halcyx::TouchSearch search(a, b, nullptr);
                search.anyKind = 1;
                search.includeEthereal = 1;
                map.runSearch(search);
                bool fails = search.result != nullptr;
                for (const halcyx::MapObjectCore& other : added) {
                    const halcyx::Tile* t = map.tile(other.tileIndex);
                    // Records hold only a corner, so the size is looked up again. A record whose
                    // tile cannot be found is treated as a single point.
                    const Integer3 o1 = t ? Integer3(other.box.minimum.x + t->size[0], other.box.minimum.y + t->size[1],
                                                     other.box.minimum.z + t->size[2])
                                          : other.box.minimum;
                    fails = fails || boxesOverlapOpen(a, b, other.box.minimum, o1);
                }
                if (!fails) {
                    if (attempt < 10)
                        added.push_back(tileRecord(currentTile(), a));
                    break;
                }
            }
            nextTile(true);
            // Counts rounds, not placed tiles: the amount is added even when no free place was
            // found, so a crowded area does not keep the loop trying for the same tile.
            placedArea += kScatterArea;
        }
    } else {
        // Both ends are included: from 0 to 32 with a spacing of 16 there are rows at 0, 16 and
        // 32.
        for (int32_t x = x0; x <= x1; x += s)
            for (int32_t z = z0; z <= z1; z += s) {
                added.push_back(tileRecord(currentTile(), Integer3(x, y0, z)));
                nextTile(true);
            }
    }
    // The whole fill is a single operation, so one undo step covers every tile in it.
    record(std::make_unique<OperationPlaceTiles>(added));
    invalidate();
}

// Covers a rectangle with floor tiles at one height. The whole set is checked before anything is
// placed, so a set with one unsuitable tile shows the message and leaves the map unchanged.
void WEditorMap::fillFloor(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t height)
{
    if (!World::current)
        return;
    halcyx::MapManager& map = World::current->map();
    for (int32_t i = 0; i <= tilePlacementLast && i < kTilePlacementSlots; ++i) {
        // A slot whose tile cannot be found fails the check as well, since any slot may come up in
        // the random choice below.
        const halcyx::Tile* t = map.tile(tilePlacementList[i]);
        if (t == nullptr || t->size[0] != kFloorStep || t->size[1] != 1 || t->size[2] != kFloorStep) {
            halcyx::WMessageBox::ask(dialogParent(this), halcyx::WideString("Fill Operation Error"),
                                     halcyx::WideString("Tile set must only contain floor tiles"),
                                     halcyx::kExitCancel);
            return;
        }
    }
    TileRecords added;
    // Tiles are exactly kFloorStep wide and deep, so stepping by that amount leaves neither gaps
    // nor overlaps. The division cuts both limits to multiples of the step and the upper one is
    // excluded. If the step were 16, x from 5 to 40 would give columns at 0 and 16, with the
    // partial strip at the end left bare.
    for (int32_t x = (x0 / kFloorStep) * kFloorStep; x < (x1 / kFloorStep) * kFloorStep; x += kFloorStep)
        for (int32_t z = (z0 / kFloorStep) * kFloorStep; z < (z1 / kFloorStep) * kFloorStep; z += kFloorStep) {
            added.push_back(tileRecord(currentTile(), Integer3(x, height, z)));
            nextTile(true);
        }
    record(std::make_unique<OperationPlaceTiles>(added));
}

void WEditorMap::fillLevelWithFloor()
{
    if (!World::current)
        return;
    const halcyx::IntegerBox& b = World::current->map().bounds();
    fillFloor(b.minimum.x, b.minimum.z, b.maximum.x, b.maximum.z, floorHeight);
}

// ---- Drawing

void WEditorMap::drawBox(halcyx::DrawContext& context, const Integer3& a, const Integer3& b,
                         const halcyx::ColorVector& colour)
{
    // The box is drawn as twelve edges, nine in the near colour and three in a darker one, which
    // gives the wire frame depth. The corners a and b may come unsorted: the outline is the same,
    // but the darker edges then meet at another corner.
    const halcyx::Color32 nearColour =
        halcyx::Color32::rgb(channel(colour.r), channel(colour.g), channel(colour.b), 128);
    const halcyx::Color32 farColour =
        halcyx::Color32::rgb(channel(colour.r * 0.75f), channel(colour.g * 0.75f), channel(colour.b * 0.75f), 90);
    const auto corner = [&](bool mx, bool my, bool mz) {
        return worldToScreen(Integer3(mx ? b.x : a.x, my ? b.y : a.y, mz ? b.z : a.z));
    };
    // The edges are named by the corner they start at and the axis they run along.
    for (int32_t i = 0; i < 8; ++i) {
        // Each bit of i picks b over a on one axis. For i = 5 that is b.x, a.y and b.z.
        const bool mx = (i & 1) != 0;
        const bool my = (i & 2) != 0;
        const bool mz = (i & 4) != 0;
        const halcyx::Point from = corner(mx, my, mz);
        // Each edge once: from the corner with the lower value on its axis.
        const bool farCorner = mx && !my && mz;
        if (!mx)
            context.line(from, corner(true, my, mz), (my == false && mz) ? farColour : nearColour);
        if (!my)
            context.line(from, corner(mx, true, mz), farCorner ? farColour : nearColour);
        if (!mz)
            context.line(from, corner(mx, my, true), (mx && !my) ? farColour : nearColour);
    }
}

// Draws the optional region, origin and tile grids at the height of dragStart, so they move up and
// down with the working level.
void WEditorMap::drawGrids(halcyx::DrawContext& context)
{
    if (!World::current)
        return;
    const halcyx::MapManager& map = World::current->map();
    const halcyx::IntegerBox& bounds = map.bounds();
    const int32_t h = dragStart.y;
    if (options.editor.viewRegion) {
        // The regions the view's corners reach, within the map.
        int32_t minX = INT32_MAX, minZ = INT32_MAX, maxX = INT32_MIN, maxZ = INT32_MIN;
        for (const halcyx::Point& corner :
             {halcyx::Point{0, 0}, halcyx::Point{width(), 0}, halcyx::Point{0, height()}, halcyx::Point{width(), height()}}) {
            const Integer3 at = screenToWorld(corner);
            // Regions are 256 units wide, so the shift gives the region number: 700 >> 8 is 2.
            minX = std::min(minX, at.x >> 8);
            maxX = std::max(maxX, at.x >> 8);
            minZ = std::min(minZ, at.z >> 8);
            maxZ = std::max(maxZ, at.z >> 8);
        }
        minX = std::max(minX, bounds.minimum.x >> 8);
        minZ = std::max(minZ, bounds.minimum.z >> 8);
        // The upper bound is exclusive. A map ending at 512 has regions 0 and 1, and without the
        // subtraction region 2 would be counted too.
        maxX = std::min(maxX, (bounds.maximum.x - 1) >> 8);
        maxZ = std::min(maxZ, (bounds.maximum.z - 1) >> 8);
        const halcyx::Color32 blue = halcyx::Color32::rgb(0, 0, 255);
        // Each point joins only to its lower neighbours, so no segment is drawn twice. If the view
        // lies wholly outside the map the ranges are empty and nothing is drawn.
        for (int32_t i = minX; i <= maxX; ++i)
            for (int32_t j = minZ; j <= maxZ; ++j) {
                const halcyx::Point from = worldToScreen(Integer3(i * 256, h, j * 256));
                if (i != minX)
                    context.line(from, worldToScreen(Integer3((i - 1) * 256, h, j * 256)), blue);
                if (j != minZ)
                    context.line(from, worldToScreen(Integer3(i * 256, h, (j - 1) * 256)), blue);
            }
    }
    if (options.editor.viewOrigin) {
        const Integer3 centre((bounds.minimum.x + bounds.maximum.x) / 2, h,
                              (bounds.minimum.z + bounds.maximum.z) / 2);
        const halcyx::Color32 red = halcyx::Color32::rgb(255, 0, 0, 128);
        const auto up = [this](const Integer3& at) {
            const halcyx::Point p = worldToScreen(at);
            return halcyx::Point{p.x, p.y - 1};
        };
        const halcyx::Point c = up(centre);
        context.line(c, up(Integer3(centre.x - 255, h, centre.z)), red);
        context.line(c, up(Integer3(centre.x, h, centre.z - 255)), red);
        context.line(c, up(Integer3(centre.x + 255, h, centre.z)), red);
        context.line(c, up(Integer3(centre.x, h, centre.z + 255)), red);
    }
    if (options.editor.viewTileGrid) {
        const halcyx::Vector3 focus = viewOrigin();
        // View positions are in world units, four map units each, so 10.0 becomes 40. Cutting to a
        // multiple of the spacing ties the lines to the map, so they do not slide along with the
        // view as it scrolls.
        const auto onGrid = [](float v) {
            const int32_t units = halcyx::toIntChecked(static_cast<double>(v) * 4.0);
            return units / kTileGridSpacing * kTileGridSpacing;
        };
        const int32_t x = onGrid(focus.x);
        const int32_t z = onGrid(focus.z);
        const int32_t y = h + 1;
        const halcyx::Color32 green = halcyx::Color32::rgb(0, 255, 0, 128);
        for (int32_t d = -120; d < 120; d += kTileGridSpacing) {
            context.line(worldToScreen(Integer3(x + d, y, z - 120)), worldToScreen(Integer3(x + d, y, z + 120)), green);
            context.line(worldToScreen(Integer3(x - 120, y, z + d)), worldToScreen(Integer3(x + 120, y, z + d)), green);
        }
    }
}

// Shows the tile that the next click would place, with its picture and optional guide boxes, at
// the lowest corner of the drag box.
void WEditorMap::drawTilePreview(halcyx::DrawContext& context)
{
    if (!World::current || currentTile() == 0)
        return;
    halcyx::MapManager& map = World::current->map();
    const uint16_t index = currentTile();
    if (index >= map.tileCount())
        return;
    if (index != previewIndex_ || !previewTile_) {
        // The tile's picture comes from its file; kept until another tile is previewed.
        previewIndex_ = index;
        previewTile_ = halcyx::makeRef<halcyx::Tile>();
        previewData_ = halcyx::makeRef<halcyx::TileData>();
        halcyx::BIStream in = map.openTileStream(index);
        // The tile header and its picture data follow each other in the same stream, so the reads
        // must keep this order. Any failure drops both objects, and because previewTile_ is then
        // null the next draw tries again.
        if (in.file() == nullptr || previewTile_->read(in) < 0 || !previewData_->read(in) || in.failed()) {
            previewTile_ = nullptr;
            previewData_ = nullptr;
        }
    }
    if (!previewTile_)
        return;
    const halcyx::Tile& tile = *previewTile_;
    const Integer3 a(std::min(dragStart.x, dragEnd.x), std::min(dragStart.y, dragEnd.y),
                     std::min(dragStart.z, dragEnd.z));
    const Integer3 b(a.x + tile.size[0], a.y + tile.size[1], a.z + tile.size[2]);
    if (previewData_ && !previewData_->images().empty() && previewData_->images().front()) {
        const halcyx::Point corner = worldToScreen(a);
        const halcyx::Point offset = previewData_->offsets().empty() ? halcyx::Point{0, 0} : previewData_->offsets().front();
        // The anchor is the point of the picture that belongs on the map corner. With the corner
        // at (200,150), an anchor of (32,40) and an offset of (0,8), the picture starts at
        // (168,118).
        context.drawImage(*previewData_->images().front().get(),
                          halcyx::Point{corner.x - tile.anchor.x + offset.x, corner.y - tile.anchor.y + offset.y});
    }
    if (options.editor.viewPlaceHeight) {
        constexpr int32_t ground = 128;
        int32_t from = 0;
        int32_t to = 0;
        // Marks the gap between the tile and the ground level of 128. A tile at 160 gets a column
        // from 128 to 160; one from 100 to 108 gets 108 to 128; one from 124 to 132 gets 124 to
        // 128. A tile resting exactly on 128 gets none.
        if (a.y > ground) {
            from = ground;
            to = a.y;
        } else if (b.y < ground) {
            from = b.y;
            to = ground;
        } else if (a.y < ground) {
            from = a.y;
            to = ground;
        }
        if (from != to)
            drawBox(context, Integer3(a.x, from, a.z), Integer3(b.x, to, b.z), halcyx::ColorVector(0.0f, 1.0f, 1.0f));
    }
    if (options.editor.viewPlacementBB)
        drawBox(context, a, b, halcyx::ColorVector(0.0f, 1.0f, 0.0f));
}

// Zones are always shown while zone corners are being set, whatever the view option says.
void WEditorMap::drawZones(halcyx::DrawContext& context)
{
    if (!World::current || (mode != ZonePoint && !options.editor.viewZones))
        return;
    const auto units = [](float v) { return halcyx::toIntChecked(static_cast<double>(v) * 4.0); };
    halcyx::Font* font = style() != nullptr ? style()->normalFont() : nullptr;
    for (const WorldZone& zone : World::current->zones) {
        const Integer3 a(units(zone.minimum.x), units(zone.minimum.y), units(zone.minimum.z));
        // The extra unit keeps a zone visible when its corners coincide: a height of 2.0 at both
        // ends is drawn from 8 to 9.
        const Integer3 b(units(zone.maximum.x) + 1, units(zone.maximum.y) + 1, units(zone.maximum.z) + 1);
        drawBox(context, a, b, zone.colour);
        if (font != nullptr) {
            const halcyx::Point at = worldToScreen(a);
            style()->drawText(context, font, zone.colour, halcyx::Rect{at.x, at.y, at.x + 400, at.y + 20}, zone.name,
                              0, false);
        }
    }
}

void WEditorMap::drawPreviewEntityBox(halcyx::DrawContext& context)
{
    if (!options.editor.viewPlacementBB || !palettePreview.isValid())
        return;
    Entity* entity = EntityHandle(palettePreview).get();
    // An entity that is not on the map is skipped, so no outline is drawn from its box.
    if (entity == nullptr || !entity->isPlacedOnMap())
        return;
    drawBox(context, entity->box.minimum, entity->box.maximum, halcyx::ColorVector(0.0f, 1.0f, 0.0f));
}

// Builds the text for the details strip. For tiles the flags must stay on the third line, because
// drawDetails() writes the groups and id to the right of them.
std::vector<halcyx::WideString> WEditorMap::detailLines(const halcyx::MapObjectCore& object)
{
    char line[256];
    std::vector<halcyx::WideString> lines;
    const halcyx::IntegerBox& box = object.box;
    if (!object.isPlacedTile()) {
        lines.push_back(halcyx::WideString("Entity Details:"));
        // Heights are shown relative to the ground level of 128, so a minimum of 130 reads as 2.
        std::snprintf(line, sizeof line, "Ycoord: %d", static_cast<int>(box.minimum.y - 128));
        lines.push_back(halcyx::WideString(line));
        std::snprintf(line, sizeof line, "Origin: %d %d %d", static_cast<int>(box.minimum.x),
                      static_cast<int>(box.minimum.y), static_cast<int>(box.minimum.z));
        lines.push_back(halcyx::WideString(line));
        return lines;
    }
    const halcyx::MapManager* map = World::current ? &World::current->map() : nullptr;
    halcyx::WideString name;
    if (map != nullptr)
        halcyx::splitPath(halcyx::WideString(map->getTileName(object.tileIndex).c_str()), nullptr, &name, nullptr);
    lines.push_back(halcyx::WideString("Tile Details:  ") + name);
    std::snprintf(line, sizeof line, "Bounding Box v1: %d %d %d,  Bounding Box v2: %d %d %d",
                  static_cast<int>(box.minimum.x), static_cast<int>(box.minimum.y), static_cast<int>(box.minimum.z),
                  static_cast<int>(box.maximum.x), static_cast<int>(box.maximum.y), static_cast<int>(box.maximum.z));
    lines.push_back(halcyx::WideString(line));
    // Ten flag places: the low byte's eight bits, then bits 0 and 3 of the high byte.
    static constexpr struct {
        uint16_t bit;
        char letter;
    } letters[] = {{0x001, 'E'}, {0x002, 'A'}, {0x004, 'W'}, {0x008, 'V'}, {0x010, 'C'},
                   {0x020, 'S'}, {0x040, 'P'}, {0x080, 'I'}, {0x100, 'X'}, {0x800, 'T'}};
    // Letters overwrite dashes from index 6 on, just after the colon, by place in the table and
    // not by bit number. Flags 0x005 put E and W in the first and third places, and 0x800 puts T
    // in the tenth.
    std::string flags = "Flags:---------------";
    for (size_t i = 0; i < std::size(letters); ++i)
        if ((object.flags & letters[i].bit) != 0)
            flags[6 + i] = letters[i].letter;
    std::snprintf(line, sizeof line, "Ycoord: %d  %s", static_cast<int>(box.minimum.y - 128), flags.c_str());
    lines.push_back(halcyx::WideString(line));
    return lines;
}

void WEditorMap::drawDetails(halcyx::DrawContext& context)
{
    if (!World::current || style() == nullptr)
        return;
    const halcyx::MapManager& map = World::current->map();
    if (map.pickList.empty() || map.pickList.back() == nullptr)
        return;
    const halcyx::MapObjectCore& object = *map.pickList.back();
    // The strip goes to the half of the window away from the pointer, so it does not cover the
    // object it describes.
    const bool atBottom = mousePos().y < height() / 2;
    const halcyx::Rect strip{0, atBottom ? height() - kDetailsHeight : 0, width(),
                             atBottom ? height() : kDetailsHeight};
    style()->fillArea(context, strip, style()->panelFaceColor(), true);
    halcyx::Font* font = this->font() != nullptr ? this->font() : style()->normalFont();
    const halcyx::ColorVector& ink = style()->windowTextColor();
    const auto text = [&](int32_t x, int32_t line, const halcyx::WideString& words) {
        // Lines are 12 pixels apart below a margin of 10, so the third line, number 2, starts 34
        // pixels down the strip.
        const int32_t y = strip.top + 10 + line * 12;
        style()->drawText(context, font, ink, halcyx::Rect{strip.left + x, y, strip.right, y + 12}, words, 0, false);
    };
    const std::vector<halcyx::WideString> lines = detailLines(object);
    for (size_t i = 0; i < lines.size(); ++i)
        text(10, static_cast<int32_t>(i), lines[i]);
    if (!object.isPlacedTile())
        return;
    // The groups, occlusion and id follow the flags on the third line.
    char item[128];
    // A running position: each item moves x on by the width kept for the one before, giving 240,
    // 335, 400, 450 and 500.
    int32_t x = 10 + 230;
    // Group 0, a negative or out-of-range number and a group without a name all show as None; the
    // range test comes first to guard the array access.
    const halcyx::WideString group = object.userGroup > 0 && static_cast<size_t>(object.userGroup) < map.userGroups.size() &&
                                             !map.userGroups[static_cast<size_t>(object.userGroup)].name.isEmpty()
                                         ? map.userGroups[static_cast<size_t>(object.userGroup)].name
                                         : halcyx::WideString("None");
    text(x, 2, halcyx::WideString("MGrp: ") + group);
    std::snprintf(item, sizeof item, "AGrp:%d", static_cast<int>(object.group));
    text(x += 95, 2, halcyx::WideString(item));
    std::snprintf(item, sizeof item, "UGrp:%d", static_cast<int>(object.userGroup));
    text(x += 65, 2, halcyx::WideString(item));
    std::snprintf(item, sizeof item, "Occl:%d", static_cast<int>(object.pvsGroup));
    text(x += 50, 2, halcyx::WideString(item));
    std::snprintf(item, sizeof item, "Id:%d", static_cast<int>(object.serial));
    text(x += 50, 2, halcyx::WideString(item));
}

// Paints from back to front, so the order of the calls decides what covers what: background,
// grids, the map itself, then the editor's overlays.
void WEditorMap::draw(halcyx::DrawContext& context)
{
    context.rect(halcyx::Rect{0, 0, width(), height()},
                 halcyx::Color32::rgb(channel(mapBackgroundColor.r), channel(mapBackgroundColor.g),
                                      channel(mapBackgroundColor.b)),
                 true);
    drawGrids(context);
    WMapWindow::draw(context);
    if (isMouseInside()) {
        const halcyx::ColorVector green(0.0f, 1.0f, 0.0f);
        // An idle box is one unit wide, so in tile placement the picture is previewed until a real
        // drag begins, and then the outline of the area replaces it.
        const bool bigDrag = std::abs(dragStart.x - dragEnd.x) > 1 || std::abs(dragStart.z - dragEnd.z) > 1;
        if ((mode == TileSelect && selectionTestMode == 0) || (mode == EntitySelect && rubberBand) ||
            (mode == TilePlace && bigDrag))
            drawBox(context, dragStart, dragEnd, green);
        else if (mode == TilePlace)
            drawTilePreview(context);
    }
    const halcyx::Color32 red = halcyx::Color32::rgb(255, 0, 0, 90);
    // The north arrow uses window coordinates, with its tip at (3,3), so it stays in the corner
    // when the view scrolls.
    context.line(halcyx::Point{3, 3}, halcyx::Point{43, 23}, red);
    context.line(halcyx::Point{3, 3}, halcyx::Point{5, 12}, red);
    context.line(halcyx::Point{3, 3}, halcyx::Point{12, 3}, red);
    if (style() != nullptr && style()->normalFont() != nullptr)
        style()->drawText(context, style()->normalFont(), halcyx::ColorVector(1.0f, 0.0f, 0.0f),
                          halcyx::Rect{24, 5, 80, 20}, halcyx::WideString("North"), 0, false);
    if (options.editor.viewCameraBoundary && World::current) {
        const float* c = World::current->map().lighting.cameraBounds;
        const auto units = [](float v) { return halcyx::toIntChecked(static_cast<double>(v) * 4.0); };
        // The four bounds are two opposite corners, x then z for each, scaled to map units and
        // drawn as a closed loop at the ground level of 128.
        const Integer3 p0(units(c[0]), 128, units(c[1]));
        const Integer3 p1(units(c[2]), 128, units(c[1]));
        const Integer3 p2(units(c[2]), 128, units(c[3]));
        const Integer3 p3(units(c[0]), 128, units(c[3]));
        const halcyx::Color32 yellow = halcyx::Color32::rgb(255, 255, 0);
        context.line(worldToScreen(p0), worldToScreen(p1), yellow);
        context.line(worldToScreen(p1), worldToScreen(p2), yellow);
        context.line(worldToScreen(p2), worldToScreen(p3), yellow);
        context.line(worldToScreen(p3), worldToScreen(p0), yellow);
    }
    drawZones(context);
    drawPreviewEntityBox(context);
    // Drawn last, so that the strip's filled background covers the other overlays and its text
    // stays readable.
    if (isMouseInside() && detailsShown)
        drawDetails(context);
}

} // namespace kyv
