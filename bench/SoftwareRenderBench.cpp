// A full 800 x 600 frame of the software render against memcpy of the same
// frame bytes (800 x 600 x 4): the background cleared, then the fixture
// view's 300 ground tiles (lit corner by corner, every other one in
// quadrants) and 50 two-layer soldiers, with the caches already filled as in
// a running game. Goal: a frame well under 4 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace {

using namespace halcyx;

constexpr size_t kTiles = 300;
constexpr size_t kSprites = 50;

void drawFrame(fixture::FixtureView& view)
{
    fixture::drawTilesAndSprites(view.render(), view.context(), view.scene(), kTiles, kSprites);
}

void BM_SoftwareRenderFrame(benchmark::State& state)
{
    fixture::FixtureView view;
    drawFrame(view);
    for (auto _ : state) {
        drawFrame(view);
        benchmark::DoNotOptimize(view.frame().pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fixture::ViewWidth * fixture::ViewHeight * 4);
}
BENCHMARK(BM_SoftwareRenderFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareRenderMemcpyBaseline(benchmark::State& state)
{
    const size_t bytes = size_t(fixture::ViewWidth) * fixture::ViewHeight * 4;
    std::vector<uint8_t> source(bytes, 0x5A);
    std::vector<uint8_t> destination(bytes);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SoftwareRenderMemcpyBaseline)->Unit(benchmark::kMillisecond);

} // namespace
