#pragma once
// One 256 x 256 square of the map's ground, full height: the placed tiles it
// owns, the entities that stand in it and its 32 x 32 cells of 8 x 8 map
// units, each listing the map objects whose ground rectangle covers it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "halcyx/map/MapObject.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"

namespace halcyx {

class BIStream;
class BOStream;
class CheckIntersect;
class MapEntity;
class MapManager;
class MapSearch;
class Render;

// A placed tile taken off the map, with the place of its serial in the list it was taken by.
struct TakenTile {
    size_t index = 0;
    std::unique_ptr<MapObjectCore> tile;
};

class MapRegion {
public:
    static constexpr int32_t Size = 256;        // map units along x and z
    static constexpr int32_t CellSize = 8;      // map units of a cell along x and z
    static constexpr int32_t CellsPerSide = 32; // cells along x and z
    // The serials of records matched against the owned tiles, in the records' order.
    using Serials = std::vector<int32_t>;

    // Cells from first (inclusive) to end (exclusive) on each axis.
    struct CellRange {
        int32_t firstX = 0;
        int32_t endX = 0;
        int32_t firstZ = 0;
        int32_t endZ = 0;
    };

    // An empty region of a manager with its minimum corner.
    MapRegion(MapManager* manager, const Integer3& origin);
    MapRegion(const MapRegion&) = delete;
    MapRegion& operator=(const MapRegion&) = delete;
    // Frees the owned tiles (see clear).
    ~MapRegion();

    // The minimum corner in map units (multiples of 256).
    const Integer3& origin() const { return origin_; }
    // The manager that owns the region.
    MapManager* manager() const { return manager_; }
    // The cells a ground rectangle covers, limited to the region; false when it covers none.
    // (Inline: every tile placed, taken away or searched for asks for its cells.)
    bool cellRange(int64_t minX, int64_t minZ, int64_t maxX, int64_t maxZ, CellRange& range) const
    {
        // The first cell of a minimum and the end cell of a maximum, division truncating toward zero.
        const int64_t fx = (minX - origin_.x) / CellSize;
        const int64_t ex = (maxX - origin_.x + CellSize - 1) / CellSize;
        const int64_t fz = (minZ - origin_.z) / CellSize;
        const int64_t ez = (maxZ - origin_.z + CellSize - 1) / CellSize;
        if (fx >= CellsPerSide || ex < 0 || fz >= CellsPerSide || ez < 0)
            return false;
        range.firstX = static_cast<int32_t>(std::max<int64_t>(fx, 0));
        range.endX = static_cast<int32_t>(std::min<int64_t>(ex, CellsPerSide));
        range.firstZ = static_cast<int32_t>(std::max<int64_t>(fz, 0));
        range.endZ = static_cast<int32_t>(std::min<int64_t>(ez, CellsPerSide));
        return true;
    }
    // True when the region's cube meets the box strictly on every axis.
    bool meets(const IntegerBox& box) const
    {
        const int64_t ox = origin_.x;
        const int64_t oy = origin_.y;
        const int64_t oz = origin_.z;
        return oy + Size > box.minimum.y && oy < box.maximum.y && ox + Size > box.minimum.x && ox < box.maximum.x &&
            oz + Size > box.minimum.z && oz < box.maximum.z;
    }
    // The objects listed in a cell (0..31 each), in list order.
    const std::vector<MapObjectCore*>& cell(int32_t cx, int32_t cz) const
    {
        return cells_[static_cast<size_t>(cx * CellsPerSide + cz)];
    }
    // The owned placed tiles, in order.
    const std::vector<std::unique_ptr<MapObjectCore>>& tiles() const { return tiles_; }
    // The entities that stand in the region.
    const std::vector<MapEntity*>& entities() const { return entities_; }
    // The number of owned tiles that are selected.
    int32_t selectedCount() const { return selectedCount_; }

