// Palette conversion of a 1024 x 768 picture (quantiser, then the copy or the
// dithered copy through the palette's lookup table) and a 2x resample
// through the "triangle" filter, against a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageResample.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

using namespace halcyx;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

int32_t quiet(const char*)
{
    return 0;
}

// A picture with smooth gradients and some noise, so that the median cut runs.
struct Picture {
    RefPtr<Image32> image = makeRef<Image32>(Size{kWidth, kHeight});

    Picture()
    {
        // The general copy into the palettised image reports itself; keep the output clean.
        warningChannel.setHandler(quiet);
        if (filterManager.find(WideString("triangle")) == nullptr) {
            filterManager.registerDefaults();
        }
        uint32_t noise = 2463534242u;
        for (int32_t y = 0; y < kHeight; ++y) {
            uint8_t* row = image->row(y);
            for (int32_t x = 0; x < kWidth; ++x) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                row[4 * x + 0] = static_cast<uint8_t>((x * 255) / kWidth);
                row[4 * x + 1] = static_cast<uint8_t>((y * 255) / kHeight + (noise & 7));
                row[4 * x + 2] = static_cast<uint8_t>(((x + y) * 127) / (kWidth + kHeight) + (noise >> 29));
                row[4 * x + 3] = 255;
            }
        }
    }
};

Picture& picture()
{
    static Picture p;
    return p;
}

void BM_CopyBaseline(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) * 4;
    std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CopyBaseline)->Args({kWidth, kHeight})->Args({2 * kWidth, 2 * kHeight});

void BM_PaletteConversion(benchmark::State& state)
{
    Image32& image = *picture().image;
    const bool dither = state.range(0) != 0;
    for (auto _ : state) {
        RefPtr<Image8Pal> result = createPalettized(image, dither);
        benchmark::DoNotOptimize(result.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_PaletteConversion)->ArgName("dither")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Resample2x(benchmark::State& state)
{
    Image32& image = *picture().image;
    RefPtr<Image32> destination = makeRef<Image32>(Size{2 * kWidth, 2 * kHeight});
    const WideString triangle("triangle");
    for (auto _ : state) {
        bool ok = resample(image, *destination, triangle, 1.0f);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kWidth * kHeight * 4);
}
BENCHMARK(BM_Resample2x)->Unit(benchmark::kMillisecond);

} // namespace
