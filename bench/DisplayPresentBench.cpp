// Presenting an 800 x 600 frame through the displays: the whole frame, and a
// 64 x 64 dirty rectangle (the DirectDraw 7 display shows its whole back
// surface whatever is dirty; the GDI display copies only the rectangle),
// against a plain copy of the frame's bytes. Every frame opens the back buffer
// as drawing does, so a display that skips unchanged frames has one to show. Runs on the offscreen video
// driver when there is no desktop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

using namespace halcyx;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

int32_t quiet(const char*)
{
    return 0;
}

enum class Family { directDraw7, gdi };

// A display of the family in a mode of the depth, with a pattern in its back buffer.
RefPtr<Display> openDisplay(Family family, int32_t bits)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    warningChannel.setHandler(quiet);
    eventManager.setCreated(true);
    std::vector<DisplayDevice*> old;
    displayManager.getDevices(old);
    for (DisplayDevice* d : old)
        displayManager.removeDevice(d);
    forceGdi = family == Family::gdi;
    if (!displayManager.create())
        return nullptr;
    frameSleepMilliseconds = 0;
    RefPtr<Display> display = displayManager.createDisplay(WideString());
    if (!display || !display->setMode(kWidth, kHeight, bits))
        return nullptr;
    static_cast<Win32WindowDisplay&>(*display).window().setActive(true);
    Image* back = display->getBackBuffer();
    Image::Access access(back);
    for (int32_t y = 0; y < back->height(); ++y)
        for (int32_t x = 0; x < back->width(); ++x)
            back->setPixel(Point{x, y},
                           Color32::rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)));
    return display;
}

void present(benchmark::State& state, Family family, int32_t bits, const Rect& dirtyRect)
{
    RefPtr<Display> display = openDisplay(family, bits);
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    Region dirty;
    dirty.addRect(dirtyRect);
    Image* back = display->getBackBuffer();
    for (auto _ : state) {
        { Image::Access access(back); }
        display->present(dirty, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{dirtyRect.width()} * dirtyRect.height() *
                            display->getBackBuffer()->depth() / 8);
    display->destroy();
}

const Rect kWhole{0, 0, kWidth, kHeight};
const Rect kSmall{368, 268, 432, 332};

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<uint8_t> from(size_t{kWidth} * kHeight * 4, 7);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_MemcpyFrame);

void BM_PresentWholeFrameDD7Windowed32(benchmark::State& state)
{
    present(state, Family::directDraw7, 0, kWhole);
}
BENCHMARK(BM_PresentWholeFrameDD7Windowed32)->Unit(benchmark::kMicrosecond);

void BM_PresentWholeFrameDD7Fullscreen16(benchmark::State& state)
{
    present(state, Family::directDraw7, 16, kWhole);
}
BENCHMARK(BM_PresentWholeFrameDD7Fullscreen16)->Unit(benchmark::kMicrosecond);

void BM_PresentDirtyRectDD7Windowed32(benchmark::State& state)
{
    present(state, Family::directDraw7, 0, kSmall);
}
BENCHMARK(BM_PresentDirtyRectDD7Windowed32)->Unit(benchmark::kMicrosecond);

void BM_PresentWholeFrameGdi32(benchmark::State& state)
{
    present(state, Family::gdi, 0, kWhole);
}
BENCHMARK(BM_PresentWholeFrameGdi32)->Unit(benchmark::kMicrosecond);

void BM_PresentDirtyRectGdi32(benchmark::State& state)
{
    present(state, Family::gdi, 0, kSmall);
}
BENCHMARK(BM_PresentDirtyRectGdi32)->Unit(benchmark::kMicrosecond);

} // namespace
