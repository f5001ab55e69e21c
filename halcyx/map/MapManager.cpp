#include "halcyx/map/MapManager.h"

#include <algorithm>
#include <cstring>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/map/TileData.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/map/CheckIntersect.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx {

namespace {

// The program's search counter: the last id handed to a search or a draw-order pass.
int32_t mapSearchCounter = 1;

// Every map alive, so that a wrap of the counter can clear all their stamps.
// The list is never destroyed: a map held by a static (the current world) may
// be destroyed at exit after every function's static is gone.
std::vector<MapManager*>& liveMaps()
{
    static std::vector<MapManager*>* maps = new std::vector<MapManager*>();
    return *maps;
}

// Region indices covered by coordinates: the minimum floors, the maximum rounds up.
int64_t regionFloor(int64_t v)
{
    return v >> 8;
}

int64_t regionCeil(int64_t v)
{
    return (v + 255) >> 8;
}

// The grid of bounds, or false when it does not fit the map's 16-bit region arithmetic.
bool gridOf(const Integer3& minimum, const Integer3& maximum, MapManager::Grid& grid)
{
    const int64_t minX = regionFloor(minimum.x);
    const int64_t maxX = regionCeil(maximum.x);
    const int64_t minZ = regionFloor(minimum.z);
    const int64_t maxZ = regionCeil(maximum.z);
    const auto fits = [](int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    if (!fits(minX) || !fits(maxX) || !fits(minZ) || !fits(maxZ))
        return false;
    // Grid positions are numbered in 16 bits: every entry must have its own number.
    if (std::max<int64_t>(maxX - minX, 0) * std::max<int64_t>(maxZ - minZ, 0) > INT16_MAX)
        return false;
    grid.minX = static_cast<int16_t>(minX);
    grid.maxX = static_cast<int16_t>(maxX);
    grid.minY = 0;
    grid.maxY = 1;
    grid.minZ = static_cast<int16_t>(minZ);
    grid.maxZ = static_cast<int16_t>(maxZ);
    return true;
}

// The serials of records, in order.
MapRegion::Serials serialsOf(const std::vector<MapObjectCore>& records)
{
    MapRegion::Serials serials;
    serials.reserve(records.size());
    for (const MapObjectCore& r : records)
        serials.push_back(r.serial);
    return serials;
}

// Fetches the taken tile some places after i early: its start and its serial, on the next cache line.
void fetchTaken(const std::vector<TakenTile>& tiles, size_t i)
{
    constexpr size_t ahead = 8;
    if (i + ahead < tiles.size()) {
        const MapObjectCore* t = tiles[i + ahead].tile.get();
        __builtin_prefetch(t);
        __builtin_prefetch(&t->serial);
    }
}

// A coordinate plus an offset held to the 32-bit range.
int32_t shifted(int32_t v, int64_t offset)
{
    const int64_t s = v + offset;
    return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

} // namespace

MapManager::MapManager() : bounds_{{0, 0, 0}, {2560, 0, 2560}}
{
    std::memset(levelVisible_, 0xFF, sizeof levelVisible_);
    tileNames_.reserve(2000);
    tileTable_.reserve(2000);
    liveMaps().push_back(this);
    reset();
}

MapManager::~MapManager()
{
    // The records go first: they unlink from objects that still exist.
    viewState_.reset();
    std::vector<MapManager*>& maps = liveMaps();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
    // The regions go first: their tiles unlink from cells that still exist.
    std::vector<std::unique_ptr<MapRegion>> regions = std::move(regions_);
    regions_.clear();
    regions.clear();
    if (render_ && render_->map() == this) {
        render_->setMap(nullptr);
        render_->attachMap(nullptr);
    }
}

// Life cycle ---------------------------------------------------------------------

void MapManager::deleteRegions()
{
    // Entities that stood in the regions are off the map from now on.
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            for (MapEntity* entity : region->entities())
                entity->footprint = MapObject::Footprint{};
    // Out of the grid before they are freed, so no tile unlinks from a freed neighbour.
    std::vector<std::unique_ptr<MapRegion>> regions = std::move(regions_);
    regions_.clear();
    regions.clear();
}

void MapManager::releaseContent()
{
    deleteRegions();
    spareTiles_.clear();
    tileTable_.clear();
    tileNames_.clear();
    sprites_.clear();
    spriteIndex_.clear();
    if (render_)
        render_->purge();
}

bool MapManager::reset()
{
    releaseContent();
    tileNames_.push_back(String());
    tileTable_.push_back(makeRef<Tile>());
    sprites_.push_back(makeRef<Sprite>(WideString()));
    spriteIndex_[String()] = 0;
    resetView();
    return true;
}

void MapManager::setRender(Render* render)
{
    RefPtr<Render> old = render_;
    render_.reset(render);
    // The render draws this map's tiles and sprites from the caches its attach builds; a render
    // let go keeps nothing of this map.
    if (old && old != render_ && old->map() == this) {
        old->setMap(nullptr);
        old->attachMap(nullptr);
    }
    if (render_) {
        render_->setMap(this);
        render_->attachMap(this);
    }
}

void MapManager::rebuildRenderData()
{
    if (render_ && render_->map() == this)
        render_->attachMap(this);
    markLightingChanged();
}

// Region grid --------------------------------------------------------------------

bool MapManager::setBounds(const Integer3& minimum, const Integer3& maximum)
{
    Grid grid;
    if (!gridOf(minimum, maximum, grid)) {
        HX_WARNING("Map bounds (%d, %d)-(%d, %d) make too large a region grid", minimum.x, minimum.z, maximum.x,
                   maximum.z);
        return false;
    }
    bounds_ = IntegerBox{{minimum.x, 0, minimum.z}, {maximum.x, 256, maximum.z}};
    grid_ = grid;
    return true;
}

void MapManager::buildGrid(const IntegerBox& bounds)
{
    if (static_cast<int64_t>(bounds.maximum.z) - bounds.minimum.z < 1 ||
        static_cast<int64_t>(bounds.maximum.x) - bounds.minimum.x < 1)
        return;
    Grid grid;
    if (!gridOf(bounds.minimum, bounds.maximum, grid)) {
        setBounds(bounds.minimum, bounds.maximum); // warns, keeps the old map
        return;
    }
    releaseContent();
    reset();
    setBounds(bounds.minimum, bounds.maximum);
    const int32_t width = grid_.maxX - grid_.minX;
    const int32_t count = width * (grid_.maxZ - grid_.minZ) * (grid_.maxY - grid_.minY);
    regions_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const Integer3 origin((i % width + grid_.minX) * MapRegion::Size, 0,
                              (i / width + grid_.minZ) * MapRegion::Size);
        regions_[static_cast<size_t>(i)] = std::make_unique<MapRegion>(this, origin);
    }
    userGroups.assign(UserGroupCount, MapGroup{});
    clearGroups();
}

void MapManager::rebuildGrid()
{
    const IntegerBox bounds = bounds_;
    buildGrid(bounds);
}

void MapManager::resizeGrid(const IntegerBox& bounds)
{
    if (static_cast<int64_t>(bounds.maximum.z) - bounds.minimum.z < 1 ||
        static_cast<int64_t>(bounds.maximum.x) - bounds.minimum.x < 1) {
        buildGrid(bounds);
        return;
    }
    const Grid old = grid_;
    if (!setBounds(bounds.minimum, bounds.maximum))
        return;
    std::vector<std::unique_ptr<MapRegion>> oldRegions = std::move(regions_);
    const int32_t oldWidth = old.maxX - old.minX;
    const bool oldInside = old.minY <= 0 && old.maxY > 0 && !oldRegions.empty();
    const int32_t width = grid_.maxX - grid_.minX;
    const int32_t count = width * (grid_.maxZ - grid_.minZ);
    regions_.clear();
    regions_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = i % width + grid_.minX;
        const int32_t z = i / width + grid_.minZ;
        if (oldInside && x >= old.minX && x < old.maxX && z >= old.minZ && z < old.maxZ) {
            const size_t j = static_cast<size_t>(oldWidth * (z - old.minZ) + (x - old.minX));
            if (j < oldRegions.size() && oldRegions[j]) {
                regions_[static_cast<size_t>(i)] = std::move(oldRegions[j]);
                continue;
            }
        }
        regions_[static_cast<size_t>(i)] =
            std::make_unique<MapRegion>(this, Integer3(x * MapRegion::Size, 0, z * MapRegion::Size));
    }
    // Entities that stood in a region left behind are listed again over the new grid.
    std::vector<MapEntity*> moved;
    for (std::unique_ptr<MapRegion>& region : oldRegions)
        if (region)
            for (MapEntity* entity : region->entities())
                if (std::find(moved.begin(), moved.end(), entity) == moved.end())
                    moved.push_back(entity);
    for (MapEntity* entity : moved) {
        const MapObject::Footprint f = entity->footprint;
        removeObject(*entity);
        moveObject(*entity, IntegerBox{{f.minX, 0, f.minZ}, {f.maxX, 0, f.maxZ}});
    }
    // The regions left behind unlink their tiles from the kept ones as they go.
    oldRegions.clear();
    viewMoved_ = true;
    resetView();
}

