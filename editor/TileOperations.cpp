/*
 * Edits the current map's placed tiles, their selection and its clip buffer, and takes the edits
 * back. Most constructors copy the serials or records they need, and redo and undo pass them to
 * the map manager. Where selecting or placing can push other tiles off the map, redo empties the
 * map's displaced list first and copies it to replaced_ afterwards, so that undo can return those
 * tiles. Delete and move instead pick up the selected tiles on their first redo and go by serial
 * from then on.
 */
#include "editor/TileOperations.h"

#include <algorithm>

#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"

namespace kyv {

namespace {

constexpr int32_t kRecordBytes = static_cast<int32_t>(sizeof(halcyx::MapObjectCore));

int32_t recordBytes(size_t count)
{
    return static_cast<int32_t>(count) * kRecordBytes;
}

int32_t serialBytes(size_t count)
{
    return static_cast<int32_t>(count * sizeof(int32_t));
}

TileRecords selectedTiles()
{
    TileRecords records;
    editorMap().copySelectedTiles(records);
    return records;
}

TileSerials selectedSerials()
{
    TileSerials serials;
    editorMap().copySelectedTiles(serials);
    return serials;
}

// The number of selected tiles.
size_t selectedCount()
{
    // A negative count would become a huge number as size_t, so it is raised to 0.
    return static_cast<size_t>(std::max(editorMap().countSelected(), 0));
}

TileRecords displacedTiles()
{
    TileRecords records;
    editorMap().getDisplacedTiles(records);
    return records;
}

// A copy of the records, each with a new serial and building group 0.
TileRecords withNewIds(const TileRecords& records)
{
    TileRecords copy;
    copy.reserve(records.size());
    for (const halcyx::MapObjectCore& r : records) {
        halcyx::MapObjectCore record;
        record.assign(r);
        // The originals may still be on the map. With a shared serial, undoing the placement could
        // not tell the copy from the original.
        record.serial = halcyx::MapObjectCore::newSerial();
        record.group = 0;
        copy.push_back(record);
    }
    return copy;
}

} // namespace

// Needs a current world, as the pointer is followed without a test.
halcyx::MapManager& editorMap()
{
    return World::current->map();
}

void deselectAllTiles(halcyx::MapManager& map)
{
    // The serials are copied out first, so the list does not change while the tiles are being
    // deselected.
    TileSerials selected;
    map.copySelectedTiles(selected);
    map.deselect(selected);
}

void selectTileRecords(halcyx::MapManager& map, const TileRecords& records)
{
    // The call below flips tiles, so it selects them only if nothing is selected beforehand.
    deselectAllTiles(map);
    map.toggleSelection(records);
}

void selectTileRecords(halcyx::MapManager& map, const TileSerials& serials)
{
    deselectAllTiles(map);
    map.toggleSelection(serials);
}

// ---- Render flags

OperationSetRenderObjectFlag::OperationSetRenderObjectFlag(uint16_t flag, bool on)
    : flag_(flag), on_(on), before_(selectedTiles())
{
}

halcyx::WideString OperationSetRenderObjectFlag::description() const
{
    struct Name {
        uint16_t bit;
        const char* text;
    };
    static constexpr Name names[] = {{0x40, "Never Pops"}, {0x20, "Wont take Shadow"}, {0x01, "Etherial"},
                                     {0x04, "Window"},     {0x08, "Cover"},            {0x10, "Climbable"}};
    // The first match in table order gives the name, and only the low eight bits are looked at:
    // 0x60 reads as "Never Pops", and 0x100 falls through to the last line.
    for (const Name& n : names)
        if ((flag_ & 0xFF & n.bit) != 0)
            return halcyx::WideString(on_ ? "Set " : "Clear ") + halcyx::WideString(n.text);
    return halcyx::WideString("Bad Undo Mode");
}

int32_t OperationSetRenderObjectFlag::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + recordBytes(before_.size());
}

void OperationSetRenderObjectFlag::redo()
{
    // Works on the current selection, which has to be the one before_ was copied from for undo to
    // match.
    editorMap().setSelectedFlags(flag_, on_);
}

void OperationSetRenderObjectFlag::undo()
{
    halcyx::MapManager& map = editorMap();
    // The changed tiles are taken off and their earlier copies put back. Flipping the flag back
    // instead would also change tiles that already had the wanted value before the operation.
    map.forEachRegion(before_);
    map.forEachRecordCall(before_, halcyx::Integer3(), true);
}

// ---- Selection

