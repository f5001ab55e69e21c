// The search record with its common test, and the walk that carries a
// search over the map: the manager's pass over the regions
// (MapManager::runSearch) and a region's pass over its cells (MapRegion::search).
#include "halcyx/map/MapSearch.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <utility>

#include "halcyx/image/ImageDraw.h"
#include "halcyx/map/CachedSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/math/Rect.h"

namespace halcyx {

MapSearch::MapSearch(const Integer3& cornerA, const Integer3& cornerB, MapObjectCore* subject)
{
    box.minimum =
        Integer3(std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y), std::min(cornerA.z, cornerB.z));
    box.maximum =
        Integer3(std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y), std::max(cornerA.z, cornerB.z));
    searchId = MapManager::nextSearchId();
    subject_ = subject;
    if (subject)
        subject->stamp = searchId;
}

IntegerBox MapSearch::testBox(const MapObjectCore& object, bool windowRule) const
{
    IntegerBox b = object.box;
    if (windowRule && !includeEthereal && (object.flags & FlagWindow)) {
        // The product is formed wide: the height of a box may take all 32 bits.
        const int64_t height = static_cast<int64_t>(b.maximum.y) - b.minimum.y;
        b.maximum.y = static_cast<int32_t>(b.minimum.y + height * 5 / 12);
    }
    return b;
}

bool MapSearch::meetsSegment(const IntegerBox& test) const
{
    Segment3 clipped = segment;
    clipped.clipToBox(test);
    return !(clipped == Segment3());
}

bool MapSearch::commonTest(MapObjectCore& object, bool windowRule)
{
    if (!admit(object))
        return false;
    return meets(testBox(object, windowRule));
}

namespace {

// Visits every object of one cell in list order.
void searchCell(const MapRegion& region, MapSearch& search, int32_t cx, int32_t cz)
{
    // The clipper may round an end onto the square's edge: a cell beyond the
    // region has no list.
    if (cx < 0 || cx >= MapRegion::CellsPerSide || cz < 0 || cz >= MapRegion::CellsPerSide)
        return;
    // By index: a visit must not move objects between cells, but if one
    // does, the walk stays inside the list.
    const std::vector<MapObjectCore*>& list = region.cell(cx, cz);
    for (size_t i = 0; i < list.size(); ++i)
        search.visit(*list[i]);
}

// Visits the cells the search's box covers in the region, x outer, z inner,
// until `done` is set.
void searchCells(const MapRegion& region, MapSearch& search)
{
    const IntegerBox& box = search.box;
    MapRegion::CellRange r;
    if (!region.cellRange(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z, r))
        return;
    for (int32_t x = r.firstX; x < r.endX; ++x) {
        for (int32_t z = r.firstZ; z < r.endZ; ++z) {
            searchCell(region, search, x, z);
            if (search.done)
                return;
        }
    }
}

} // namespace

// The walk. Regions are chosen by flooring the box to whole regions (a
// minimum of -1 selects region -1), cells inside a region by truncating
// toward zero; the region overlap test keeps a box that stops short of a
// region out of that region's cell 0.
void MapManager::runSearch(MapSearch& search)
{
    // A box search goes straight to the cells of each region it meets.
    forEachSearchedRegion(*this, search, [&search](MapRegion& region) {
        if (!search.boxMode)
            region.search(search);
        else if (region.meets(search.box))
            searchCells(region, search);
    });
}

void MapManager::runSearch(MapSearch& search, MapBoxCache& cache)
{
    runCachedSearch(*this, search, cache);
}

// The box cache keeps a copy slot for each cell of a region.
static_assert(MapRegion::CellsPerSide == 32);

uint64_t MapBoxCache::meeting(const CellCopies& copies, size_t first, const IntegerBox& box)
{
    const int32_t x0 = box.minimum.x, x1 = box.maximum.x;
    const int32_t y0 = box.minimum.y, y1 = box.maximum.y;
    const int32_t z0 = box.minimum.z, z1 = box.maximum.z;
    const size_t end = std::min<size_t>(copies.count, first + 64);
    uint64_t met = 0;
    for (size_t b = first / Lanes, shift = 0; b * Lanes < end; ++b, shift += Lanes) {
        const LaneBlock& block = copies.blocks[b];
        // Lane by lane without branches, in a loop of fixed length the compiler may run on vectors.
        std::array<uint32_t, Lanes> meets{};
        for (size_t k = 0; k < Lanes; ++k)
            meets[k] = static_cast<uint32_t>((block.maximumX[k] > x0) & (block.minimumX[k] < x1) &
                                             (block.maximumY[k] > y0) & (block.minimumY[k] < y1) &
                                             (block.maximumZ[k] > z0) & (block.minimumZ[k] < z1));
        uint64_t bits = 0;
        for (size_t k = 0; k < Lanes; ++k)
            bits |= static_cast<uint64_t>(meets[k]) << k;
        met |= bits << shift;
    }
    return met;
}