template <class F>
void MapManager::forEachRegionOver(int64_t minX, int64_t minZ, int64_t maxX, int64_t maxZ, F&& f) const
{
    // As regionAt for each grid entry of the range, its checks made once.
    if (regions_.empty() || grid_.minY > 0 || grid_.maxY <= 0)
        return;
    const int64_t x0 = std::max<int64_t>(regionFloor(minX), grid_.minX);
    const int64_t x1 = std::min<int64_t>(regionCeil(maxX), grid_.maxX);
    const int64_t z0 = std::max<int64_t>(regionFloor(minZ), grid_.minZ);
    const int64_t z1 = std::min<int64_t>(regionCeil(maxZ), grid_.maxZ);
    const int64_t width = grid_.maxX - grid_.minX;
    for (int64_t x = x0; x < x1; ++x)
        for (int64_t z = z0; z < z1; ++z) {
            const size_t i = static_cast<size_t>(width * (z - grid_.minZ) + (x - grid_.minX));
            if (i < regions_.size() && regions_[i])
                f(*regions_[i]);
        }
}

// Objects on the map ---------------------------------------------------------------

void MapManager::moveObject(MapEntity& object, const IntegerBox& box)
{
    const MapObject::Footprint footprint{box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z};
    if (footprint == object.footprint)
        return;
    if (!object.footprint.isZero())
        removeObject(object);
    object.footprint = footprint;
    // A stamp from before the search counter last wrapped must not hide the object.
    object.stamp = 0;
    if (object.isUnbounded()) {
        unbounded_.push_back(&object);
        return;
    }
    forEachRegionOver(footprint.minX, footprint.minZ, footprint.maxX, footprint.maxZ,
                      [&](MapRegion& region) { region.linkObject(object, footprint); });
    viewMoved_ = true;
}

void MapManager::removeObject(MapEntity& object)
{
    if (object.footprint.isZero())
        return;
    const MapObject::Footprint footprint = object.footprint;
    // Both lists are cleaned whatever the placement byte says now, so that a
    // flag changed while on the map leaves no entry behind.
    unbounded_.erase(std::remove(unbounded_.begin(), unbounded_.end(), &object), unbounded_.end());
    forEachRegionOver(footprint.minX, footprint.minZ, footprint.maxX, footprint.maxZ,
                      [&](MapRegion& region) { region.unlinkObject(object, footprint); });
    object.footprint = MapObject::Footprint{};
    viewMoved_ = true;
}

void MapManager::linkToCells(MapObjectCore& object)
{
    const IntegerBox& box = object.box;
    object.stamp = 0;
    forEachRegionOver(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z,
                      [&](MapRegion& region) { region.addToCells(object, box); });
    viewMoved_ = true;
}

void MapManager::unlinkFromCells(MapObjectCore& object)
{
    unlinkFromCells(object, object.box);
}

void MapManager::unlinkFromCells(MapObjectCore& object, const IntegerBox& box)
{
    forEachRegionOver(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z,
                      [&](MapRegion& region) { region.removeFromCells(object, box); });
    viewMoved_ = true;
}

namespace {

// The two boxes cover the same ground (x and z): the same cells.
bool sameGround(const IntegerBox& a, const IntegerBox& b)
{
    return a.minimum.x == b.minimum.x && a.minimum.z == b.minimum.z && a.maximum.x == b.maximum.x &&
        a.maximum.z == b.maximum.z;
}

} // namespace

void MapManager::relinkToCells(MapObjectCore& object, const IntegerBox& listedBox)
{
    const IntegerBox& box = object.box;
    if (!sameGround(listedBox, box)) {
        unlinkFromCells(object, listedBox);
        linkToCells(object);
        return;
    }
    object.stamp = 0;
    forEachRegionOver(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z,
                      [&](MapRegion& region) { region.relinkInCells(object, box); });
    viewMoved_ = true;
}

bool MapManager::relinkAndCheck(MapObjectCore& tile, const IntegerBox& listedBox, uint32_t moveStart)
{
    const IntegerBox& box = tile.box;
    if (!sameGround(listedBox, box) || box.minimum.x > box.maximum.x || box.minimum.y > box.maximum.y ||
        box.minimum.z > box.maximum.z)
        return false;
    // The check's box is the tile's and its walk covers the regions and cells
    // the tile is listed in, in the same order, the regions it meets only;
    // moving the tile's own entries first changes nothing it finds.
    tile.stamp = 0;
    tile.kind &= static_cast<uint8_t>(~MapObjectCore::KindIntersects);
    CheckIntersect check(tile, moveStart);
    forEachRegionOver(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z,
                      [&](MapRegion& region) { region.relinkAndCheck(tile, box, check, region.meets(box)); });
    viewMoved_ = true;
    return true;
}

// Placed tiles -----------------------------------------------------------------------

