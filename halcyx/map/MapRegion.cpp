/*
 * Holds the placed tiles of one map region, lists them and the entities in a grid of cells for
 * searches, and stores, selects, moves and collects them. The region owns its tiles but only
 * points at entities. A tile's box can reach into other regions, so linking and unlinking go
 * through the manager, which also indexes tiles by serial. Removing a tile during a pass only
 * empties its slot in tiles_, which keeps the other positions valid; compactTiles closes the gaps
 * afterwards. selectedCount_ has to follow each change of a tile's selected bit, because some
 * passes return early when it is 0.
 */
#include "halcyx/map/MapRegion.h"

#include <algorithm>
#include <map>
#include <set>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/map/CheckIntersect.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// Removes one entry at most and keeps the order of the rest; an object that is not listed changes
// nothing.
void removeFirst(std::vector<MapObjectCore*>& list, const MapObjectCore* object)
{
    const auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end())
        list.erase(it);
}

constexpr uint8_t FloorType = 1;

// How far ahead a pass over the tile list fetches tile objects.
constexpr size_t TilesAhead = 8;

// Fetches the tile object some places after i early: its start and its serial, which lies on the next cache line.
void fetchAhead(const std::vector<std::unique_ptr<MapObjectCore>>& tiles, size_t i)
{
    if (i + TilesAhead < tiles.size() && tiles[i + TilesAhead]) {
        __builtin_prefetch(tiles[i + TilesAhead].get());
        __builtin_prefetch(&tiles[i + TilesAhead]->serial);
    }
}

} // namespace

MapRegion::MapRegion(MapManager* manager, const Integer3& origin) : manager_(manager), origin_(origin)
{
}

// Clearing calls the manager for each tile, so the manager must outlive its regions.
MapRegion::~MapRegion()
{
    clear();
}

void MapRegion::clear()
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            dropTile(tile);
    tiles_.clear();
    entities_.clear();
    selectedCount_ = 0;
}

// Takes the tile out of the cells, the serial index and its render entry, and hands ownership to
// the caller. The slot is left null: the caller compacts the list later and corrects
// selectedCount_ itself.
std::unique_ptr<MapObjectCore> MapRegion::liftTile(std::unique_ptr<MapObjectCore>& tile)
{
    // A tile is listed in the cells of every region its box covers: no cell
    // may keep pointing at it once it leaves the region.
    manager_->unlinkFromCells(*tile);
    manager_->unindexTile(tile->serial, this);
    tile->clearRenderLink();
    return std::move(tile);
}

void MapRegion::dropTile(std::unique_ptr<MapObjectCore>& tile)
{
    // The object goes to the manager for recycling instead of being deleted here.
    manager_->recycleTileObject(liftTile(tile));
}

void MapRegion::compactTiles()
{
    // std::remove keeps the order of the remaining tiles, so the list stays as sorted as it was.
    tiles_.erase(std::remove(tiles_.begin(), tiles_.end(), nullptr), tiles_.end());
}

// Runs the action on each cell of this region under the box, and on none when the box misses the
// region. Height plays no part, so a cell is a full column. The ends are exclusive: x from 1 to 3
// and z from 0 to 1 visits indexes CellsPerSide and 2 * CellsPerSide.
template <class Action> void MapRegion::forEachCellUnder(const IntegerBox& box, Action action)
{
    CellRange r;
    if (!cellRange(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z, r))
        return;
    for (int32_t x = r.firstX; x < r.endX; ++x)
        for (int32_t z = r.firstZ; z < r.endZ; ++z)
            action(cells_[static_cast<size_t>(x * CellsPerSide + z)]);
}

// Nothing checks for an entry already present, so linking an object twice lists it twice.
void MapRegion::addToCells(MapObjectCore& object, const IntegerBox& box)
{
    forEachCellUnder(box, [&](std::vector<MapObjectCore*>& cell) { cell.push_back(&object); });
}

// Needs the box the object was linked with; with another box, entries in cells outside it would
// stay behind.
void MapRegion::removeFromCells(MapObjectCore& object, const IntegerBox& box)
{
    forEachCellUnder(box, [&](std::vector<MapObjectCore*>& cell) { removeFirst(cell, &object); });
}