OperationSelectTiles::OperationSelectTiles(int16_t group, bool automatic, bool noDeselect) : before_(selectedSerials())
{
    // The map itself works out which tiles belong to the group, so the selection is really made
    // here, read into after_ and then undone.
    halcyx::MapManager& map = editorMap();
    map.clearDisplacedTiles();
    if (!noDeselect)
        deselectAllTiles(map);
    map.selectByGroup(group, automatic, true);
    replaced_ = displacedTiles();
    map.copySelectedTiles(after_);
    // The map stays as it was until the stack runs redo.
    undo();
}

OperationSelectTiles::OperationSelectTiles(const halcyx::IntegerBox& box, bool add) : before_(selectedSerials())
{
    if (add)
        after_ = before_;
    // Serials are appended even if after_ already has them, as a second flip unselects. With 5
    // selected and 5 and 8 in the box, add gives 5, 5, 8, and only 8 ends selected.
    TileRecords inBox;
    editorMap().collectInBox(box, inBox, halcyx::mapViewOptions.floorHiding);
    for (const halcyx::MapObjectCore& r : inBox)
        after_.push_back(r.serial);
}

OperationSelectTiles::OperationSelectTiles() : before_(selectedSerials())
{
    editorMap().collectVisible(after_, halcyx::mapViewOptions.floorHiding);
}

OperationSelectTiles::OperationSelectTiles(const halcyx::MapObjectCore& record, bool add) : before_(selectedSerials())
{
    if (add)
        after_ = before_;
    // A selected tile clicked with add is listed twice in the same way, and so ends unselected.
    after_.push_back(record.serial);
}

halcyx::WideString OperationSelectTiles::description() const
{
    return halcyx::WideString(after_.empty() ? "UnSelect Tiles" : "Select Tiles");
}

int32_t OperationSelectTiles::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + serialBytes(before_.size() + after_.size()) +
           recordBytes(replaced_.size());
}

void OperationSelectTiles::redo()
{
    halcyx::MapManager& map = editorMap();
    // Emptied first, so that the list read below holds only the tiles displaced by this change of
    // selection.
    map.clearDisplacedTiles();
    selectTileRecords(map, after_);
    replaced_ = displacedTiles();
}

void OperationSelectTiles::undo()
{
    halcyx::MapManager& map = editorMap();
    // The selection changes before the displaced tiles return. Deselecting removes twins, and
    // could take them away again if they were already back.
    selectTileRecords(map, before_);
    map.forEachRecordCall(replaced_, halcyx::Integer3(), false);
}

// ---- Placing

OperationPlaceTiles::OperationPlaceTiles(uint16_t tileIndex, const halcyx::Integer3& point)
    : selectionBefore_(selectedSerials())
{
    halcyx::MapObjectCore record;
    record.tileIndex = tileIndex;
    record.kind = halcyx::MapObjectCore::KindPlacedTile;
    record.box.minimum = point;
    record.box.maximum = point;
    // The serial is fixed at construction, so every redo places the tile under the same number and
    // undo can find it.
    record.serial = halcyx::MapObjectCore::newSerial();
    placed_.push_back(record);
}

OperationPlaceTiles::OperationPlaceTiles(const TileRecords& records)
    : placed_(withNewIds(records)), selectionBefore_(selectedSerials())
{
}

halcyx::WideString OperationPlaceTiles::description() const
{
    return halcyx::WideString(placed_.size() == 1 ? "Place Tile" : "Place Tiles");
}

int32_t OperationPlaceTiles::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + recordBytes(placed_.size() + replaced_.size()) +
           serialBytes(selectionBefore_.size());
}

void OperationPlaceTiles::redo()
{
    halcyx::MapManager& map = editorMap();
    map.clearDisplacedTiles();
    // Deselecting comes after the displaced list is emptied, because it can displace twins too,
    // and replaced_ must include them.
    deselectAllTiles(map);
    map.forEachRecordCall(placed_, halcyx::Integer3(), true);
    replaced_ = displacedTiles();
}

void OperationPlaceTiles::undo()
{
    halcyx::MapManager& map = editorMap();
    // The placed tiles leave before the displaced ones return, so the two do not meet on the map.
    // The old selection comes last, as it may name tiles that have only just returned.
    map.forEachRegion(placed_);
    map.forEachRecordCall(replaced_, halcyx::Integer3(), false);
    selectTileRecords(map, selectionBefore_);
}

// ---- Deleting and moving

OperationDeleteTiles::OperationDeleteTiles() : count_(selectedCount()) {}

