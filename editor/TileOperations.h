#pragma once
// The world editor's undo operations on placed tiles, their selection and
// the map's clip buffer. Each keeps what it needs of the placed tiles (their
// serials, copies of their records, or the tiles themselves while they are
// off the map) and finds tiles again by their serial (the map object id),
// never by position, so that later moves and re-creations keep them apart.
// Tiles removed as twins of a deselected tile (the map's displaced tiles)
// are collected so that undo can put them back.
#include <cstdint>
#include <vector>

#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/undo/UndoOperation.h"

namespace halcyx {
class MapManager;
}

namespace kyv {

using TileRecords = std::vector<halcyx::MapObjectCore>;
// Placed tiles by serial, in the map's order.
using TileSerials = std::vector<int32_t>;

// The current world's map.
halcyx::MapManager& editorMap();
// Deselects every tile (removing twins), then flips each tile once for every
// occurrence of its serial in the records: one listed twice ends unselected.
void selectTileRecords(halcyx::MapManager& map, const TileRecords& records);
void selectTileRecords(halcyx::MapManager& map, const TileSerials& serials);
// Deselects every tile, removing twins.
void deselectAllTiles(halcyx::MapManager& map);

// Sets or clears render flags on the selected tiles.
class OperationSetRenderObjectFlag : public halcyx::UndoOperation {
public:
    OperationSetRenderObjectFlag(uint16_t flag, bool on);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    // The flags are stored with the mission.
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    uint16_t flag_;
    bool on_;
    TileRecords before_;
};

// Changes the tile selection.
class OperationSelectTiles : public halcyx::UndoOperation {
public:
    // The tiles of a building (automatic) or user group.
    OperationSelectTiles(int16_t group, bool automatic, bool noDeselect);
    // The selectable objects overlapping a box, added to (toggling) the selection with add.
    OperationSelectTiles(const halcyx::IntegerBox& box, bool add);
    // Every selectable object.
    OperationSelectTiles();
    // One object, added to (toggling) the selection with add.
    OperationSelectTiles(const halcyx::MapObjectCore& record, bool add);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return false; }
    void redo() override;
    void undo() override;

    const TileSerials& after() const { return after_; }

private:
    TileSerials before_;
    TileSerials after_;
    TileRecords replaced_;
};

// Places new tiles, which become the selection.
class OperationPlaceTiles : public halcyx::UndoOperation {
public:
    // One tile of the tile-set index with its smallest corner at the point.
    OperationPlaceTiles(uint16_t tileIndex, const halcyx::Integer3& point);
    // The records, each with a new id and building group 0.
    explicit OperationPlaceTiles(const TileRecords& records);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

    const TileRecords& placed() const { return placed_; }

private:
    TileRecords placed_;
    TileRecords replaced_;
    TileSerials selectionBefore_;
};

// Removes the selected tiles.
class OperationDeleteTiles : public halcyx::UndoOperation {
public:
    OperationDeleteTiles();
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    // The number of tiles selected when the operation was made.
    size_t count_;
    // The deleted tiles' serials, known from the first redo on, which takes the selected tiles.
    TileSerials deleted_;
    bool done_ = false;
    // The deleted tiles while they are off the map.
    std::vector<halcyx::TakenTile> taken_;
};

// Moves the selected tiles by an offset.
class OperationMoveTiles : public halcyx::UndoOperation {
public:
    explicit OperationMoveTiles(const halcyx::Integer3& offset);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    size_t count_;
    // The moved tiles' serials, known from the first redo on, which takes the selected tiles.
    TileSerials moved_;
    bool done_ = false;
    halcyx::Integer3 offset_;
    // Moved tiles that ended outside the map, kept for the move back.
    std::vector<halcyx::TakenTile> outside_;
};

// Moves the selected tiles into the clip buffer.
class OperationCut : public halcyx::UndoOperation {
public:
    OperationCut();
    halcyx::WideString description() const override { return halcyx::WideString("Cut"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    TileRecords cut_;
    TileRecords clipBefore_;
};

// Copies the selected tiles into the clip buffer.
class OperationCopy : public halcyx::UndoOperation {
public:
    OperationCopy();
    halcyx::WideString description() const override { return halcyx::WideString("Copy"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return false; }
    void redo() override;
    void undo() override;

private:
    TileRecords copied_;
    TileRecords clipBefore_;
};

// Places the clip buffer's tiles, with new ids, with their smallest corner at a point.
class OperationPaste : public halcyx::UndoOperation {
public:
    explicit OperationPaste(const halcyx::Integer3& point);
    halcyx::WideString description() const override { return halcyx::WideString("Paste"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    TileSerials selectionBefore_;
    TileRecords pasted_;
    halcyx::Integer3 point_;
};

} // namespace kyv