namespace {

// removeFirst then an entry appended, leaving an entry already last where it is.
void moveToEnd(std::vector<MapObjectCore*>& cell, MapObjectCore* object)
{
    // In a cell holding A, B, C, moving A gives B, C, A; moving C changes nothing; an unlisted D
    // is appended.
    const auto it = std::find(cell.begin(), cell.end(), object);
    if (it != cell.end() && it + 1 == cell.end())
        return;
    if (it != cell.end())
        cell.erase(it);
    cell.push_back(object);
}

} // namespace

// Gives the cells the order that unlinking and linking again would give. Only cells under this box
// are touched, so entries elsewhere stay.
void MapRegion::relinkInCells(MapObjectCore& object, const IntegerBox& box)
{
    forEachCellUnder(box, [&](std::vector<MapObjectCore*>& cell) { moveToEnd(cell, &object); });
}

// Does the relinking and the overlap search in one walk over the cells. The check is handed the
// object itself too, as it has just been put last, and a neighbour spanning several cells once for
// each of them.
void MapRegion::relinkAndCheck(MapObjectCore& object, const IntegerBox& box, CheckIntersect& check, bool search)
{
    forEachCellUnder(box, [&](std::vector<MapObjectCore*>& cell) {
        moveToEnd(cell, &object);
        if (!search)
            return;
        for (size_t i = 0; i < cell.size(); ++i)
            check.visit(*cell[i]);
    });
}

void MapRegion::linkObject(MapEntity& entity, const MapObject::Footprint& f)
{
    // A footprint has no height and the cell lookup reads only x and z, so the zeros for y have no
    // effect.
    addToCells(entity, IntegerBox{{f.minX, 0, f.minZ}, {f.maxX, 0, f.maxZ}});
    entities_.push_back(&entity);
}

// The footprint must be the one the entity was linked with, so it has to be unlinked before its
// position changes.
void MapRegion::unlinkObject(MapEntity& entity, const MapObject::Footprint& f)
{
    removeFromCells(entity, IntegerBox{{f.minX, 0, f.minZ}, {f.maxX, 0, f.maxZ}});
    entities_.erase(std::remove(entities_.begin(), entities_.end(), &entity), entities_.end());
}

void MapRegion::clearStamps()
{
    // The cells are walked as well as tiles_, because they can list tiles that other regions own.
    for (std::vector<MapObjectCore*>& list : cells_)
        for (MapObjectCore* object : list)
            object->stamp = 0;
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            tile->stamp = 0;
    for (MapEntity* entity : entities_)
        entity->stamp = 0;
}

// A null tile is ignored. The tile is indexed and linked to the cells first and checked for
// overlaps last.
void MapRegion::addTile(std::unique_ptr<MapObjectCore> tile)
{
    if (!tile)
        return;
    // Taken before the pointer is moved away; the record itself stays where it is, so the
    // reference remains valid even if tiles_ reallocates.
    MapObjectCore& added = *tile;
    tiles_.push_back(std::move(tile));
    if (added.isSelected())
        ++selectedCount_;
    manager_->indexTile(added.serial, this);
    manager_->linkToCells(added);
    markIntersections(added);
}

// Counterpart of addTile for a tile that is being moved; unlike there, the tile must not be null.
// The pass that took it out has already lowered selectedCount_, so a tile returning to the same
// region leaves the count unchanged.
void MapRegion::addMovedTile(std::unique_ptr<MapObjectCore> tile, MapRegion& from, int32_t serial,
                             const IntegerBox& listed, uint32_t moveStart)
{
    MapObjectCore& added = *tile;
    tiles_.push_back(std::move(tile));
    if (added.isSelected())
        ++selectedCount_;
    // A tile staying in its region under its serial keeps its index entry.
    if (&from != this || added.serial != serial) {
        manager_->unindexTile(serial, &from);
        manager_->indexTile(added.serial, this);
    }
    // When the manager can relink and check in one walk, the work is done; otherwise the two steps
    // follow separately, relinking first.
    if (manager_->relinkAndCheck(added, listed, moveStart))
        return;
    manager_->relinkToCells(added, listed);
    markIntersections(added, moveStart);
}

bool MapRegion::markIntersections(MapObjectCore& tile, uint32_t moveStart)
{
    // Cleared before the search, so that an overlap found at an earlier position does not linger
    // on a tile that is now free.
    tile.kind &= static_cast<uint8_t>(~MapObjectCore::KindIntersects);
    CheckIntersect check(tile, moveStart);
    manager_->runSearch(check);
    return check.count > 0;
}