halcyx::WideString OperationDeleteTiles::description() const
{
    return halcyx::WideString(count_ == 1 ? "Delete Tile" : "Delete Tiles");
}

int32_t OperationDeleteTiles::sizeInBytes() const
{
    // The same whether the tiles are held or on the map: the stack adds and subtracts it.
    return static_cast<int32_t>(sizeof(*this)) + serialBytes(count_) + recordBytes(count_);
}

void OperationDeleteTiles::redo()
{
    // The tiles themselves are kept for undo, nothing copied. The stack runs
    // the first redo as the operation is made: the selection is still the one it was made for.
    if (done_) {
        // On a later redo the selection may be a different one, so the tiles are taken by the
        // serials noted the first time.
        editorMap().takeTiles(deleted_, taken_);
        return;
    }
    done_ = true;
    editorMap().takeSelectedTiles(deleted_, taken_);
}

void OperationDeleteTiles::undo()
{
    // Puts back the very tiles held in taken_. Their serials stay in deleted_ for the next redo.
    editorMap().placeTakenTiles(taken_, true);
}

OperationMoveTiles::OperationMoveTiles(const halcyx::Integer3& offset) : count_(selectedCount()), offset_(offset) {}

halcyx::WideString OperationMoveTiles::description() const
{
    return halcyx::WideString(count_ == 1 ? "Move Tile" : "Move Tiles");
}

int32_t OperationMoveTiles::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + serialBytes(count_);
}

void OperationMoveTiles::redo()
{
    halcyx::MapManager& map = editorMap();
    if (done_) {
        // Later runs go by serial, whatever is selected by then.
        map.moveTiles(moved_, offset_, outside_);
        return;
    }
    // As the delete: the first redo takes the selected tiles.
    done_ = true;
    map.moveSelectedTiles(moved_, offset_, outside_);
}

void OperationMoveTiles::undo()
{
    // The same move with each part negated: (8, 0, -4) is undone by (-8, 0, 4). Passing outside_
    // lets tiles that had left the map come back with the others.
    editorMap().moveTiles(moved_, halcyx::Integer3(-offset_.x, -offset_.y, -offset_.z), outside_);
}

// ---- Clip buffer

OperationCut::OperationCut()
{
    // Both the old buffer and the selected tiles are copied before redo changes either.
    editorMap().getClipBuffer(clipBefore_);
    cut_ = selectedTiles();
}

int32_t OperationCut::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + recordBytes(cut_.size() + clipBefore_.size());
}

void OperationCut::redo()
{
    halcyx::MapManager& map = editorMap();
    // Takes the tiles off by the records copied at construction, not by the selection of the
    // moment, so a repeated redo cuts the same ones.
    map.forEachRegion(cut_);
    map.setClipBuffer(cut_);
}

void OperationCut::undo()
{
    halcyx::MapManager& map = editorMap();
    // The records go back with a zero offset, to where they were cut.
    map.forEachRecordCall(cut_, halcyx::Integer3(), true);
    map.setClipBuffer(clipBefore_);
}

OperationCopy::OperationCopy()
{
    editorMap().getClipBuffer(clipBefore_);
    copied_ = selectedTiles();
}

int32_t OperationCopy::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + recordBytes(copied_.size() + clipBefore_.size());
}

void OperationCopy::redo()
{
    // Only the buffer changes. The records date from construction, so a later redo stores the same
    // tiles even if they have been edited since.
    editorMap().setClipBuffer(copied_);
}

void OperationCopy::undo()
{
    editorMap().setClipBuffer(clipBefore_);
}

OperationPaste::OperationPaste(const halcyx::Integer3& point) : selectionBefore_(selectedSerials()), point_(point)
{
    // The buffer is copied at construction, so later cuts and copies do not alter what a redo
    // pastes. The new serials are drawn once and stay the same for every redo.
    TileRecords clip;
    editorMap().getClipBuffer(clip);
    pasted_ = withNewIds(clip);
}

int32_t OperationPaste::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + recordBytes(pasted_.size()) + serialBytes(selectionBefore_.size());
}

void OperationPaste::redo()
{
    halcyx::MapManager& map = editorMap();
    // Clears the old selection before the pasted tiles arrive.
    deselectAllTiles(map);
    map.pasteAt(pasted_, point_, true);
}

void OperationPaste::undo()
{
    halcyx::MapManager& map = editorMap();
    // The pasted tiles are removed first, then the tiles selected before the paste are selected
    // again by serial.
    map.forEachRegion(pasted_);
    selectTileRecords(map, selectionBefore_);
}

} // namespace kyv