    // Unlinks every owned tile from the cells and frees it; forgets the entities.
    void clear();
    // Lists an entity in the cells its footprint covers and among the entities.
    void linkObject(MapEntity& entity, const MapObject::Footprint& footprint);
    // Takes an entity out of the cells its footprint covers and out of the entities.
    void unlinkObject(MapEntity& entity, const MapObject::Footprint& footprint);
    // Appends an object to every cell the box covers.
    void addToCells(MapObjectCore& object, const IntegerBox& box);
    // Removes the first entry of the object from every cell the box covers.
    void removeFromCells(MapObjectCore& object, const IntegerBox& box);
    // removeFromCells then addToCells over the same box: an entry already last in its cell stays.
    void relinkInCells(MapObjectCore& object, const IntegerBox& box);
    // relinkInCells, and the overlap check visiting each of those cells right
    // after (when `search`): what the check's walk over this region finds.
    void relinkAndCheck(MapObjectCore& object, const IntegerBox& box, CheckIntersect& check, bool search);
    // Walks a search over the cells of the region its box or segment covers.
    void search(MapSearch& search);
    // Sets every listed and owned object's search stamp to 0.
    void clearStamps();

    // Owns a placed tile from now on and lists it in the cells of every region its box covers.
    void addTile(std::unique_ptr<MapObjectCore> tile);
    // Removes and frees the owned tiles whose serials match the records.
    void removeMatching(const Serials& records);
    // Takes the owned tiles whose serials match the records off the map
    // (unlinked from the cells, no render link) and appends them, each with
    // the position of its record, in the order removeMatching frees them.
    void takeMatching(const Serials& records, std::vector<TakenTile>& taken);
    // Takes the selected tiles off the map as takeMatching does, in list
    // order, appending their serials; each taken tile's place is its serial's.
    void takeSelected(Serials& serials, std::vector<TakenTile>& taken);
    // The region's step of MapManager::moveSelectedTiles: each selected tile
    // among the first `end` of the list, in list order, has its serial
    // appended and is placed again by the manager (a tile landing outside the
    // map is appended to `outside` with its serial's place).
    void moveSelected(size_t end, const Integer3& offset, uint32_t moveStart, Serials& serials,
                      std::vector<TakenTile>& outside);
    // Owns a tile of a move from now on: as addTile, for a tile still listed
    // in the cells (by `listed`) and the serial index (under `from` and
    // `serial`) where it was; the overlap search passes by the moving tiles
    // not placed yet (see CheckIntersect::moveStart).
    void addMovedTile(std::unique_ptr<MapObjectCore> tile, MapRegion& from, int32_t serial, const IntegerBox& listed,
                      uint32_t moveStart);
    // Sets (or toggles) the selection of the tiles whose serials match;
    // returns the count changed without toggle, 0 with it.
    int32_t setSelection(const Serials& records, bool value, bool toggle);
    // Clears the selection, then selects the matching tiles; 0.
    int32_t selectOnly(const Serials& records);
    // Flips the selection of the matching tiles; 0.
    int32_t toggleSelection(const Serials& records);
    // Deselects the matching tiles; returns the count.
    int32_t deselect(const Serials& records);
    // Deselects every owned tile.
    void clearSelection();
    // Appends copies of the owned tiles overlapping the box on visible
    // levels (floors skipped on request); returns the count.
    int32_t collectInBox(const IntegerBox& box, std::vector<MapObjectCore>& out, bool skipFloors) const;
    // As collectInBox without the box; returns the count.
    int32_t collectVisible(std::vector<MapObjectCore>& out, bool skipFloors) const;
    // As collectVisible, appending the serials only.
    int32_t collectVisible(Serials& out, bool skipFloors) const;
    // Appends copies of the selected placed tiles.
    void copySelected(std::vector<MapObjectCore>& out) const;
    // Appends the serials of the selected placed tiles, in the same order.
    void copySelected(Serials& out) const;
    // Removes and frees the selected tiles.
    void removeSelected();
    // Sets or clears mask bits in the flags of the selected tiles.
    void setSelectedFlags(uint16_t mask, bool set);
    // Gives the selected tiles a building group (building) or user group.
    void setSelectedGroup(int16_t index, bool building);
    // Selects the tiles of a building or user group, after clearing the selection unless kept.
    void selectByGroup(int16_t index, bool building, bool keep);
    // Sets the building or user group to 0 where it equals the index.
    void clearGroupFromTiles(int16_t index, bool building);
    // Calls the function for every owned placed tile.
    void forEachTile(const std::function<void(MapObjectCore&)>& function);
    // Marks every owned tile that overlaps another object (and that object);
    // returns the number of owned tiles that overlap any.
    int32_t checkIntersections();
    // Appends the entities' map parts, and every cell entry that is not a placed tile.
    void collectEntities(std::vector<MapObjectCore*>& entities, std::vector<MapObjectCore*>& others) const;
    // Appends the owned tiles whose screen rectangle, moved into the render's
    // viewport, overlaps it strictly.
    void appendVisibleTiles(const Render& render, std::vector<MapObjectCore*>& list) const;
    // Appends the listed entities in view that no other region listed under
    // the same stamp (markers only with includeHidden), giving each the
    // building group of the floor under it.
    void appendVisibleEntities(const Render& render, std::vector<MapObjectCore*>& list, int32_t stamp,
                               bool includeHidden);
    // Removes the owned tiles whose tile file is missing or whose tile is empty; returns the count.
    int32_t purgeMissingTiles();