// Counts tiles, not overlaps: a tile that meets three others adds one.
int32_t MapRegion::checkIntersections()
{
    int32_t overlapping = 0;
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile && markIntersections(*tile))
            ++overlapping;
    return overlapping;
}

// The first list is filled from the region's own entities. The second comes from the cells, so an
// entity whose footprint covers several cells appears there once for each.
void MapRegion::collectEntities(std::vector<MapObjectCore*>& entities, std::vector<MapObjectCore*>& others) const
{
    for (MapEntity* entity : entities_)
        entities.push_back(entity);
    for (const std::vector<MapObjectCore*>& list : cells_)
        for (MapObjectCore* object : list)
            if (!object->isPlacedTile())
                others.push_back(object);
}

void MapRegion::appendVisibleTiles(const Render& render, std::vector<MapObjectCore*>& list) const
{
    const IsoProjection& projection = manager_->projection();
    // Tested with a rectangle computed from the manager's current projection, not with the bounds
    // stored in the record.
    for (const std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile && MapManager::isInViewport(render, MapManager::tileScreenRect(*tile, projection)))
            list.push_back(tile.get());
}

void MapRegion::appendVisibleEntities(const Render& render, std::vector<MapObjectCore*>& list, int32_t stamp,
                                      bool includeHidden)
{
    for (MapEntity* entity : entities_) {
        const bool hidden = entity->placement != 0 || (entity->flags & MapObjectCore::FlagHidden) != 0;
        if ((hidden && !includeHidden) || entity->viewStamp == stamp)
            continue;
        // Marked before the viewport test, so an entity linked to several regions is listed at
        // most once per stamp, and one found off screen is not tested again.
        entity->viewStamp = stamp;
        if (!MapManager::isInViewport(render, manager_->entityScreenRect(*entity)))
            continue;
        // The building group of the highest floor in the column under the entity.
        const Integer3& m = entity->box.minimum;
        // An entity with its minimum at (100, 50, 200) searches from (99, 0, 199) to (101, 52,
        // 201), that is from height 0 to just above its base.
        ListCollision floors(Integer3(m.x - 1, 0, m.z - 1), Integer3(m.x + 1, m.y + 2, m.z + 1), nullptr);
        floors.includeTrellis = 1;
        floors.includeEthereal = 1;
        manager_->runSearch(floors);
        const MapObjectCore* floor = nullptr;
        for (const MapObjectCore* found : floors.results) {
            const Tile* tile = found->isPlacedTile() ? manager_->tile(found->tileIndex) : nullptr;
            if (tile != nullptr && tile->type == Tile::TypeFloor &&
                (floor == nullptr || found->box.minimum.y > floor->box.minimum.y))
                floor = found;
        }
        // Written on the entity itself, so the group follows it as it moves; with no floor below
        // it becomes 0.
        entity->group = floor != nullptr ? floor->group : int16_t{0};
        list.push_back(entity);
    }
}

// Removes the tiles whose file is not found or whose tile the manager reports as empty, and
// returns how many went.
int32_t MapRegion::purgeMissingTiles()
{
    int32_t removed = 0;
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile)
            continue;
        const String name = manager_->getTileName(tile->tileIndex);
        if (!fileManager.exists(WideString(name.c_str())) || manager_->isTileEmpty(tile->tileIndex)) {
            // Must come before the drop, which leaves the slot null.
            if (tile->isSelected())
                --selectedCount_;
            dropTile(tile);
            ++removed;
        }
    }
    compactTiles();
    return removed;
}

