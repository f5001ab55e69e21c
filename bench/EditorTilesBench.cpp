// The world editor's tile operations over 100,000 placed tiles (a 2048 x
// 2048 map of 6 x 1 x 6 floor tiles on four heights): Select All, Delete and
// Move of every tile through the undo stack, against one linear pass that
// touches every placed tile. Goal: each operation within 10 times the pass,
// so that the id look-ups never walk the map once per tile.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/EditorState.h"
#include "editor/TileOperations.h"
#include "game/world/World.h"
#include "halcyx/event/Event.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/undo/UndoStack.h"

namespace {

using namespace halcyx;

constexpr int32_t kMapSide = 2048;
// The sanitizer build's one run under CTest only proves the benchmarks work: a tenth of the tiles.
#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kTiles = 10000;
#else
constexpr int32_t kTiles = 100000;
#endif

struct EditorTilesFixture {
    std::unique_ptr<UndoStack> stack = std::make_unique<UndoStack>(EventCallback(), -1, -1);

    EditorTilesFixture()
    {
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->reset();
        MapManager& map = kyv::World::current->map();
        map.setBounds(Integer3(0, 0, 0), Integer3(kMapSide, 256, kMapSide));
        map.rebuildGrid();
        // Placed straight from records: no tile file, so the boxes stay points and nothing overlaps.
        std::vector<MapObjectCore> records;
        records.reserve(kTiles);
        const int32_t perRow = kMapSide / 6 - 1;
        for (int32_t i = 0; i < kTiles; ++i) {
            MapObjectCore r;
            r.kind = MapObjectCore::KindPlacedTile;
            r.box.minimum = Integer3((i % perRow) * 6, 120 + 2 * (i / (perRow * perRow)), ((i / perRow) % perRow) * 6);
            r.serial = MapObjectCore::newSerial();
            records.push_back(r);
        }
        map.forEachRecordCall(records, Integer3(), false);
    }
    static int32_t placed()
    {
        int32_t n = 0;
        kyv::World::current->map().forEachTile([&](MapObjectCore&) { ++n; });
        return n;
    }
};

std::unique_ptr<EditorTilesFixture>& fixtureHolder()
{
    static std::unique_ptr<EditorTilesFixture> f;
    return f;
}

EditorTilesFixture& fixture()
{
    if (!fixtureHolder())
        fixtureHolder() = std::make_unique<EditorTilesFixture>();
    return *fixtureHolder();
}

// The last benchmark lets the world go before the program's managers do.
void releaseFixture()
{
    fixtureHolder().reset();
    kyv::World::current.reset();
}

void BM_EditorTilesLinearPass(benchmark::State& state)
{
    fixture();
    MapManager& map = kyv::World::current->map();
    for (auto _ : state) {
        int64_t sum = 0;
        map.forEachTile([&](MapObjectCore& t) { sum += t.serial; });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["tiles"] = static_cast<double>(EditorTilesFixture::placed());
}
BENCHMARK(BM_EditorTilesLinearPass)->Unit(benchmark::kMillisecond);

void BM_EditorTilesSelectAll(benchmark::State& state)
{
    EditorTilesFixture& f = fixture();
    for (auto _ : state) {
        f.stack->execute(std::make_unique<kyv::OperationSelectTiles>());
        state.PauseTiming();
        f.stack->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorTilesSelectAll)->Unit(benchmark::kMillisecond);

void BM_EditorTilesDeleteAll(benchmark::State& state)
{
    EditorTilesFixture& f = fixture();
    f.stack->execute(std::make_unique<kyv::OperationSelectTiles>());
    for (auto _ : state) {
        f.stack->execute(std::make_unique<kyv::OperationDeleteTiles>());
        state.PauseTiming();
        f.stack->undo();
        state.ResumeTiming();
    }
    f.stack->undo();
    if (EditorTilesFixture::placed() != kTiles)
        state.SkipWithError("the tiles did not come back");
}
BENCHMARK(BM_EditorTilesDeleteAll)->Unit(benchmark::kMillisecond);

void BM_EditorTilesMoveAll(benchmark::State& state)
{
    EditorTilesFixture& f = fixture();
    f.stack->execute(std::make_unique<kyv::OperationSelectTiles>());
    for (auto _ : state) {
        f.stack->execute(std::make_unique<kyv::OperationMoveTiles>(Integer3(0, 1, 0)));
        state.PauseTiming();
        f.stack->undo();
        state.ResumeTiming();
    }
    f.stack->undo();
    releaseFixture();
}
BENCHMARK(BM_EditorTilesMoveAll)->Unit(benchmark::kMillisecond);

} // namespace