bool MapManager::placementOf(const MapObjectCore& record, const Integer3& offset, Integer3& at,
                             MapRegion*& region) const
{
    const int64_t x = static_cast<int64_t>(record.box.minimum.x) + offset.x;
    const int64_t y = static_cast<int64_t>(record.box.minimum.y) + offset.y;
    const int64_t z = static_cast<int64_t>(record.box.minimum.z) + offset.z;
    if (x < bounds_.minimum.x || x >= bounds_.maximum.x || y < bounds_.minimum.y || y >= bounds_.maximum.y ||
        z < bounds_.minimum.z || z >= bounds_.maximum.z)
        return false;
    const int64_t cx = std::clamp<int64_t>(x, 0, 65536);
    const int64_t cz = std::clamp<int64_t>(z, 0, 65536);
    region = regionAt(static_cast<int32_t>(cx >> 8), static_cast<int32_t>(cz >> 8));
    at = Integer3(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
    return region != nullptr;
}

void MapManager::fillPlacedTile(MapObjectCore& placed, const MapObjectCore& record, const Integer3& at, bool select)
{
    // Without its tile the box is the point itself, never one reaching back to the map's origin.
    placed.box.maximum = at;
    placed.initFromTile(record.tileIndex, tile(record.tileIndex), at, record.userGroup, record.group, record.serial);
    placed.flags = record.flags;
    if (select)
        placed.kind |= MapObjectCore::KindSelected;
}

void MapManager::restartTile(MapObjectCore& tile, const Integer3& at, bool select)
{
    // The object starts afresh as a new one would; what placing reads of it is kept aside.
    MapObjectCore record;
    record.assign(tile);
    tile = MapObjectCore();
    fillPlacedTile(tile, record, at, select);
}

void MapManager::addPlacedTile(std::unique_ptr<MapObjectCore> placed, const MapObjectCore& record, const Integer3& at,
                               bool select, MapRegion& region)
{
    fillPlacedTile(*placed, record, at, select);
    region.addTile(std::move(placed));
}

void MapManager::placeTile(const MapObjectCore& record, const Integer3& offset, bool select)
{
    Integer3 at;
    MapRegion* region = nullptr;
    if (placementOf(record, offset, at, region))
        addPlacedTile(newTileObject(), record, at, select, *region);
}

std::unique_ptr<MapObjectCore> MapManager::placeTakenTile(std::unique_ptr<MapObjectCore> tile, bool select)
{
    Integer3 at;
    MapRegion* region = nullptr;
    if (!placementOf(*tile, Integer3(), at, region))
        return tile;
    restartTile(*tile, at, select);
    region->addTile(std::move(tile));
    return nullptr;
}

void MapManager::forEachRecordCall(const std::vector<MapObjectCore>& records, const Integer3& offset, bool select)
{
    for (const MapObjectCore& record : records)
        placeTile(record, offset, select);
}

void MapManager::pasteAt(const std::vector<MapObjectCore>& records, const Integer3& position, bool select)
{
    // The corner comes from the records being pasted.
    if (records.empty())
        return;
    Integer3 corner = records.front().box.minimum;
    for (const MapObjectCore& r : records) {
        corner.x = std::min(corner.x, r.box.minimum.x);
        corner.y = std::min(corner.y, r.box.minimum.y);
        corner.z = std::min(corner.z, r.box.minimum.z);
    }
    int64_t dx = static_cast<int64_t>(position.x) - corner.x;
    const int64_t dy = static_cast<int64_t>(position.y) - corner.y;
    int64_t dz = static_cast<int64_t>(position.z) - corner.z;
    if (snapStep_ != NoSnap && snapStep_ > 1) {
        const int64_t n = snapStep_;
        const int64_t m = n / 2;
        dx = n * ((dx + (dx < 1 ? -m : m)) / n);
        dz = n * ((dz + (dz > 0 ? m : -m)) / n);
    }
    const auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    forEachRecordCall(records, Integer3(held(dx), held(dy), held(dz)), select);
}

void MapManager::moveTiles(std::vector<MapObjectCore>& records, const Integer3& offset)
{
    forEachRegion(records);
    // Each record shifted and placed in one pass over the records.
    for (MapObjectCore& r : records) {
        r.box.minimum.x = shifted(r.box.minimum.x, offset.x);
        r.box.minimum.y = shifted(r.box.minimum.y, offset.y);
        r.box.minimum.z = shifted(r.box.minimum.z, offset.z);
        placeTile(r, Integer3(), true);
    }
}

void MapManager::moveTiles(const MapRegion::Serials& serials, const Integer3& offset, std::vector<TakenTile>& outside)
{
    std::vector<TakenTile> taken;
    takeTiles(serials, taken);
    moveTakenTiles(taken, offset, outside);
}

void MapManager::moveTakenTiles(std::vector<TakenTile>& taken, const Integer3& offset, std::vector<TakenTile>& outside)
{
    std::vector<TakenTile> left;
    // The tiles kept outside and the ones taken, merged in the serials' order.
    size_t a = 0;
    size_t b = 0;
    while (a < outside.size() || b < taken.size()) {
        fetchTaken(taken, b);
        TakenTile& t = b == taken.size() || (a < outside.size() && outside[a].index <= taken[b].index)
                           ? outside[a++]
                           : taken[b++];
        Integer3& m = t.tile->box.minimum;
        m = Integer3(shifted(m.x, offset.x), shifted(m.y, offset.y), shifted(m.z, offset.z));
        if (std::unique_ptr<MapObjectCore> back = placeTakenTile(std::move(t.tile), true))
            left.push_back(TakenTile{t.index, std::move(back)});
    }
    outside = std::move(left);
    taken.clear();
}

void MapManager::moveSelectedTiles(MapRegion::Serials& serials, const Integer3& offset, std::vector<TakenTile>& outside)
{
    const size_t count = static_cast<size_t>(std::max(countSelected(), 0));
    // Tiles placed during the walk are told from the ones waiting by their
    // stamps: every search id of the walk must follow its first one.
    const uint64_t lastId = static_cast<uint64_t>(static_cast<uint32_t>(searchCounter())) + count + 1;
    if (!outside.empty() || lastId > UINT32_MAX) {
        std::vector<TakenTile> taken;
        takeSelectedTiles(serials, taken);
        moveTakenTiles(taken, offset, outside);
        return;
    }
    const uint32_t moveStart = static_cast<uint32_t>(searchCounter()) + 1;
    serials.reserve(serials.size() + count);
    // Each region walks the tiles it had before the walk began: tiles moved
    // into it are appended behind them.
    std::vector<size_t> ends(regions_.size(), 0);
    for (size_t r = 0; r < regions_.size(); ++r)
        if (regions_[r] && regions_[r]->selectedCount() != 0)
            ends[r] = regions_[r]->tiles().size();
    for (size_t r = 0; r < regions_.size(); ++r)
        if (ends[r] != 0)
            regions_[r]->moveSelected(ends[r], offset, moveStart, serials, outside);
}

std::unique_ptr<MapObjectCore> MapManager::relocateTile(std::unique_ptr<MapObjectCore> tile, MapRegion& from,
                                                        const Integer3& offset, uint32_t moveStart)
{
    const IntegerBox listed = tile->box;
    const int32_t serial = tile->serial;
    tile->clearRenderLink();
    Integer3& m = tile->box.minimum;
    m = Integer3(shifted(m.x, offset.x), shifted(m.y, offset.y), shifted(m.z, offset.z));
    Integer3 at;
    MapRegion* region = nullptr;
    if (!placementOf(*tile, Integer3(), at, region)) {
        unlinkFromCells(*tile, listed);
        unindexTile(serial, &from);
        return tile;
    }
    restartTile(*tile, at, true);
    region->addMovedTile(std::move(tile), from, serial, listed, moveStart);
    return nullptr;
}

void MapManager::takeSelectedTiles(MapRegion::Serials& serials, std::vector<TakenTile>& taken)
{
    taken.clear();
    const size_t count = static_cast<size_t>(std::max(countSelected(), 0));
    serials.reserve(serials.size() + count);
    taken.reserve(count);
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->takeSelected(serials, taken);
}

void MapManager::takeTiles(const MapRegion::Serials& serials, std::vector<TakenTile>& taken)
{
    taken.clear();
    taken.reserve(serials.size());
    std::vector<MapRegion::Serials> buckets(regions_.size());
    std::vector<std::vector<uint32_t>> places(regions_.size());
    splitByOwner(
        serials.size(), [&](size_t i) -> const int32_t& { return serials[i]; },
        [&](size_t slot, size_t i) {
            buckets[slot].push_back(serials[i]);
            places[slot].push_back(static_cast<uint32_t>(i));
        });
    bool ordered = true;
    for (size_t r = 0; r < regions_.size(); ++r) {
        if (!regions_[r] || buckets[r].empty())
            continue;
        const size_t from = taken.size();
        regions_[r]->takeMatching(buckets[r], taken);
        for (size_t j = from; j < taken.size(); ++j) {
            taken[j].index = places[r][taken[j].index];
            ordered = ordered && (j == 0 || taken[j - 1].index <= taken[j].index);
        }
    }
    if (ordered)
        return;
    // Into the serials' order, keeping the order of tiles of the same place.
    std::vector<size_t> start(serials.size() + 1, 0);
    for (const TakenTile& t : taken)
        ++start[t.index + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<TakenTile> sorted(taken.size());
    for (TakenTile& t : taken)
        sorted[start[t.index]++] = std::move(t);
    taken = std::move(sorted);
}

void MapManager::placeTakenTiles(std::vector<TakenTile>& tiles, bool select)
{
    for (size_t i = 0; i < tiles.size(); ++i) {
        fetchTaken(tiles, i);
        recycleTileObject(placeTakenTile(std::move(tiles[i].tile), select));
    }
    tiles.clear();
}

void MapManager::moveSelection(const Integer3& offset)
{
    if (countSelected() == 0)
        return;
    std::vector<MapObjectCore> moved;
    cutSelectedTiles(moved);
    forEachRecordCall(moved, offset, true);
    for (MapObjectCore& r : moved)
        r.clearRenderLink();
}

void MapManager::getClipBuffer(std::vector<MapObjectCore>& records) const
{
    records = clipBuffer_;
}

void MapManager::setClipBuffer(const std::vector<MapObjectCore>& records)
{
    clipBuffer_ = records;
}

void MapManager::addDisplacedTile(const MapObjectCore& record)
{
    displacedTiles_.push_back(record);
}

void MapManager::getDisplacedTiles(std::vector<MapObjectCore>& records) const
{
    records = displacedTiles_;
}

void MapManager::clearDisplacedTiles()
{
    for (MapObjectCore& r : displacedTiles_)
        r.clearRenderLink();
    displacedTiles_.clear();
}

void MapManager::forEachTile(const std::function<void(MapObjectCore&)>& function)
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->forEachTile(function);
}

// Fan-outs -------------------------------------------------------------------------

void MapManager::TileOwners::add(int32_t serial, MapRegion* region)
{
    ++count_;
    if (!flat(serial)) {
        shared_.emplace(serial, region);
        return;
    }
    if (static_cast<size_t>(serial) >= slots_.size())
        slots_.resize(std::min<size_t>(std::max<size_t>(static_cast<size_t>(serial) + 1, slots_.size() * 2),
                                       static_cast<size_t>(FlatLimit)));
    Slot& slot = slots_[static_cast<size_t>(serial)];
    if (slot.shared) {
        shared_.emplace(serial, region);
    } else if (slot.owner == nullptr) {
        slot.owner = region;
    } else {
        shared_.emplace(serial, slot.owner);
        shared_.emplace(serial, region);
        slot.owner = nullptr;
        slot.shared = true;
    }
}

void MapManager::TileOwners::remove(int32_t serial, MapRegion* region)
{
    Slot* slot = flat(serial) && static_cast<size_t>(serial) < slots_.size() ? &slots_[static_cast<size_t>(serial)]
                                                                              : nullptr;
    if (slot != nullptr && !slot->shared) {
        if (slot->owner == region) {
            slot->owner = nullptr;
            --count_;
        }
        return;
    }
    const auto [first, last] = shared_.equal_range(serial);
    for (auto at = first; at != last; ++at)
        if (at->second == region) {
            shared_.erase(at);
            --count_;
            break;
        }
    if (slot == nullptr)
        return;
    // A serial left with one owner goes back to its flat slot.
    const auto [rest, end] = shared_.equal_range(serial);
    if (rest == end) {
        slot->shared = false;
    } else if (std::next(rest) == end) {
        slot->owner = rest->second;
        slot->shared = false;
        shared_.erase(rest);
    }
}

bool MapManager::TileOwners::unique(int32_t serial) const
{
    if (flat(serial)) {
        if (static_cast<size_t>(serial) >= slots_.size())
            return false;
        const Slot& slot = slots_[static_cast<size_t>(serial)];
        if (!slot.shared)
            return slot.owner != nullptr;
    }
    return shared_.count(serial) == 1;
}

template <class F> void MapManager::TileOwners::forEachOwner(int32_t serial, F&& f) const
{
    if (flat(serial)) {
        if (static_cast<size_t>(serial) >= slots_.size())
            return;
        const Slot& slot = slots_[static_cast<size_t>(serial)];
        if (!slot.shared) {
            if (slot.owner != nullptr)
                f(slot.owner);
            return;
        }
    }
    const auto [first, last] = shared_.equal_range(serial);
    for (auto at = first; at != last; ++at)
        f(at->second);
}

void MapManager::indexTile(int32_t serial, MapRegion* region)
{
    tileOwners_.add(serial, region);
}

void MapManager::unindexTile(int32_t serial, MapRegion* region)
{
    tileOwners_.remove(serial, region);
}

std::unique_ptr<MapObjectCore> MapManager::newTileObject()
{
    if (spareTiles_.empty())
        return std::make_unique<MapObjectCore>();
    std::unique_ptr<MapObjectCore> tile = std::move(spareTiles_.back());
    spareTiles_.pop_back();
    *tile = MapObjectCore();
    return tile;
}

void MapManager::recycleTileObject(std::unique_ptr<MapObjectCore> tile)
{
    if (!tile)
        return;
    tile->clearRenderLink();
    spareTiles_.push_back(std::move(tile));
}

template <class SerialAt, class Emit>
void MapManager::splitByOwner(size_t count, SerialAt serialAt, Emit emit) const
{
    // Each region only looks at the records of its own tiles, in the records'
    // order; the owners come from the lasting index, never a walk over the map.
    if (count == 0)
        return;
    const int64_t width = grid_.maxX - grid_.minX;
    // The grid entry of a region, from its origin; regions_.size() for one not in the grid.
    const auto slotOf = [&](const MapRegion* region) {
        const int64_t x = region->origin().x / MapRegion::Size - grid_.minX;
        const int64_t z = region->origin().z / MapRegion::Size - grid_.minZ;
        if (x < 0 || x >= width || z < 0)
            return regions_.size();
        const size_t slot = static_cast<size_t>(z * width + x);
        return slot < regions_.size() && regions_[slot].get() == region ? slot : regions_.size();
    };
    std::vector<size_t> owners;
    // Records of one region mostly follow each other.
    const MapRegion* lastRegion = nullptr;
    size_t lastSlot = regions_.size();
    // Large records are read once: the ones a few steps ahead are fetched early.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            __builtin_prefetch(&serialAt(i + ahead));
        const int32_t serial = serialAt(i);
        // Mostly a serial held by one tile: straight into its region's list.
        if (const MapRegion* sole = tileOwners_.soleOwner(serial)) {
            if (sole != lastRegion) {
                lastRegion = sole;
                lastSlot = slotOf(sole);
            }
            if (lastSlot < regions_.size())
                emit(lastSlot, i);
            continue;
        }
        owners.clear();
        tileOwners_.forEachOwner(serial, [&](const MapRegion* region) {
            if (region != lastRegion) {
                lastRegion = region;
                lastSlot = slotOf(region);
            }
            const size_t slot = lastSlot;
            if (slot < regions_.size())
                owners.push_back(slot);
        });
        if (owners.size() > 1) {
            // One copy per owning region, whatever number of its tiles share the serial.
            std::sort(owners.begin(), owners.end());
            owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
        }
        for (const size_t r : owners)
            emit(r, i);
    }
}

