// The map's draw-order sort of 10,000 placed tiles (a 100 x 100 floor of
// 6 x 1 x 6 tiles with a wall on every seventh) against std::sort of the same
// far depths. Both start each run from the same shuffled order. The fix-up
// pass compares each tile with every tile whose depth range overlaps its own
// (a few hundred on this dense map), so it costs tens of key sorts. Goal: the
// whole map, as the editor and the map loader sort it, well under 50 ms; the
// view sorts only the few hundred objects it shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"

namespace {

using namespace halcyx;

constexpr int32_t kSide = 100;

std::vector<MapObjectCore> makeTiles()
{
    std::vector<MapObjectCore> tiles;
    tiles.reserve(kSide * kSide);
    for (int32_t x = 0; x < kSide; ++x)
        for (int32_t z = 0; z < kSide; ++z) {
            MapObjectCore t;
            t.kind = MapObjectCore::KindPlacedTile;
            t.tileIndex = static_cast<uint16_t>(1 + (x + z) % 5);
            const bool wall = (x * kSide + z) % 7 == 0;
            t.box = IntegerBox{{x * 6, 0, z * 6}, {x * 6 + (wall ? 1 : 6), wall ? 24 : 1, z * 6 + 6}};
            t.imageRect = wall ? Rect{-36, -200, 8, 20} : Rect{-36, -18, 36, 18};
            t.updateScreenBounds();
            tiles.push_back(t);
        }
    return tiles;
}

std::vector<size_t> shuffledOrder(size_t n)
{
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    uint32_t seed = 12345;
    for (size_t i = n - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(order[i], order[seed % (i + 1)]);
    }
    return order;
}

void BM_SortDrawOrder(benchmark::State& state)
{
    std::vector<MapObjectCore> tiles = makeTiles();
    const std::vector<size_t> order = shuffledOrder(tiles.size());
    std::vector<MapObjectCore*> start;
    for (size_t i : order)
        start.push_back(&tiles[i]);
    std::vector<MapObjectCore*> work;
    for (auto _ : state) {
        work = start;
        MapManager::sortDrawOrder(work, false);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tiles.size()));
}
BENCHMARK(BM_SortDrawOrder)->Unit(benchmark::kMicrosecond);

void BM_SortDrawOrderKeyBaseline(benchmark::State& state)
{
    const std::vector<MapObjectCore> tiles = makeTiles();
    const std::vector<size_t> order = shuffledOrder(tiles.size());
    std::vector<int32_t> start;
    for (size_t i : order)
        start.push_back(tiles[i].screenBounds.farDepth);
    std::vector<int32_t> work;
    for (auto _ : state) {
        work = start;
        std::sort(work.begin(), work.end(), [](int32_t a, int32_t b) { return a > b; });
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tiles.size()));
}
BENCHMARK(BM_SortDrawOrderKeyBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