bool MapRegion::write(BOStream& out) const
{
    writeTaggedHeader(TaggedHeader{String("<region>"), Version}, out);
    // The reader takes exactly this many records, so empty slots are left out of the count just as
    // they are left out of the writing below.
    uint32_t count = 0;
    for (const std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            ++count;
    out.writeUInt(count);
    for (const std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            tile->writeRecord(out);
    return out.good();
}

bool MapRegion::read(BIStream& in)
{
    // The old content goes first, so a stream refused below leaves the region empty.
    clear();
    TaggedHeader header;
    readTaggedHeader(header, in);
    if (header.tag != String("<region>") || header.version < 1 || header.version > Version) {
        reportErrorAt(warningChannel, "halcyx/map/map_region", 541, "Unknown tile file type");
        in.addState(Stream::Fail);
        return false;
    }
    const int32_t version = header.version;
    const uint32_t count = in.readUInt();
    // The smallest record of the version: a count that cannot fit in what remains is refused.
    const uint64_t smallest = version >= 8 ? MapObjectCore::RecordSize : version >= 3 ? 46 : 27;
    // The product is formed in 64 bits and checked before any memory is reserved: a count of 1000
    // in version 8 needs 56000 bytes still to come.
    if (in.failed() || !in.fits(uint64_t(count) * smallest))
        return false;
    tiles_.reserve(count);
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        auto tile = std::make_unique<MapObjectCore>();
        tile->readRecord(in, origin_, version);
        if (in.failed())
            break;
        // Layouts before version 8 can hold records of empty tiles; these are read to advance the
        // stream and then left out.
        if (version < 8 && manager_->isTileEmpty(tile->tileIndex))
            continue;
        MapObjectCore& added = *tile;
        tiles_.push_back(std::move(tile));
        // Unlike addTile, reading does not mark overlaps; checkIntersections does that for the
        // whole region.
        manager_->indexTile(added.serial, this);
        manager_->linkToCells(added);
    }
    // Farthest first; ties keep the file's order so every reader builds the same list.
    std::stable_sort(tiles_.begin(), tiles_.end(),
                     [](const std::unique_ptr<MapObjectCore>& a, const std::unique_ptr<MapObjectCore>& b) {
                         return a->screenBounds.farDepth > b->screenBounds.farDepth;
                     });
    selectedCount_ = 0;
    return !in.failed();
}

// Calls f with the slot of each tile whose serial is in the records, and with the record's
// position. f may empty the slot it is given, but must not add or reorder tiles, since slot
// positions are kept for later records.
template <class F> void MapRegion::forMatching(const Serials& records, F&& f)
{
    if (records.empty() || tiles_.empty())
        return;
    // Records mostly come in the tiles' own order: a cursor follows them, and
    // a serial the map holds once needs nothing more. Any other record finds
    // its tiles in slot order through the tiles sorted by serial, made when
    // first needed.
    std::vector<std::pair<int32_t, size_t>> bySerial;
    bool sorted = false;
    size_t cursor = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        const int32_t serial = records[k];
        while (cursor < tiles_.size() && !tiles_[cursor])
            ++cursor;
        // The tiles a few ahead of the cursor are fetched early: each is its own allocation.
        fetchAhead(tiles_, cursor);
        // The cursor stays put on a mismatch. With tiles 5, 7, 9 and records 5, 9, the first
        // matches directly, while 9 meets tile 7 and goes to the sorted lookup. A serial shared by
        // several tiles also goes there, so that all of them are found.
        if (cursor < tiles_.size() && tiles_[cursor]->serial == serial &&
            manager_->isSerialUnique(serial)) {
            f(tiles_[cursor], k);
            ++cursor;
            continue;
        }
        if (!sorted) {
            sorted = true;
            bySerial.reserve(tiles_.size());
            for (size_t i = 0; i < tiles_.size(); ++i)
                if (tiles_[i])
                    bySerial.emplace_back(tiles_[i]->serial, i);
            std::sort(bySerial.begin(), bySerial.end());
        }
        // Slot 0 is the lowest possible partner of the serial, so the search lands on its first
        // entry and the loop walks its tiles in slot order.
        auto at = std::lower_bound(bySerial.begin(), bySerial.end(), std::make_pair(serial, size_t{0}));
        for (; at != bySerial.end() && at->first == serial; ++at) {
            // A tile dropped by an earlier call leaves its slot empty until the region compacts.
            std::unique_ptr<MapObjectCore>& tile = tiles_[at->second];
            if (tile && tile->serial == serial)
                f(tile, k);
        }
    }
}

void MapRegion::removeMatching(const Serials& records)
{
    if (tiles_.empty())
        return;
    forMatching(records, [this](std::unique_ptr<MapObjectCore>& tile, size_t) {
        if (tile->isSelected())
            --selectedCount_;
        dropTile(tile);
    });
    compactTiles();
}