template <class SerialAt>
std::vector<MapRegion::Serials> MapManager::serialsByRegion(size_t count, SerialAt serialAt) const
{
    std::vector<MapRegion::Serials> buckets(regions_.size());
    splitByOwner(count, serialAt, [&](size_t slot, size_t i) { buckets[slot].push_back(serialAt(i)); });
    return buckets;
}

std::vector<MapRegion::Serials> MapManager::recordsByRegion(const std::vector<MapObjectCore>& records) const
{
    return serialsByRegion(records.size(), [&](size_t i) -> const int32_t& { return records[i].serial; });
}

int32_t MapManager::selectOnly(const std::vector<MapObjectCore>& records)
{
    const std::vector<MapRegion::Serials> buckets = recordsByRegion(records);
    for (size_t r = 0; r < regions_.size(); ++r)
        if (regions_[r])
            regions_[r]->selectOnly(buckets[r]);
    return 0;
}

int32_t MapManager::toggleSelection(const std::vector<MapObjectCore>& records)
{
    return toggleSelection(serialsOf(records));
}

int32_t MapManager::toggleSelection(const MapRegion::Serials& serials)
{
    const std::vector<MapRegion::Serials> buckets =
        serialsByRegion(serials.size(), [&](size_t i) -> const int32_t& { return serials[i]; });
    for (size_t r = 0; r < regions_.size(); ++r)
        if (regions_[r] && !buckets[r].empty())
            regions_[r]->toggleSelection(buckets[r]);
    return 0;
}

