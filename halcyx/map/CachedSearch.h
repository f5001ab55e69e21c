#pragma once
// The walk of a box search over a box cache (MapManager::runSearch with a
// cache) as a template of the search's type: a search whose type the
// compiler knows at the call (a local of the caller) has its visits called
// directly and inlined, with the same objects in the same order. The map
// manager's own walk is this one on a MapSearch.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/map/MapSearch.h"

namespace halcyx {

// Calls f for each region the search's box covers, x outer and z inner,
// until the search is done. Region indices are formed wide and limited to
// the grid: a region outside the grid is never searched, so the order of the
// searched ones and where `done` stops the walk stay those of the full range.
template <class F> void forEachSearchedRegion(const MapManager& map, const MapSearch& search, F&& f)
{
    const MapManager::Grid& g = map.grid();
    const IntegerBox& box = search.box;
    const int64_t firstX = std::max<int64_t>(static_cast<int64_t>(box.minimum.x) >> 8, g.minX);
    const int64_t endX = std::min<int64_t>((static_cast<int64_t>(box.maximum.x) + 255) >> 8, g.maxX);
    const int64_t firstZ = std::max<int64_t>(static_cast<int64_t>(box.minimum.z) >> 8, g.minZ);
    const int64_t endZ = std::min<int64_t>((static_cast<int64_t>(box.maximum.z) + 255) >> 8, g.maxZ);
    for (int64_t x = firstX; x < endX; ++x) {
        for (int64_t z = firstZ; z < endZ; ++z) {
            if (MapRegion* region = map.regionAt(static_cast<int32_t>(x), static_cast<int32_t>(z)))
                f(*region);
            if (search.done)
                return;
        }
    }
}

// MapManager::runSearch(search, cache) for a search of type Search.
template <class Search> void runCachedSearch(MapManager& map, Search& search, MapBoxCache& cache)
{
    // A search that would see objects the copies leave out walks the map itself.
    if (!search.boxMode || (cache.leftOutFlags() & ~search.filteredFlags()) != 0) {
        map.runSearch(search);
        return;
    }
    const IntegerBox& box = search.box;
    forEachSearchedRegion(map, search, [&](const MapRegion& region) {
        MapRegion::CellRange r;
        if (!region.meets(box) ||
            !region.cellRange(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z, r))
            return;
        for (int32_t x = r.firstX; x < r.endX; ++x) {
            for (int32_t z = r.firstZ; z < r.endZ; ++z) {
                const MapBoxCache::CellCopies list = cache.cell(region, x, z);
                // The copies that meet the box as bits, up to 64 at a time,
                // tested eight together; then those in list order.
                for (size_t first = 0; first < list.count; first += 64) {
                    uint64_t met = MapBoxCache::meeting(list, first, box);
                    for (; met != 0; met &= met - 1) {
                        const MapBoxCache::Entry& entry = list.entries[first + static_cast<size_t>(std::countr_zero(met))];
                        // A copy that no longer matches its object means the
                        // map changed since the cache was cleared.
                        assert(entry.box.minimum == entry.object->box.minimum &&
                               entry.box.maximum == entry.object->box.maximum);
                        search.visitCopy(entry);
                    }
                }
                if (search.done)
                    return;
            }
        }
    });
}

} // namespace halcyx