// Like removeMatching, but the tiles stay alive: each is lifted and handed over with the position
// of the record that named it.
void MapRegion::takeMatching(const Serials& records, std::vector<TakenTile>& taken)
{
    if (tiles_.empty())
        return;
    forMatching(records, [&](std::unique_ptr<MapObjectCore>& tile, size_t k) {
        if (tile->isSelected())
            --selectedCount_;
        taken.push_back(TakenTile{k, liftTile(tile)});
    });
    compactTiles();
}

// Visits the selected tiles below end, appends their serials and gives f each slot with the
// position of its serial. If serials already holds 3 entries, the first tile gets position 3. f is
// expected to empty the slot, as the count is lowered before the call.
template <class F> void MapRegion::forEachSelectedLeaving(size_t end, Serials& serials, F&& f)
{
    // The loop goes by index and looks the slot up again each time, so f may append tiles while it
    // runs.
    for (size_t i = 0; i < end; ++i) {
        fetchAhead(tiles_, i);
        std::unique_ptr<MapObjectCore>& tile = tiles_[i];
        if (!tile || !tile->isPlacedTile() || !tile->isSelected())
            continue;
        --selectedCount_;
        serials.push_back(tile->serial);
        f(tile, serials.size() - 1);
    }
    compactTiles();
}

void MapRegion::takeSelected(Serials& serials, std::vector<TakenTile>& taken)
{
    if (selectedCount_ == 0)
        return;
    forEachSelectedLeaving(tiles_.size(), serials, [&](std::unique_ptr<MapObjectCore>& tile, size_t k) {
        taken.push_back(TakenTile{k, liftTile(tile)});
    });
}

// Relocates the selected tiles below end through the manager; those handed back are collected in
// outside. Tiles that a move appends behind end are not moved a second time.
void MapRegion::moveSelected(size_t end, const Integer3& offset, uint32_t moveStart, Serials& serials,
                             std::vector<TakenTile>& outside)
{
    forEachSelectedLeaving(end, serials, [&](std::unique_ptr<MapObjectCore>& tile, size_t k) {
        if (std::unique_ptr<MapObjectCore> back = manager_->relocateTile(std::move(tile), *this, offset, moveStart))
            outside.push_back(TakenTile{k, std::move(back)});
    });
}

// Finds unselected tiles lying on a given box during one selection change. It stays unbuilt until
// the first deselection asks for it, and when no two tiles can share a box it stays empty and its
// updates do nothing.
struct MapRegion::Twins {
    using Key = std::array<int32_t, 6>;
    static Key key(const MapObjectCore& t)
    {
        return Key{t.box.minimum.x, t.box.minimum.y, t.box.minimum.z,
                   t.box.maximum.x, t.box.maximum.y, t.box.maximum.z};
    }
    // Equal boxes give equal hashes. Two different boxes with one hash only cost an unneeded
    // index, since the index itself compares all six coordinates.
    static uint64_t hash(const MapObjectCore& t)
    {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const int32_t v : key(t)) {
            h ^= static_cast<uint32_t>(v);
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return h;
    }
    void add(const MapObjectCore& t, size_t index)
    {
        // Before the index is built there is nothing to update, because building reads the current
        // selection of each tile.
        if (built && !none)
            byBox[key(t)].insert(index);
    }
    void remove(const MapObjectCore& t, size_t index)
    {
        if (!built || none)
            return;
        const auto found = byBox.find(key(t));
        if (found != byBox.end())
            found->second.erase(index);
    }
    bool built = false;
    // No two tiles of the region share a box: there is no twin to find.
    bool none = false;
    // The list positions of the unselected tiles of each box, in list order.
    std::map<Key, std::set<size_t>> byBox;
};