int32_t MapManager::deselect(const MapRegion::Serials& serials)
{
    const std::vector<MapRegion::Serials> buckets =
        serialsByRegion(serials.size(), [&](size_t i) -> const int32_t& { return serials[i]; });
    int32_t count = 0;
    for (size_t r = 0; r < regions_.size(); ++r)
        if (regions_[r] && !buckets[r].empty())
            count += regions_[r]->deselect(buckets[r]);
    return count;
}

int32_t MapManager::deselect(const std::vector<MapObjectCore>& records)
{
    return deselect(serialsOf(records));
}

void MapManager::clearSelection()
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->clearSelection();
}

int32_t MapManager::collectInBox(const IntegerBox& box, std::vector<MapObjectCore>& out, bool skipFloors)
{
    int32_t count = 0;
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            count += region->collectInBox(box, out, skipFloors);
    return count;
}

template <class Out> int32_t MapManager::collectVisibleInto(Out& out, bool skipFloors)
{
    // At most every placed tile: the records are copied once, never again as the list grows.
    out.reserve(out.size() + tileOwners_.size());
    int32_t count = 0;
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            count += region->collectVisible(out, skipFloors);
    return count;
}

int32_t MapManager::collectVisible(MapRegion::Serials& out, bool skipFloors)
{
    return collectVisibleInto(out, skipFloors);
}

int32_t MapManager::collectVisible(std::vector<MapObjectCore>& out, bool skipFloors)
{
    return collectVisibleInto(out, skipFloors);
}

void MapManager::removeSelected()
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->removeSelected();
}

void MapManager::setSelectedGroup(int16_t index, bool building)
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->setSelectedGroup(index, building);
}

void MapManager::selectByGroup(int16_t index, bool building, bool keep)
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->selectByGroup(index, building, keep);
}

void MapManager::clearGroupFromTiles(int16_t index, bool building)
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->clearGroupFromTiles(index, building);
}

void MapManager::forEachRegion(const std::vector<MapObjectCore>& records)
{
    const std::vector<MapRegion::Serials> buckets = recordsByRegion(records);
    for (size_t r = 0; r < regions_.size(); ++r)
        if (regions_[r] && !buckets[r].empty())
            regions_[r]->removeMatching(buckets[r]);
}

void MapManager::setSelectedFlags(uint16_t mask, bool set)
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->setSelectedFlags(mask, set);
}

int32_t MapManager::countSelected() const
{
    int32_t count = 0;
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            count += region->selectedCount();
    return count;
}

template <class Out> void MapManager::copySelectedInto(Out& out) const
{
    out.reserve(out.size() + static_cast<size_t>(std::max(countSelected(), 0)));
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->copySelected(out);
}

void MapManager::copySelectedTiles(std::vector<MapObjectCore>& records) const
{
    copySelectedInto(records);
}

void MapManager::copySelectedTiles(MapRegion::Serials& serials) const
{
    copySelectedInto(serials);
}

void MapManager::cutSelectedTiles(std::vector<MapObjectCore>& records)
{
    copySelectedTiles(records);
    removeSelected();
}

// Tile set and sprite table ------------------------------------------------------------

Tile* MapManager::tile(uint16_t index) const
{
    if (index == 0 || index >= tileTable_.size())
        return nullptr;
    return tileTable_[index].get();
}

uint16_t MapManager::getSpriteIndex(const WideString& name)
{
    const String key = name.toNarrow();
    const auto found = spriteIndex_.find(key);
    if (found != spriteIndex_.end())
        return found->second;
    // Remembered as 0 first: a sprite that cannot be had is never tried again.
    spriteIndex_[key] = 0;
    if (sprites_.size() > UINT16_MAX) {
        HX_WARNING("The sprite table is full: %s", key.c_str());
        return 0;
    }
    BIStream in(fileManager.open(name, openRead).detach(), false);
    if (!in.good())
        return 0;
    RefPtr<Sprite> sprite = makeRef<Sprite>(name);
    if (!sprite->read(in))
        return 0;
    const uint16_t index = static_cast<uint16_t>(sprites_.size());
    sprites_.push_back(std::move(sprite));
    spriteIndex_[key] = index;
    return index;
}

