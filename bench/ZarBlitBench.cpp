// Drawing ZAR images onto a 32-bit image against memcpy of the same
// destination bytes (n x n x 4): an opaque image drawn again and again as a
// game draws it (goal: within 2x of memcpy at 512 and 4x at 64), the same
// with no expanded pixels kept (every pixel looked up), and a sprite-shaped
// picture with every run kind drawn with the alpha test and with corner light.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/ZarDrawState.h"

namespace {

using namespace halcyx;

// A ZAR of size n x n with random colours: all opaque, or shaped like a
// sprite (a round body with a translucent rim, a shadow beside it on the
// ground, transparent around them).
RefPtr<ImageZAR> makeZar(int32_t n, bool shaped)
{
    std::mt19937 random(1234);
    auto colours = makeRef<Image8Pal>(Size{n, n});
    auto palette = makeRef<Palette>();
    std::vector<Color32> entries(256);
    for (uint32_t i = 0; i < 256; ++i)
        entries[i] = Color32::fromValue(0xFF000000u | (random() & 0xFFFFFFu));
    entries[0] = Color32::rgb(2, 2, 2);
    palette->setColors(entries);
    colours->setPalette(palette.get());
    auto alpha = makeRef<Image8Gray>(Size{n, n});
    const double c = n / 2.0;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            uint8_t index = static_cast<uint8_t>(1 + random() % 255);
            uint8_t a = 255;
            if (shaped) {
                const double body = std::hypot(x - c * 0.8, y - c * 0.8) / (n * 0.35);
                const double shadow = std::hypot((x - c * 1.2) / 1.6, y - c * 1.5) / (n * 0.2);
                if (body < 0.92) {
                    a = 255;
                } else if (body < 1.0) {
                    a = static_cast<uint8_t>(40 + random() % 180);
                } else if (shadow < 1.0) {
                    index = 0;
                    a = static_cast<uint8_t>(60 + 100 * (1.0 - shadow));
                } else {
                    a = 0;
                }
            }
            colours->row(y)[x] = index;
            alpha->row(y)[x] = a;
        }
    }
    return ImageZAR::constructFromImageWithPalette(colours.get(), alpha.get(), 0);
}

void reportBytes(benchmark::State& state, int64_t n)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n * n * 4);
}

void BM_Memcpy32(benchmark::State& state)
{
    const int64_t n = state.range(0);
    std::vector<uint8_t> from(static_cast<size_t>(n * n * 4), 7);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    reportBytes(state, n);
}

void drawLoop(benchmark::State& state, bool shaped, void (*set)())
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    auto zar = makeZar(n, shaped);
    auto target = makeRef<Image32>(Size{n, n});
    std::memset(target->pixels(), 0x40, static_cast<size_t>(n) * n * 4);
    ImageZAR::resetDrawState();
    set();
    for (auto _ : state) {
        zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    ImageZAR::resetDrawState();
    reportBytes(state, n);
}

void BM_ZarOpaque32(benchmark::State& state)
{
    drawLoop(state, false, [] {});
}

void BM_ZarOpaqueLookedUp32(benchmark::State& state)
{
    ImageZAR::setExpansionLimit(0);
    drawLoop(state, false, [] {});
    ImageZAR::setExpansionLimit(ImageZAR::DefaultExpansionLimit);
}

void BM_ZarAlphaTest32(benchmark::State& state)
{
    drawLoop(state, true, [] {
        zarDrawState.alphaTest = true;
        zarDrawState.alphaThreshold = 128;
    });
}

void BM_ZarCornerLit32(benchmark::State& state)
{
    drawLoop(state, true, [] {
        ImageZAR::setCornerLight(Color32::fromValue(0xFFFFFF), Color32::fromValue(0x808080),
                                 Color32::fromValue(0x204060), Color32::fromValue(0xFF8000));
    });
}

void BM_ZarOpaqueCornerLit32(benchmark::State& state)
{
    drawLoop(state, false, [] {
        ImageZAR::setCornerLight(Color32::fromValue(0xFFFFFF), Color32::fromValue(0x808080),
                                 Color32::fromValue(0x204060), Color32::fromValue(0xFF8000));
    });
}

} // namespace

BENCHMARK(BM_Memcpy32)->Arg(64)->Arg(256)->Arg(512);
BENCHMARK(BM_ZarOpaque32)->Arg(64)->Arg(256)->Arg(512);
BENCHMARK(BM_ZarOpaqueLookedUp32)->Arg(64)->Arg(256)->Arg(512);
BENCHMARK(BM_ZarAlphaTest32)->Arg(64)->Arg(256)->Arg(512);
BENCHMARK(BM_ZarCornerLit32)->Arg(64)->Arg(256)->Arg(512);
BENCHMARK(BM_ZarOpaqueCornerLit32)->Arg(64)->Arg(256)->Arg(512);