void MapBoxCache::clear(uint16_t leftOut)
{
    entries_.clear();
    blocks_.clear();
    leftOut_ = leftOut;
    // Regions are remembered by address: a long run of maps leaves many behind.
    if (regions_.size() > 64)
        regions_.clear();
    if (++generation_ == 0) {
        regions_.clear();
        generation_ = 1;
    }
}

MapBoxCache::RegionCopies& MapBoxCache::copiesOf(const MapRegion& region)
{
    for (size_t i = 0; i < regions_.size(); ++i) {
        if (regions_[i].region == &region) {
            lastRegion_ = i;
            return regions_[i];
        }
    }
    lastRegion_ = regions_.size();
    RegionCopies& added = regions_.emplace_back();
    added.region = &region;
    added.cells.resize(static_cast<size_t>(MapRegion::CellsPerSide * MapRegion::CellsPerSide));
    return added;
}

void MapBoxCache::copyCell(const MapRegion& region, int32_t cx, int32_t cz, CellCopy& copy)
{
    const std::vector<MapObjectCore*>& list = region.cell(cx, cz);
    copy.generation = generation_;
    copy.first = static_cast<uint32_t>(entries_.size());
    copy.firstBlock = static_cast<uint32_t>(blocks_.size());
    for (MapObjectCore* object : list) {
        if ((object->flags & leftOut_) != 0)
            continue;
        const size_t lane = (entries_.size() - copy.first) % Lanes;
        if (lane == 0) {
            // A fresh block whose lanes meet nothing until filled: the minimum above the maximum on each axis.
            static const LaneBlock empty = [] {
                LaneBlock block;
                block.minimumX.fill(INT32_MAX);
                block.minimumY.fill(INT32_MAX);
                block.minimumZ.fill(INT32_MAX);
                block.maximumX.fill(INT32_MIN);
                block.maximumY.fill(INT32_MIN);
                block.maximumZ.fill(INT32_MIN);
                return block;
            }();
            blocks_.push_back(empty);
        }
        LaneBlock& block = blocks_.back();
        const IntegerBox& b = object->box;
        block.minimumX[lane] = b.minimum.x;
        block.maximumX[lane] = b.maximum.x;
        block.minimumY[lane] = b.minimum.y;
        block.maximumY[lane] = b.maximum.y;
        block.minimumZ[lane] = b.minimum.z;
        block.maximumZ[lane] = b.maximum.z;
        entries_.push_back(Entry{object->box, object, object->flags, object->kind});
    }
    copy.count = static_cast<uint32_t>(entries_.size() - copy.first);
}

void MapRegion::search(MapSearch& search)
{
    const IntegerBox& box = search.box;
    if (!meets(box))
        return;
    if (search.boxMode) {
        searchCells(*this, search);
        return;
    }
    // The segment's ground projection, cut to the region's square.
    const Segment3& s = search.segment;
    const Rect clipped = clipSegment(Rect{s.p0.x, s.p0.z, s.p1.x, s.p1.z},
                                     Rect{origin_.x, origin_.z, origin_.x + Size, origin_.z + Size});
    if (clipped.isZero())
        return;
    // Along an axis the segment's cells are those of its box.
    if (clipped.left == clipped.right || clipped.top == clipped.bottom) {
        searchCells(*this, search);
        return;
    }
    // Bresenham along the major axis (x when both differences are equal),
    // the ends ordered so that the major coordinate ascends.
    const bool majorX = std::abs(static_cast<int64_t>(clipped.right) - clipped.left) >=
        std::abs(static_cast<int64_t>(clipped.bottom) - clipped.top);
    int32_t a0 = majorX ? clipped.left : clipped.top;
    int32_t b0 = majorX ? clipped.top : clipped.left;
    int32_t a1 = majorX ? clipped.right : clipped.bottom;
    int32_t b1 = majorX ? clipped.bottom : clipped.right;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const int32_t majorSpan = a1 - a0;
    const int32_t minorSpan = std::abs(b1 - b0);
    const int32_t minorStep = b1 > b0 ? 1 : -1;
    int32_t error = 2 * minorSpan - majorSpan;
    auto cellOf = [&](int32_t a, int32_t b) {
        const int32_t x = majorX ? a : b;
        const int32_t z = majorX ? b : a;
        return std::pair<int32_t, int32_t>((x - origin_.x) / CellSize, (z - origin_.z) / CellSize);
    };
    std::pair<int32_t, int32_t> last = cellOf(a0, b0);
    searchCell(*this, search, last.first, last.second);
    if (search.done)
        return;
    for (int32_t a = a0, b = b0; a < a1;) {
        ++a;
        if (error >= 0) {
            b += minorStep;
            error += 2 * (minorSpan - majorSpan);
        } else {
            error += 2 * minorSpan;
        }
        const std::pair<int32_t, int32_t> cell = cellOf(a, b);
        if (cell == last)
            continue;
        last = cell;
        searchCell(*this, search, cell.first, cell.second);
        if (search.done)
            return;
    }
}

} // namespace halcyx