// Draw order ------------------------------------------------------------------------

void MapManager::sortTiles(Status* status)
{
    if (status != nullptr)
        status->setTitle(WideString("Sorting..."));
    std::vector<MapObjectCore*> all;
    const size_t count = regions_.size();
    for (size_t i = 0; i < count; ++i) {
        if (status != nullptr)
            status->setFraction(static_cast<float>(i) / static_cast<float>(count));
        if (regions_[i])
            for (const std::unique_ptr<MapObjectCore>& t : regions_[i]->tiles())
                if (t)
                    all.push_back(t.get());
    }
    sortDrawOrder(all, true);
}

bool MapManager::drawsBefore(const MapObjectCore& l, const MapObjectCore& r, bool strict)
{
    if (l.drawOrder != 0 && r.drawOrder != 0)
        return l.drawOrder < r.drawOrder;
    const IntegerBox& a = l.box;
    const IntegerBox& b = r.box;
    if (!strict) {
        if (a.maximum.y <= b.minimum.y && !r.isPlacedTile())
            return true;
        if (a.minimum.y >= b.maximum.y && !l.isPlacedTile())
            return false;
    }
    const MapObjectCore::ScreenBounds& ls = l.screenBounds;
    const MapObjectCore::ScreenBounds& rs = r.screenBounds;
    if (ls.right <= rs.left || ls.left >= rs.right || ls.bottom <= rs.top || ls.top >= rs.bottom)
        return true;
    if (a.minimum.x >= b.maximum.x || a.maximum.y <= b.minimum.y || a.minimum.z >= b.maximum.z)
        return true;
    if (b.minimum.x >= a.maximum.x || b.maximum.y <= a.minimum.y || b.minimum.z >= a.maximum.z)
        return false;
    if (strict)
        return true;
    if (a.maximum.y != b.maximum.y)
        return a.maximum.y < b.maximum.y;
    if (ls.nearDepth != rs.nearDepth)
        return ls.nearDepth > rs.nearDepth;
    if (l.isPlacedTile() != r.isPlacedTile())
        return l.isPlacedTile();
    const bool lLate = (l.kind & MapObjectCore::KindDrawLate) != 0;
    const bool rLate = (r.kind & MapObjectCore::KindDrawLate) != 0;
    if (lLate != rLate)
        return rLate;
    return l.tileIndex < r.tileIndex;
}

void MapManager::sortDrawOrder(std::vector<MapObjectCore*>& objects, bool numbering)
{
    // Farthest first; equal depths keep their given order, so every run sorts alike.
    std::stable_sort(objects.begin(), objects.end(), [](const MapObjectCore* a, const MapObjectCore* b) {
        return a->screenBounds.farDepth > b->screenBounds.farDepth;
    });
    const size_t n = objects.size();
    // Every stamp is a fresh id of the search counter, so no search after the
    // pass mistakes a stamp of the pass for its own.
    int32_t stamp = nextSearchId();
    size_t q = 0;
    size_t w = 0;
    bool strict = false;
    while (q < n) {
        size_t found = n;
        for (size_t r = q + 1; r < n; ++r) {
            const MapObjectCore& at = *objects[q];
            const MapObjectCore& other = *objects[r];
            const bool overlap = other.screenBounds.nearDepth < at.screenBounds.farDepth &&
                at.screenBounds.nearDepth < other.screenBounds.farDepth;
            if (!overlap) {
                if (r >= w || q >= w)
                    break;
                continue;
            }
            if (!drawsBefore(at, other, strict)) {
                found = r;
                break;
            }
        }
        if (found == n) {
            stamp = nextSearchId();
            strict = false;
            ++q;
            continue;
        }
        w = std::max(w, found);
        objects[q]->stamp = stamp;
        std::swap(objects[q], objects[found]);
        if (objects[q]->stamp != stamp)
            continue;
        // The element came back to q: a cycle. Retry strictly once, then leave it.
        stamp = nextSearchId();
        if (!strict) {
            strict = true;
            continue;
        }
        strict = false;
        ++q;
    }
    if (numbering)
        for (size_t i = 0; i < n; ++i)
            objects[i]->drawOrder = static_cast<uint32_t>(i + 1);
}

// Search ids --------------------------------------------------------------------------

int32_t MapManager::nextSearchId()
{
    uint32_t next = static_cast<uint32_t>(mapSearchCounter) + 1u;
    if (next == 0) {
        // Every id has been used: no stamp written so far may match a new one.
        for (MapManager* map : liveMaps())
            map->clearStamps();
        next = 2;
    }
    mapSearchCounter = static_cast<int32_t>(next);
    return mapSearchCounter;
}

int32_t MapManager::searchCounter()
{
    return mapSearchCounter;
}

void MapManager::setSearchCounter(int32_t value)
{
    mapSearchCounter = value;
}

void MapManager::clearStamps()
{
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->clearStamps();
    for (MapEntity* entity : unbounded_)
        entity->stamp = 0;
    for (MapObjectCore& r : clipBuffer_)
        r.stamp = 0;
    for (MapObjectCore& r : displacedTiles_)
        r.stamp = 0;
}

// What the renders read ------------------------------------------------------------------

uint16_t MapManager::tileCount() const
{
    return static_cast<uint16_t>(tileNames_.size());
}

BIStream MapManager::openTileStream(uint16_t tile)
{
    if (tile >= tileNames_.size() || tileNames_[tile].isEmpty())
        return BIStream();
    // Content names: the file manager refuses absolute paths and ".." climbing out.
    return BIStream(fileManager.open(WideString(tileNames_[tile].c_str()), openRead).detach(), false);
}

RefPtr<RenderTileData> MapManager::readTileData(BIStream& in)
{
    RefPtr<Tile> tile = makeRef<Tile>();
    if (tile->read(in) < 0)
        return nullptr;
    RefPtr<TileData> data = makeRef<TileData>();
    if (!data->read(in))
        return nullptr;
    return data;
}

// Tile set ---------------------------------------------------------------------------

const char* const MapManager::NoTileName = "tiles/SPECIAL_no_tile.til";
const char* const MapManager::CorruptTileName = "tiles/SPECIAL_corrupt_tile.til";

String MapManager::getTileName(uint16_t index) const
{
    return index < tileNames_.size() ? tileNames_[index] : String();
}

bool MapManager::loadTile(uint16_t index)
{
    if (index == 0 || index >= tileNames_.size())
        return false;
    tileTable_[index].reset();
    BIStream in = openTileStream(index);
    if (!in.good()) {
        tileNames_[index] = String(NoTileName);
        in = openTileStream(index);
        if (!in.good()) {
            HX_WARNING("Tile file could not be opened");
            return false;
        }
    }
    RefPtr<Tile> tile = makeRef<Tile>();
    tileTable_[index] = tile;
    if (tile->read(in) >= 0)
        return true;
    tileNames_[index] = String(CorruptTileName);
    tileTable_[index].reset();
    in = openTileStream(index);
    if (!in.good()) {
        HX_WARNING("Tile file could not be opened");
        return false;
    }
    tile = makeRef<Tile>();
    tileTable_[index] = tile;
    return tile->read(in) >= 0;
}