// With toggle, each match flips, value is ignored and the result is 0; a serial given twice flips
// twice. Without it, only tiles not yet in the wanted state change, and their number is returned.
int32_t MapRegion::setSelection(const Serials& records, bool value, bool toggle)
{
    int32_t count = 0;
    Twins twins;
    forMatching(records, [&](std::unique_ptr<MapObjectCore>& tile, size_t) {
        // forMatching passes a reference to the slot inside tiles_, so its address gives the
        // position. It holds until compactTiles runs after the pass.
        const size_t index = static_cast<size_t>(&tile - tiles_.data());
        if (toggle) {
            if (tile->isSelected()) {
                // A tile losing its selection displaces an unselected tile on exactly the same
                // box. This comes before the bit is cleared and the tile itself joins the index.
                dropDuplicate(*tile, twins);
                tile->kind &= static_cast<uint8_t>(~MapObjectCore::KindSelected);
                twins.add(*tile, index);
                --selectedCount_;
            } else {
                tile->kind |= MapObjectCore::KindSelected;
                twins.remove(*tile, index);
                ++selectedCount_;
            }
        } else if (tile->isSelected() != value) {
            if (tile->isSelected())
                dropDuplicate(*tile, twins);
            if (value) {
                tile->kind |= MapObjectCore::KindSelected;
                twins.remove(*tile, index);
            } else {
                tile->kind &= static_cast<uint8_t>(~MapObjectCore::KindSelected);
                twins.add(*tile, index);
            }
            ++count;
        }
    });
    compactTiles();
    if (toggle)
        return 0;
    // The toggle path has already adjusted the count tile by tile. Here three tiles deselected
    // lower it by 3 in one step.
    selectedCount_ += value ? count : -count;
    return count;
}

void MapRegion::dropDuplicate(const MapObjectCore& tile, Twins& twins)
{
    if (!twins.built) {
        twins.built = true;
        // Mostly no two tiles lie on the same box (boxes stay as they are
        // while the selection changes): then the index is not needed at all.
        // Boxes are compared by a hash: equal hashes build the index.
        std::vector<uint64_t> boxes;
        boxes.reserve(tiles_.size());
        for (const std::unique_ptr<MapObjectCore>& t : tiles_)
            if (t)
                boxes.push_back(Twins::hash(*t));
        std::sort(boxes.begin(), boxes.end());
        // After sorting, equal hashes are neighbours, so a single pass shows whether any two boxes
        // might coincide.
        twins.none = std::adjacent_find(boxes.begin(), boxes.end()) == boxes.end();
        for (size_t i = 0; i < tiles_.size() && !twins.none; ++i)
            if (tiles_[i] && !tiles_[i]->isSelected())
                twins.byBox[Twins::key(*tiles_[i])].insert(i);
    }
    if (twins.none)
        return;
    const auto found = twins.byBox.find(Twins::key(tile));
    if (found == twins.byBox.end())
        return;
    // Drops at most one tile per call, the first in list order, even when several lie on the box.
    for (const size_t i : found->second) {
        std::unique_ptr<MapObjectCore>& other = tiles_[i];
        if (!other || other.get() == &tile || other->isSelected())
            continue;
        // Erasing invalidates the loop's iterator, which is harmless as the function returns
        // below. The manager gets the tile before the drop, while the slot still holds it.
        found->second.erase(i);
        manager_->addDisplacedTile(*other);
        dropTile(other);
        return;
    }
}

int32_t MapRegion::selectOnly(const Serials& records)
{
    // With everything unselected, toggling a record given once selects it. As toggling does not
    // count, the result is 0.
    clearSelection();
    return setSelection(records, true, true);
}

int32_t MapRegion::toggleSelection(const Serials& records)
{
    return setSelection(records, true, true);
}

int32_t MapRegion::deselect(const Serials& records)
{
    return setSelection(records, false, false);
}

// Only clears the bits; unlike deselect, it displaces no tile lying on the same box.
void MapRegion::clearSelection()
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            tile->kind &= static_cast<uint8_t>(~MapObjectCore::KindSelected);
    selectedCount_ = 0;
}

// Visibility is judged by the height of the tile's base. A tile without a tile object is never
// taken for a floor.
bool MapRegion::collectable(const MapObjectCore& tile, bool skipFloors) const
{
    if (!manager_->isLevelVisible(tile.box.minimum.y))
        return false;
    if (skipFloors && tile.isPlacedTile()) {
        const Tile* t = manager_->tile(tile.tileIndex);
        if (t != nullptr && t->type == FloorType)
            return false;
    }
    return true;
}

