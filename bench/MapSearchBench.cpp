// Map searches over a 1024 x 1024 map (16 regions) of about 20,000 objects:
// a floor of 8 x 1 x 8 tiles and 4,096 blocks of 2 to 12 units standing on
// it. Box searches over 1, 4 and 64 cells against a scan of every object
// with the same box test; path-planner neighbour searches (36 boxes around a
// unit) through the cells against the same search handed every object.
// Goal: a search costs what its cells hold, not what the map holds: the
// 1-cell search is hundreds of times faster than the scan, the 64-cell one
// still tens of times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/search/DirSearch.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"

namespace {

using namespace halcyx;

constexpr int32_t kMapSide = 1024;
constexpr int32_t kFloorTile = 8;
constexpr int32_t kBlocks = 4096;

struct SearchMapFixture {
    MapManager map;
    std::vector<MapObjectCore> objects;
    std::vector<MapObjectCore*> all;

    SearchMapFixture()
    {
        map.buildGrid(IntegerBox{{0, 0, 0}, {kMapSide, 256, kMapSide}});
        const int32_t side = kMapSide / kFloorTile;
        objects.reserve(static_cast<size_t>(side * side + kBlocks));
        for (int32_t x = 0; x < side; ++x)
            for (int32_t z = 0; z < side; ++z)
                add({x * kFloorTile, 0, z * kFloorTile}, {(x + 1) * kFloorTile, 1, (z + 1) * kFloorTile});
        // A fixed sequence of the world's linear congruential kind.
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t range) {
            seed = seed * 214013u + 2531011u;
            return ((seed >> 16) & 0x7FFF) % range;
        };
        for (int32_t i = 0; i < kBlocks; ++i) {
            const int32_t x = static_cast<int32_t>(next(kMapSide - 16));
            const int32_t z = static_cast<int32_t>(next(kMapSide - 16));
            const int32_t size = 2 + static_cast<int32_t>(next(11));
            add({x, 1, z}, {x + size, 1 + size, z + size});
        }
        for (MapObjectCore& o : objects) {
            map.linkToCells(o);
            all.push_back(&o);
        }
    }
    void add(const Integer3& minimum, const Integer3& maximum)
    {
        MapObjectCore& o = objects.emplace_back();
        o.kind = MapObjectCore::KindPlacedTile;
        o.box = IntegerBox{minimum, maximum};
    }
};

SearchMapFixture& fixture()
{
    static SearchMapFixture f;
    return f;
}

// Cell-aligned boxes of n x n cells spread over the map, 4 units high.
std::vector<IntegerBox> queryBoxes(int32_t cells)
{
    std::vector<IntegerBox> boxes;
    const int32_t span = cells * 8;
    for (int32_t x = 8; x + span < kMapSide; x += 88)
        for (int32_t z = 16; z + span < kMapSide; z += 72)
            boxes.push_back(IntegerBox{{x, 0, z}, {x + span, 4, z + span}});
    return boxes;
}

// Runs the query on n x n-cell boxes (n the benchmark's argument), one box an
// iteration; the query answers how many objects it found.
template <class Query> void runBoxQueries(benchmark::State& state, Query query)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<IntegerBox> boxes = queryBoxes(side);
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state)
        found += static_cast<int64_t>(query(boxes[i++ % boxes.size()]));
    state.counters["cells"] = static_cast<double>(side * side);
    state.counters["found/search"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_BoxSearchCells(benchmark::State& state)
{
    SearchMapFixture& f = fixture();
    runBoxQueries(state, [&f](const IntegerBox& b) {
        ListCollision search(b.minimum, b.maximum, nullptr);
        f.map.runSearch(search);
        benchmark::DoNotOptimize(search.results.data());
        return search.results.size();
    });
}
BENCHMARK(BM_BoxSearchCells)->Arg(1)->Arg(2)->Arg(8);

// The baseline: every object tested with the same box test.
void BM_BoxScanAllObjects(benchmark::State& state)
{
    SearchMapFixture& f = fixture();
    runBoxQueries(state, [&f](const IntegerBox& b) {
        std::vector<MapObjectCore*> results;
        for (MapObjectCore* o : f.all)
            if (boxesOverlap(o->box, b))
                results.push_back(o);
        benchmark::DoNotOptimize(results.data());
        return results.size();
    });
}
BENCHMARK(BM_BoxScanAllObjects)->Arg(1)->Arg(2)->Arg(8);

// Unit boxes standing on the floor at spread positions.
std::vector<IntegerBox> unitBoxes()
{
    std::vector<IntegerBox> boxes;
    for (int32_t x = 20; x + 8 < kMapSide; x += 53)
        for (int32_t z = 20; z + 8 < kMapSide; z += 47)
            boxes.push_back(IntegerBox{{x, 1, z}, {x + 4, 13, z + 4}});
    return boxes;
}

// Runs a neighbour search around one unit box an iteration, handing it its
// objects through `feed`, and finishes it.
template <class Feed> void runDirSearches(benchmark::State& state, Feed feed)
{
    const std::vector<IntegerBox> boxes = unitBoxes();
    size_t i = 0;
    int64_t reachable = 0;
    for (auto _ : state) {
        kyv::DirSearch search(boxes[i++ % boxes.size()], nullptr, 0, 0, 0);
        feed(search);
        search.finish();
        reachable += search.firstReachable;
        benchmark::DoNotOptimize(search.neighbours.data());
    }
    benchmark::DoNotOptimize(reachable);
}

void BM_DirSearchExpansion(benchmark::State& state)
{
    SearchMapFixture& f = fixture();
    runDirSearches(state, [&f](kyv::DirSearch& search) { f.map.runSearch(search); });
}
BENCHMARK(BM_DirSearchExpansion);

// The baseline: the same search handed every object of the map.
void BM_DirSearchVisitAllObjects(benchmark::State& state)
{
    SearchMapFixture& f = fixture();
    runDirSearches(state, [&f](kyv::DirSearch& search) {
        for (MapObjectCore* o : f.all)
            search.visit(*o);
    });
}
BENCHMARK(BM_DirSearchVisitAllObjects);

} // namespace