uint16_t MapManager::addTileName(const String& name)
{
    if (tileNames_.size() > UINT16_MAX) {
        HX_WARNING("The tile set is full: %s", name.c_str());
        return 0;
    }
    tileNames_.push_back(name);
    tileTable_.emplace_back();
    const uint16_t index = static_cast<uint16_t>(tileNames_.size() - 1);
    BIStream in = openTileStream(index);
    if (in.good()) {
        RefPtr<Tile> tile = makeRef<Tile>();
        tile->read(in);
        tileTable_[index] = tile;
    }
    return index;
}

uint16_t MapManager::findTileName(const String& name) const
{
    for (size_t i = 0; i < tileNames_.size(); ++i)
        if (tileNames_[i] == name)
            return static_cast<uint16_t>(i);
    return 0;
}

void MapManager::clearTileEntry(uint16_t index)
{
    if (index == 0 || index >= tileNames_.size())
        return;
    tileNames_[index] = String();
    tileTable_[index].reset();
}

bool MapManager::isTileEmpty(uint16_t index)
{
    if (index == 0 || index >= tileNames_.size())
        return true;
    if (!tileTable_[index] && !loadTile(index))
        return true;
    const Tile* t = tileTable_[index].get();
    return t == nullptr || t->size[0] == 0 || t->size[1] == 0 || t->size[2] == 0;
}

void MapManager::compactTileSet()
{
    const size_t count = tileNames_.size();
    std::vector<uint32_t> uses(count, 0);
    forEachTile([&](MapObjectCore& t) {
        if (t.tileIndex < count)
            ++uses[t.tileIndex];
    });
    std::vector<uint16_t> renumber(count, 0);
    std::vector<String> names{String()};
    uint16_t used = 0;
    for (size_t i = 1; i < count; ++i) {
        if (uses[i] > 0) {
            ++used;
            names.push_back(tileNames_[i]);
        }
        renumber[i] = used;
    }
    tileNames_ = std::move(names);
    tileTable_.clear();
    tileTable_.push_back(makeRef<Tile>());
    tileTable_.resize(tileNames_.size());
    forEachTile([&](MapObjectCore& t) {
        // A placed tile outside the set stays outside it: it keeps drawing and hitting as nothing.
        t.tileIndex = t.tileIndex < count ? renumber[t.tileIndex] : static_cast<uint16_t>(tileNames_.size());
        if (t.tileIndex != 0 && t.tileIndex < tileNames_.size()) {
            if (!tileTable_[t.tileIndex])
                loadTile(t.tileIndex);
            t.changeTile(tileTable_[t.tileIndex].get());
        }
    });
    if (render_)
        render_->purge();
}

int32_t MapManager::purgeMissingTiles()
{
    int32_t removed = 0;
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            removed += region->purgeMissingTiles();
    return removed;
}

// Lighting ----------------------------------------------------------------------------

namespace {

// Copies n floats and answers whether any of them changed.
bool storeLightingValues(float* stored, const float* value, int n)
{
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        changed = changed || stored[i] != value[i];
        stored[i] = value[i];
    }
    return changed;
}

} // namespace

void MapManager::markOutsideCamera()
{
    const int32_t left = toIntChecked(static_cast<double>(lighting.cameraBounds[0]) * 4.0);
    const int32_t top = toIntChecked(static_cast<double>(lighting.cameraBounds[1]) * 4.0);
    const int32_t right = toIntChecked(static_cast<double>(lighting.cameraBounds[2]) * 4.0);
    const int32_t bottom = toIntChecked(static_cast<double>(lighting.cameraBounds[3]) * 4.0);
    forEachTile([&](MapObjectCore& tile) {
        const IntegerBox& b = tile.box;
        const bool inside =
            b.minimum.x >= left && b.maximum.x <= right && b.minimum.z >= top && b.maximum.z <= bottom;
        if (inside)
            tile.flags = static_cast<uint16_t>(tile.flags & ~MapObjectCore::FlagOutsideCamera);
        else
            tile.flags = static_cast<uint16_t>(tile.flags | MapObjectCore::FlagOutsideCamera);
    });
    markLightingChanged();
}

void MapManager::readCameraBounds(BIStream& in)
{
    const IntegerBox box = MapObjectCore::readBox(in);
    if (!in.failed())
        setCameraBounds(box);
}

void MapManager::setCameraBounds(const IntegerBox& box)
{
    lighting.cameraBounds[0] = static_cast<float>(box.minimum.x) * 0.25f;
    lighting.cameraBounds[1] = static_cast<float>(box.minimum.z) * 0.25f;
    lighting.cameraBounds[2] = static_cast<float>(box.maximum.x) * 0.25f;
    lighting.cameraBounds[3] = static_cast<float>(box.maximum.z) * 0.25f;
}

void MapManager::setAmbientLight(const float colour[3])
{
    if (storeLightingValues(lighting.ambientColour, colour, 3))
        markLightingChanged();
}

void MapManager::setSunColour(const float colour[3])
{
    if (storeLightingValues(lighting.sunColour, colour, 3))
        markLightingChanged();
}

void MapManager::setOverlayLight(const float colour[3], float strength)
{
    const bool changed = storeLightingValues(lighting.overlayColour, colour, 3) || lighting.overlayStrength != strength;
    lighting.overlayStrength = strength;
    if (changed)
        markLightingChanged();
}

void MapManager::setSunDirection(const float direction[3])
{
    storeLightingValues(lighting.sunDirection, direction, 3);
}

// Map file ---------------------------------------------------------------------------

void MapManager::progress(Status* status, int32_t done, int32_t maximum)
{
    if (status != nullptr)
        status->setProgress(done, maximum);
}

bool MapManager::write(BOStream& out, Status* status, int32_t base, int32_t scale, int32_t maximum)
{
    writeTaggedHeader(TaggedHeader{String("<mapManager>"), Version}, out);
    for (float v : lighting.ambientColour)
        out.writeFloat(v);
    for (float v : lighting.sunColour)
        out.writeFloat(v);
    for (float v : lighting.sunDirection)
        out.writeFloat(v);
    const auto unitsOf = [](float v) { return toIntChecked(static_cast<double>(v) * 4.0); };
    out.writeInt(unitsOf(lighting.cameraBounds[0]));
    out.writeInt(128);
    out.writeInt(unitsOf(lighting.cameraBounds[1]));
    out.writeInt(unitsOf(lighting.cameraBounds[2]));
    out.writeInt(128);
    out.writeInt(unitsOf(lighting.cameraBounds[3]));
    // Tiles not loaded yet are loaded first: a stand-in renames its entry, and the name is stored so.
    for (size_t i = 1; i < tileNames_.size(); ++i)
        if (!tileTable_[i] && !tileNames_[i].isEmpty())
            loadTile(static_cast<uint16_t>(i));
    out.writeUInt(static_cast<uint32_t>(tileNames_.size()));
    for (const String& name : tileNames_)
        out.writeString(name);
    for (size_t i = 1; i < tileNames_.size(); ++i) {
        // An entry without a tile is stored as an empty one, so the block stays readable.
        RefPtr<Tile> t = tileTable_[i] ? tileTable_[i] : makeRef<Tile>();
        t->write(out);
    }
    uint32_t total = 0;
    forEachTile([&](MapObjectCore&) { ++total; });
    out.writeUInt(total);
    if (status != nullptr)
        status->setTitle(WideString("Writing..."));
    out.writeInt(bounds_.minimum.x);
    out.writeInt(bounds_.minimum.y);
    out.writeInt(bounds_.minimum.z);
    out.writeInt(bounds_.maximum.x);
    out.writeInt(bounds_.maximum.y);
    out.writeInt(bounds_.maximum.z);
    out.writeUInt(static_cast<uint32_t>(regions_.size()));
    uint64_t written = 0;
    for (const std::unique_ptr<MapRegion>& region : regions_) {
        if (region) {
            region->write(out);
            written += region->tiles().size();
        } else {
            MapRegion(this, Integer3()).write(out);
        }
        const double part = total == 0 ? 0.0 : static_cast<double>(written) / total * scale;
        progress(status, base + toIntChecked(part), maximum);
    }
    out.writeUInt(static_cast<uint32_t>(groups.size()));
    for (const MapGroup& g : groups)
        g.write(out);
    out.writeUInt(static_cast<uint32_t>(userGroups.size()));
    for (size_t i = 1; i < userGroups.size(); ++i)
        userGroups[i].write(out);
    return !out.failed();
}