    // Newest "<region>" version.
    static constexpr int32_t Version = 8;
    // Writes the "<region>" block; true when the stream is good.
    bool write(BOStream& out) const;
    // Clears the region, then reads a "<region>" block of version 1 to 8; a
    // wrong tag or version, a count beyond what remains or a short read fail the stream.
    bool read(BIStream& in);

private:
    // Runs the intersection marking for one owned tile; true when it overlaps
    // anything. During a move the tiles waiting to be placed are passed by.
    bool markIntersections(MapObjectCore& tile, uint32_t moveStart = 0);
    // Frees an owned tile after unlinking it from the cells; leaves its entry empty.
    void dropTile(std::unique_ptr<MapObjectCore>& tile);
    // Unlinks an owned tile from the cells and the serial index and hands it
    // over without a render link; leaves its entry empty.
    std::unique_ptr<MapObjectCore> liftTile(std::unique_ptr<MapObjectCore>& tile);
    // The visible (or selected) tiles appended to a list of records or of serials.
    template <class Out> int32_t collectVisibleInto(Out& out, bool skipFloors) const;
    template <class Out> void copySelectedInto(Out& out) const;
    // Removes the empty entries of the tile list, order kept.
    void compactTiles();
    // The unselected tiles by box, indexed at a selection change's first
    // deselection and kept up to date while that change runs.
    struct Twins;
    // Hands an unselected tile with exactly the same box as the one being
    // deselected (the first in list order) to the manager's displaced tiles and frees it.
    void dropDuplicate(const MapObjectCore& tile, Twins& twins);
    // The tile is on a visible level and not a floor skipped on request.
    bool collectable(const MapObjectCore& tile, bool skipFloors) const;
    // Each selected tile among the first `end` of the list, in list order:
    // uncounted, its serial appended, handed to f with the serial's place
    // to leave its entry (left empty); the list compacted after.
    template <class F> void forEachSelectedLeaving(size_t end, Serials& serials, F&& f);
    // Every owned tile whose serial matches one of the records, with the record's position.
    template <class F> void forMatching(const Serials& records, F&& f);
    // Runs the action on the list of every cell the box's ground covers.
    template <class Action> void forEachCellUnder(const IntegerBox& box, Action action);

    MapManager* manager_;
    Integer3 origin_;
    std::vector<std::unique_ptr<MapObjectCore>> tiles_;
    std::vector<MapEntity*> entities_;
    int32_t selectedCount_ = 0;
    std::array<std::vector<MapObjectCore*>, CellsPerSide * CellsPerSide> cells_;
};

} // namespace halcyx
