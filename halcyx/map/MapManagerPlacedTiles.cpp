// The map's placed tiles: placing, pasting, moving and taking them, the
// clip buffer and the displaced tiles, the index of the regions that own
// each tile, and the selection.
#include "halcyx/map/MapManager.h"

#include <algorithm>

namespace halcyx {

namespace {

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
    // The distance is in list entries. Within the last eight entries nothing is fetched, so the
    // index stays inside the list.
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
    // The sum is made in 64 bits, so it cannot wrap before the clamp: 2147483000 plus 1000 gives
    // 2147484000 and is held at 2147483647.
    const int64_t s = v + offset;
    return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

} // namespace

// Placed tiles -----------------------------------------------------------------------

bool MapManager::placementOf(const MapObjectCore& record, const Integer3& offset, Integer3& at,
                             MapRegion*& region) const
{
    // The sums are 64-bit because a record near one end of the 32-bit range plus a large offset
    // would wrap, and a wrapped value could land inside the bounds.
    const int64_t x = static_cast<int64_t>(record.box.minimum.x) + offset.x;
    const int64_t y = static_cast<int64_t>(record.box.minimum.y) + offset.y;
    const int64_t z = static_cast<int64_t>(record.box.minimum.z) + offset.z;
    // The minimum belongs to the map, the maximum does not. On this exit `at` and `region` are
    // left as the caller had them, so they mean something only after a true result.
    if (x < bounds_.minimum.x || x >= bounds_.maximum.x || y < bounds_.minimum.y || y >= bounds_.maximum.y ||
        z < bounds_.minimum.z || z >= bounds_.maximum.z)
        return false;
    // The clamp serves the region lookup alone: where the bounds reach below 0, x = -5 looks in
    // region column 0, while `at` keeps -5. A coordinate of 300 gives column 300 >> 8 = 1.
    const int64_t cx = std::clamp<int64_t>(x, 0, 65536);
    const int64_t cz = std::clamp<int64_t>(z, 0, 65536);
    region = regionAt(static_cast<int32_t>(cx >> 8), static_cast<int32_t>(cz >> 8));
    at = Integer3(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
    return region != nullptr;
}

// Sets up `placed` as a tile standing at `at`, taking tile index, user group, serial and flags
// from the record. A serial of 0 makes initFromTile draw a new one; any other is kept, which is
// how a moved tile stays the same tile for the index. The record's group is passed on, but
// initFromTile does not use it and the placed group is 0.
void MapManager::fillPlacedTile(MapObjectCore& placed, const MapObjectCore& record, const Integer3& at, bool select)
{
    // Without its tile the box is the point itself, never one reaching back to the map's origin.
    placed.box.maximum = at;
    placed.initFromTile(record.tileIndex, tile(record.tileIndex), at, record.userGroup, record.group, record.serial);
    // This has to follow initFromTile, which fills the flags from the tile; the record's own flags
    // win.
    placed.flags = record.flags;
    if (select)
        placed.kind |= MapObjectCore::KindSelected;
}

// Reuses the object in place of allocating one, so the unique_ptr that owns it stays valid. Fields
// outside assign, such as the draw order and the floor group, do not survive.
void MapManager::restartTile(MapObjectCore& tile, const Integer3& at, bool select)
{
    // The object starts afresh as a new one would; what placing reads of it is kept aside.
    MapObjectCore record;
    // The copy must come before the reset on the next line, which wipes the serial, the tile index
    // and the flags that fillPlacedTile reads.
    record.assign(tile);
    tile = MapObjectCore();
    fillPlacedTile(tile, record, at, select);
}

// The region takes ownership, so the object is filled first; after the call `placed` is empty.
void MapManager::addPlacedTile(std::unique_ptr<MapObjectCore> placed, const MapObjectCore& record, const Integer3& at,
                               bool select, MapRegion& region)
{
    fillPlacedTile(*placed, record, at, select);
    region.addTile(std::move(placed));
}

// A record whose shifted corner falls outside the bounds, or where there is no region, is dropped
// without a report. No object is taken from the spare ones in that case.
void MapManager::placeTile(const MapObjectCore& record, const Integer3& offset, bool select)
{
    Integer3 at;
    MapRegion* region = nullptr;
    if (placementOf(record, offset, at, region))
        addPlacedTile(newTileObject(), record, at, select, *region);
}

// Places the object itself, not a copy, at the corner its box already holds, so callers shift the
// box first. Null means the region now owns it; otherwise the same object comes back unchanged,
// and the caller decides whether to keep or recycle it.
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

// Adds one new tile per record through placeTile. Records are not matched against tiles already on
// the map, so a caller that moves tiles must take the old ones away first.
void MapManager::forEachRecordCall(const std::vector<MapObjectCore>& records, const Integer3& offset, bool select)
{
    for (const MapObjectCore& record : records)
        placeTile(record, offset, select);
}

// Turns the target point into one offset for all records, so their places relative to each other
// are kept, then hands them to placeTile one by one.
void MapManager::pasteAt(const std::vector<MapObjectCore>& records, const Integer3& position, bool select)
{
    // The corner comes from the records being pasted: the smallest x and z
    // and the highest y, so the clip's top layer lands at the point's height.
    if (records.empty())
        return;
    // The corner may combine coordinates of different records: with minimums (10, 0, 40) and (30,
    // 8, 20) it is (10, 8, 20).
    Integer3 corner = records.front().box.minimum;
    for (const MapObjectCore& r : records) {
        corner.x = std::min(corner.x, r.box.minimum.x);
        corner.y = std::max(corner.y, r.box.minimum.y);
        corner.z = std::min(corner.z, r.box.minimum.z);
    }
    // The difference of two 32-bit values can need 33 bits, hence the wider type until `held`
    // brings the offsets back.
    int64_t dx = static_cast<int64_t>(position.x) - corner.x;
    const int64_t dy = static_cast<int64_t>(position.y) - corner.y;
    int64_t dz = static_cast<int64_t>(position.z) - corner.z;
    // Snapping rounds the offset, not the final position, to the nearest multiple of the step,
    // halves away from zero. With a step of 16, 23 gives (23 + 8) / 16 = 1 and so 16, 24 gives 32,
    // and -24 gives -32. Half a step is added with the offset's sign because integer division cuts
    // towards zero. A clip that was off the grid keeps its remainder, and the height is not
    // snapped.
    if (snapStep_ != NoSnap && snapStep_ > 1) {
        const int64_t n = snapStep_;
        const int64_t m = n / 2;
        dx = n * ((dx + (dx < 1 ? -m : m)) / n);
        dz = n * ((dz + (dz > 0 ? m : -m)) / n);
    }
    const auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    forEachRecordCall(records, Integer3(held(dx), held(dy), held(dz)), select);
}

// Takes the tiles with the records' serials off the map and places the records anew, selected, at
// their shifted corners. The records are updated too, so the caller can move them again, including
// those that have left the map and have no tile there now.
void MapManager::moveTiles(std::vector<MapObjectCore>& records, const Integer3& offset)
{
    // The old tiles must go before the new ones are placed: the new ones carry the same serials,
    // and a later removal would match them as well.
    forEachRegion(records);
    // Each record shifted and placed in one pass over the records.
    for (MapObjectCore& r : records) {
        r.box.minimum.x = shifted(r.box.minimum.x, offset.x);
        r.box.minimum.y = shifted(r.box.minimum.y, offset.y);
        r.box.minimum.z = shifted(r.box.minimum.z, offset.z);
        placeTile(r, Integer3(), true);
    }
}

// Moves the tile objects themselves. `outside` is carried from call to call: it comes in with
// tiles that earlier moves pushed off the map and goes out with those that are off it after this
// one.
void MapManager::moveTiles(const MapRegion::Serials& serials, const Integer3& offset, std::vector<TakenTile>& outside)
{
    std::vector<TakenTile> taken;
    takeTiles(serials, taken);
    moveTakenTiles(taken, offset, outside);
}

// Shifts and places both lists as one. Each must be in ascending order of index for the merge to
// hold: outside 1, 4 and taken 2, 3 are placed as 1, 2, 3, 4. Tiles already outside get the offset
// too, so they come back onto the map once their corner is within the bounds again.
void MapManager::moveTakenTiles(std::vector<TakenTile>& taken, const Integer3& offset, std::vector<TakenTile>& outside)
{
    // The tiles that stay outside gather in a second list, since `outside` is still being read by
    // the merge.
    std::vector<TakenTile> left;
    // The tiles kept outside and the ones taken, merged in the serials' order.
    size_t a = 0;
    size_t b = 0;
    while (a < outside.size() || b < taken.size()) {
        fetchTaken(taken, b);
        // On equal indices the tile from outside goes first. When one list has run out, the loop
        // condition guarantees an entry in the other, so neither index runs past its end.
        TakenTile& t = b == taken.size() || (a < outside.size() && outside[a].index <= taken[b].index)
                           ? outside[a++]
                           : taken[b++];
        Integer3& m = t.tile->box.minimum;
        m = Integer3(shifted(m.x, offset.x), shifted(m.y, offset.y), shifted(m.z, offset.z));
        // Only the pointer has been moved out of t, so its index is still good and goes with the
        // tile. As the merge runs in ascending order, `left` is ordered for the next call.
        if (std::unique_ptr<MapObjectCore> back = placeTakenTile(std::move(t.tile), true))
            left.push_back(TakenTile{t.index, std::move(back)});
    }
    outside = std::move(left);
    taken.clear();
}

// Moves the selection by one of two ways. Normally each region passes its selected tiles straight
// to their new places; when tiles are waiting outside, or the search ids would run over,
// everything is first taken off the map and then merged and placed by moveTakenTiles.
void MapManager::moveSelectedTiles(MapRegion::Serials& serials, const Integer3& offset, std::vector<TakenTile>& outside)
{
    // The count is held to 0 before the cast, as a negative value would become an enormous size.
    const size_t count = static_cast<size_t>(std::max(countSelected(), 0));
    // Tiles placed during the walk are told from the ones waiting by their
    // stamps: every search id of the walk must follow its first one.
    const uint64_t lastId = static_cast<uint64_t>(static_cast<uint32_t>(searchCounter())) + count + 1;
    // A counter at 4294967290 with 10 selected tiles gives 4294967301, above the largest 32-bit
    // id, so stamps could no longer be compared by size. The taking way is also the one that
    // merges earlier outside tiles in order.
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
    // All ends are noted before the first tile moves. Taken later, a region's end would count
    // tiles that an earlier region had just moved into it, and those would be shifted twice. An
    // end of 0 marks a region to skip.
    for (size_t r = 0; r < regions_.size(); ++r)
        if (regions_[r] && regions_[r]->selectedCount() != 0)
            ends[r] = regions_[r]->tiles().size();
    for (size_t r = 0; r < regions_.size(); ++r)
        if (ends[r] != 0)
            regions_[r]->moveSelected(ends[r], offset, moveStart, serials, outside);
}

// Shifts one tile that its region has let go of during the walk of moveSelectedTiles. Null means
// another or the same region owns it now; a returned tile lies outside the map and belongs to the
// caller.
std::unique_ptr<MapObjectCore> MapManager::relocateTile(std::unique_ptr<MapObjectCore> tile, MapRegion& from,
                                                        const Integer3& offset, uint32_t moveStart)
{
    // Box and serial are kept as they were when the tile was listed. The cells know it by the old
    // box, and restartTile gives a tile with serial 0 a new one, so the lists could not be found
    // from the changed object.
    const IntegerBox listed = tile->box;
    const int32_t serial = tile->serial;
    tile->clearRenderLink();
    Integer3& m = tile->box.minimum;
    m = Integer3(shifted(m.x, offset.x), shifted(m.y, offset.y), shifted(m.z, offset.z));
    Integer3 at;
    MapRegion* region = nullptr;
    if (!placementOf(*tile, Integer3(), at, region)) {
        // A tile that leaves the map is dropped from the cells and from the owner index here. One
        // that stays hands its old box, serial and region to addMovedTile instead.
        unlinkFromCells(*tile, listed);
        unindexTile(serial, &from);
        return tile;
    }
    restartTile(*tile, at, true);
    region->addMovedTile(std::move(tile), from, serial, listed, moveStart);
    return nullptr;
}

// `taken` starts empty, while room is added to `serials` on top of what it holds. The tiles come
// in the order of the region grid, then in the order each region gives them.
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

// Takes the tiles with the given serials off the map and leaves them in the order of `serials`,
// each with its place there as index. The work is done region by region, so the places have to be
// translated and, if needed, sorted afterwards.
void MapManager::takeTiles(const MapRegion::Serials& serials, std::vector<TakenTile>& taken)
{
    taken.clear();
    taken.reserve(serials.size());
    std::vector<MapRegion::Serials> buckets(regions_.size());
    std::vector<std::vector<uint32_t>> places(regions_.size());
    splitByOwner(
        serials.size(), [&](size_t i) -> const int32_t& { return serials[i]; },
        [&](size_t slot, size_t i) {
            // The two lists grow together: entry k of a bucket came from position places[slot][k]
            // of the serials.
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
            // The region numbers its tiles by their place in the bucket. For serials 7, 9, 8 with
            // 7 and 8 in one region, its places are 0 and 2, so bucket index 1 becomes 2.
            taken[j].index = places[r][taken[j].index];
            // The comparison reaches back across the region boundary, to an entry that has been
            // translated already. In the example, 9 from the next region has index 1 after a 2, so
            // the list needs sorting.
            ordered = ordered && (j == 0 || taken[j - 1].index <= taken[j].index);
        }
    }
    if (ordered)
        return;
    // Into the serials' order, keeping the order of tiles of the same place.
    std::vector<size_t> start(serials.size() + 1, 0);
    // A counting sort: each place's count goes one position further on, so that the sums below
    // turn it into the first slot of that place. Indices 0, 2, 1 give counts 0, 1, 1, 1 and starts
    // 0, 1, 2, 3.
    for (const TakenTile& t : taken)
        ++start[t.index + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<TakenTile> sorted(taken.size());
    // Raising the start after each tile puts tiles with the same index side by side in the order
    // they were taken.
    for (TakenTile& t : taken)
        sorted[start[t.index]++] = std::move(t);
    taken = std::move(sorted);
}

// Puts taken tiles back where their boxes say. Those that find no place become spare objects, and
// recycleTileObject ignores the null that stands for a placed one. The list ends empty.
void MapManager::placeTakenTiles(std::vector<TakenTile>& tiles, bool select)
{
    for (size_t i = 0; i < tiles.size(); ++i) {
        fetchTaken(tiles, i);
        recycleTileObject(placeTakenTile(std::move(tiles[i].tile), select));
    }
    tiles.clear();
}

// Works on copies: the selected tiles are copied out and removed, then new selected ones are
// placed with the same non-zero serials. Unlike the moves with an `outside` list, tiles that end
// beyond the bounds are not kept.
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
    // Counts tiles, not distinct serials, so two tiles with one serial count twice. The changes of
    // place between slot and shared list below leave it alone.
    ++count_;
    if (!flat(serial)) {
        shared_.emplace(serial, region);
        return;
    }
    // Growth at least doubles the slots, up to the flat limit, so rising serials do not resize
    // each time: with 100 slots, serial 150 gives 200 slots, and serial 250 gives 251.
    if (static_cast<size_t>(serial) >= slots_.size())
        slots_.resize(std::min<size_t>(std::max<size_t>(static_cast<size_t>(serial) + 1, slots_.size() * 2),
                                       static_cast<size_t>(FlatLimit)));
    Slot& slot = slots_[static_cast<size_t>(serial)];
    if (slot.shared) {
        shared_.emplace(serial, region);
    } else if (slot.owner == nullptr) {
        slot.owner = region;
    } else {
        // The second tile of a serial moves the first owner into the shared list too. From then on
        // the slot has no owner and just points there, so an entry is never held in both places.
        // The same region may appear twice, once for each of its tiles.
        shared_.emplace(serial, slot.owner);
        shared_.emplace(serial, region);
        slot.owner = nullptr;
        slot.shared = true;
    }
}

// Removes one tile's entry for this serial and region. A pair that is not listed changes nothing,
// and a region with two tiles of the serial stays listed once.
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
            // The loop must end after the erase, which invalidates the iterator, and because one
            // call stands for one tile.
            shared_.erase(at);
            --count_;
            break;
        }
    // Serials without a flat slot remain in the shared list however few owners they have.
    if (slot == nullptr)
        return;
    // A serial left with one owner goes back to its flat slot.
    const auto [rest, end] = shared_.equal_range(serial);
    if (rest == end) {
        slot->shared = false;
    } else if (std::next(rest) == end) {
        // The owner is copied to the slot before its shared entry is erased. This brings the
        // serial back to the quick path of soleOwner in splitByOwner.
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

// Calls f once for each tile with the serial, so a region that holds two of them is passed twice.
// f must not add or remove owners, since the loop is walking the list.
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

// Prefers an object from the spare list over an allocation. Spare objects keep their old fields
// while they wait, so the reset happens here, when one is handed out.
std::unique_ptr<MapObjectCore> MapManager::newTileObject()
{
    if (spareTiles_.empty())
        return std::make_unique<MapObjectCore>();
    std::unique_ptr<MapObjectCore> tile = std::move(spareTiles_.back());
    spareTiles_.pop_back();
    *tile = MapObjectCore();
    return tile;
}

// Accepts null, which lets placeTakenTiles pass on its result unseen. The render link is dropped
// at once, not when the object is next used.
void MapManager::recycleTileObject(std::unique_ptr<MapObjectCore> tile)
{
    if (!tile)
        return;
    tile->clearRenderLink();
    spareTiles_.push_back(std::move(tile));
}

// Calls emit(slot, i) for each region that owns a tile with the serial of record i, where slot is
// its place in regions_. For any one slot, i rises, so the lists built from it keep the records'
// order. Serials without an owner give no call. serialAt must return a reference to the stored
// serial, since its address is prefetched.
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
        // With minX 2, minZ 1 and a width of 4, the region at grid position (3, 2) has x = 1 and z
        // = 1, so its slot is 1 * 4 + 1 = 5.
        const int64_t x = region->origin().x / MapRegion::Size - grid_.minX;
        const int64_t z = region->origin().z / MapRegion::Size - grid_.minZ;
        // An x beyond the width has to be caught here, because it would pass as a slot of the next
        // row. Too large a z is caught by the size check below.
        if (x < 0 || x >= width || z < 0)
            return regions_.size();
        const size_t slot = static_cast<size_t>(z * width + x);
        // The pointer is compared as well, so a region that is not the one stored at its grid
        // place counts as outside the grid.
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
            // The slot is worked out again just when the region changes; the value for a region
            // outside the grid is remembered in the same way.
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

// Returns one list per entry of regions_, empty where nothing matches, so callers can walk both
// with the same index. A serial given twice is listed twice.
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
    // Regions with an empty list are called too, unlike in toggleSelection: their tiles are not
    // among the records, and they have to hear of that. The result is 0 and not a count.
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

// Gives the sum of what the regions report, which need not equal the number of serials: one may
// have no tile, or several.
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

// Removes the tiles whose serials appear in the records; the records themselves stay as they are.
// moveTiles relies on this to clear the old places.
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

// Adds up the regions' own counts at each call, so the cost grows with the number of regions, not
// of tiles.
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
    // The copy has to come first, as the removal leaves nothing selected to copy.
    copySelectedTiles(records);
    removeSelected();
}

} // namespace halcyx