bool MapManager::readGroups(BIStream& in, std::vector<MapGroup>& table, int64_t n, int32_t version)
{
    // A group record holds at least its name's count (and two list counts from version 8).
    const uint64_t smallest = version >= 8 ? 12 : 4;
    if (n < 0) {
        in.addState(Stream::Fail);
        return false;
    }
    if (!in.fits(static_cast<uint64_t>(n) * smallest))
        return false;
    for (int64_t i = 0; i < n && !in.failed(); ++i) {
        table.emplace_back();
        table.back().read(in, version);
    }
    return !in.failed();
}

void MapManager::readGroupTables(BIStream& in, int32_t version)
{
    groups.clear();
    userGroups.clear();
    groupFlags.clear();
    if (version < 7)
        return;
    if (version >= 17) {
        const int32_t n = in.readInt();
        if (in.failed() || !readGroups(in, groups, n, version))
            return;
        const int32_t m = in.readInt();
        if (in.failed() || m < 0) {
            in.addState(Stream::Fail);
            return;
        }
        // A count of 0 is an empty table; otherwise entry 0 is not stored.
        if (m == 0)
            return;
        userGroups.emplace_back();
        readGroups(in, userGroups, int64_t(m) - 1, version);
        return;
    }
    int64_t buildingRecords = 0;
    size_t userEntries = 1023;
    int64_t userRecords = 1022;
    if (version <= 13) {
        groups.emplace_back();
        buildingRecords = 512;
        userEntries = 511;
        userRecords = version >= 10 ? 510 : 0;
    } else if (version == 14) {
        groups.emplace_back();
        buildingRecords = 1024;
    } else {
        const int32_t k = in.readInt();
        if (in.failed() || k < 0) {
            in.addState(Stream::Fail);
            return;
        }
        buildingRecords = int64_t(k) + 1;
    }
    if (!readGroups(in, groups, buildingRecords, version))
        return;
    userGroups.resize(1);
    if (version < 10) {
        userGroups.resize(userEntries);
        return;
    }
    if (!readGroups(in, userGroups, userRecords, version))
        return;
    userGroups.resize(std::max(userGroups.size(), userEntries));
}

bool MapManager::read(BIStream& in, Status* status, int32_t base, int32_t scale, int32_t maximum)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    if (header.tag != String("<mapManager>") || header.version < 1 || header.version > Version) {
        HX_WARNING("Unknown tile file type");
        in.addState(Stream::Fail);
        return false;
    }
    const int32_t version = header.version;
    if (version >= 12) {
        for (float& v : lighting.ambientColour)
            v = in.readFloat();
        for (float& v : lighting.sunColour)
            v = in.readFloat();
        for (int i = 0; i < 3; ++i)
            in.readFloat(); // the sun direction is the map's own
    }
    if (version >= 18)
        readCameraBounds(in);
    const uint32_t names = in.readUInt();
    // Every name takes at least its count; the set is numbered in 16 bits.
    if (in.failed() || names == 0 || names > uint32_t(UINT16_MAX) + 1 || !in.fits(uint64_t(names) * 4)) {
        in.addState(Stream::Fail);
        return false;
    }
    tileNames_.clear();
    tileNames_.resize(names);
    for (String& name : tileNames_)
        in.readString(name);
    tileTable_.clear();
    tileTable_.resize(names);
    tileTable_[0] = makeRef<Tile>();
    for (size_t i = 1; i < names; ++i) {
        RefPtr<Tile> t = makeRef<Tile>();
        if (version >= 12) {
            t->read(in);
        } else {
            BIStream file = openTileStream(static_cast<uint16_t>(i));
            if (file.good() && t->read(file) < 0)
                t = makeRef<Tile>();
        }
        tileTable_[i] = t;
    }
    spriteIndex_.clear();
    spriteIndex_[String()] = 0;
    sprites_.clear();
    sprites_.push_back(makeRef<Sprite>(WideString()));
    if (render_)
        render_->purge();
    const uint32_t total = version >= 16 ? in.readUInt() : 1;
    deleteRegions();
    int32_t box[6];
    for (int32_t& v : box)
        v = in.readInt();
    if (in.failed())
        return false;
    const Integer3 size(static_cast<int32_t>(int64_t(box[3]) - box[0]), static_cast<int32_t>(int64_t(box[4]) - box[1]),
                        static_cast<int32_t>(int64_t(box[5]) - box[2]));
    if (!setBounds(Integer3(0, 0, 0), size)) {
        in.addState(Stream::Fail);
        return false;
    }
    const uint32_t count = in.readUInt();
    const int64_t entries = int64_t(grid_.maxZ - grid_.minZ) * (grid_.maxY - grid_.minY) * (grid_.maxX - grid_.minX);
    if (in.failed() || count != entries)
        return false;
    // Every region block holds at least its header and count.
    if (!in.fits(uint64_t(count) * 14))
        return false;
    regions_.resize(count);
    const int32_t width = grid_.maxX - grid_.minX;
    uint64_t readSoFar = 0;
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        const Integer3 origin((int32_t(i) % width + grid_.minX) * MapRegion::Size, 0,
                              (int32_t(i) / width + grid_.minZ) * MapRegion::Size);
        regions_[i] = std::make_unique<MapRegion>(this, origin);
        regions_[i]->read(in);
        readSoFar += regions_[i]->tiles().size();
        if (version >= 50) {
            const double part = total == 0 ? 0.0 : static_cast<double>(readSoFar) / total * scale;
            progress(status, base + toIntChecked(part), maximum);
        } else {
            progress(status, static_cast<int32_t>(std::min<uint64_t>(readSoFar, INT32_MAX)),
                     static_cast<int32_t>(std::min<uint32_t>(total, INT32_MAX)));
        }
    }
    readGroupTables(in, version);
    return !in.failed();
}

uint32_t MapManager::spriteCount() const
{
    return static_cast<uint32_t>(sprites_.size());
}

Sprite* MapManager::sprite(uint32_t number) const
{
    return number < sprites_.size() ? sprites_[number].get() : nullptr;
}

} // namespace halcyx
