#include "halcyx/map/MapManager.h"

#include <algorithm>
#include <cstring>

#include "halcyx/format/BIStream.h"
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
    object.listedOrder = ++listings_;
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

void MapManager::relistInOrder(const std::vector<MapEntity*>& objects)
{
    for (MapEntity* object : objects) {
        if (object->footprint.isZero())
            continue;
        const MapObject::Footprint footprint = object->footprint;
        removeObject(*object);
        moveObject(*object, IntegerBox{{footprint.minX, 0, footprint.minZ}, {footprint.maxX, 0, footprint.maxZ}});
    }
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

} // namespace halcyx