int32_t MapRegion::collectInBox(const IntegerBox& box, std::vector<MapObjectCore>& out, bool skipFloors) const
{
    // The region widened by one region beyond its maximum sides: tiles reach past their owner.
    const int64_t reach = 2 * Size;
    if (!(box.minimum.y < origin_.y + reach && origin_.y < box.maximum.y && box.minimum.x < origin_.x + reach &&
          origin_.x < box.maximum.x && box.minimum.z < origin_.z + reach && origin_.z < box.maximum.z))
        return 0;
    int32_t count = 0;
    for (const std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile)
            continue;
        const IntegerBox& b = tile->box;
        // Strict comparisons: a tile from x 0 to 10 does not meet a box from 10 to 20.
        if (!(b.maximum.x > box.minimum.x && b.minimum.x < box.maximum.x && b.maximum.y > box.minimum.y &&
              b.minimum.y < box.maximum.y && b.maximum.z > box.minimum.z && b.minimum.z < box.maximum.z))
            continue;
        if (!collectable(*tile, skipFloors))
            continue;
        // assign leaves the kind bits out, so the copies are neither placed nor selected tiles.
        out.emplace_back().assign(*tile);
        ++count;
    }
    return count;
}

namespace {

void appendTile(std::vector<MapObjectCore>& out, const MapObjectCore& tile)
{
    out.emplace_back().assign(tile);
}

void appendTile(MapRegion::Serials& out, const MapObjectCore& tile)
{
    out.push_back(tile.serial);
}

} // namespace

// Serves both public forms: the overload of appendTile picked by the list's type stores either a
// partial copy or only the serial.
template <class Out> int32_t MapRegion::collectVisibleInto(Out& out, bool skipFloors) const
{
    int32_t count = 0;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        fetchAhead(tiles_, i);
        const std::unique_ptr<MapObjectCore>& tile = tiles_[i];
        if (!tile || !collectable(*tile, skipFloors))
            continue;
        appendTile(out, *tile);
        ++count;
    }
    return count;
}

int32_t MapRegion::collectVisible(std::vector<MapObjectCore>& out, bool skipFloors) const
{
    return collectVisibleInto(out, skipFloors);
}

int32_t MapRegion::collectVisible(Serials& out, bool skipFloors) const
{
    return collectVisibleInto(out, skipFloors);
}

template <class Out> void MapRegion::copySelectedInto(Out& out) const
{
    // Spares the walk over all tiles, which relies on selectedCount_ being exact.
    if (selectedCount_ == 0)
        return;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        fetchAhead(tiles_, i);
        const std::unique_ptr<MapObjectCore>& tile = tiles_[i];
        if (!tile || !tile->isPlacedTile() || !tile->isSelected())
            continue;
        appendTile(out, *tile);
    }
}

void MapRegion::copySelected(std::vector<MapObjectCore>& out) const
{
    copySelectedInto(out);
}

void MapRegion::copySelected(Serials& out) const
{
    copySelectedInto(out);
}

void MapRegion::removeSelected()
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile && tile->isSelected())
            dropTile(tile);
    compactTiles();
    // Set once at the end, since every selected tile has gone.
    selectedCount_ = 0;
}

void MapRegion::setSelectedFlags(uint16_t mask, bool set)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || !tile->isSelected())
            continue;
        // Flags 0x0041 with mask 0x0040 become 0x0001 when clearing; setting the same mask leaves
        // them as they are.
        tile->flags = set ? static_cast<uint16_t>(tile->flags | mask) : static_cast<uint16_t>(tile->flags & ~mask);
    }
}

void MapRegion::setSelectedGroup(int16_t index, bool building)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || !tile->isSelected())
            continue;
        (building ? tile->group : tile->userGroup) = index;
    }
}

// With keep, the matching tiles join the present selection; without it they replace it. Tiles
// already selected are skipped, so none is counted twice.
void MapRegion::selectByGroup(int16_t index, bool building, bool keep)
{
    if (!keep)
        clearSelection();
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || tile->isSelected() || (building ? tile->group : tile->userGroup) != index)
            continue;
        tile->kind |= MapObjectCore::KindSelected;
        ++selectedCount_;
    }
}

// Group 0 stands for none, so matching tiles are put back to 0.
void MapRegion::clearGroupFromTiles(int16_t index, bool building)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile)
            continue;
        int16_t& g = building ? tile->group : tile->userGroup;
        if (g == index)
            g = 0;
    }
}

// The function must not add or remove tiles of this region, as the loop runs directly over tiles_.
void MapRegion::forEachTile(const std::function<void(MapObjectCore&)>& function)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile && tile->isPlacedTile())
            function(*tile);
}

} // namespace halcyx
