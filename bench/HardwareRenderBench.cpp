// The fixture frame of SoftwareRenderBench (background, 300 ground tiles, 50
// two-layer soldiers) through the hardware render on the platform's drawing
// service, read back into memory, against the same frame through the
// software render in the same run; textures and caches already made, as in
// a running game. On a software GL (headless) there is no goal: the figures
// only tell how the two paths compare on that machine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "halcyx/display/DisplayOptions.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/renders/RenderManager.h"
#include "tests/halcyx/renders/directx7/HardwareRenderFixture.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace {

using namespace halcyx;

constexpr size_t kTiles = 300;
constexpr size_t kSprites = 50;

void drawSoftwareFrame(fixture::FixtureView& view)
{
    fixture::drawTilesAndSprites(view.render(), view.context(), view.scene(), kTiles, kSprites);
}

// The same tiles and sprites through the hardware render, then the frame read back.
void drawHardwareFrame(fixture::HardwareView& view, DrawContext& context, std::vector<uint32_t>& pixels)
{
    fixture::Scene& scene = view.scene();
    DirectX7Render& render = *view.render();
    DD7Display& display = view.display();
    render.setContext(&context);
    render.beginFrame();
    display.device3D()->clear(nullptr, fixture::BackgroundArgb);
    for (size_t i = 0; i < kTiles; ++i)
        render.drawTile(scene.tiles[i]);
    for (size_t i = 0; i < kSprites; ++i)
        render.drawSprite(scene.sprites[i]);
    render.endFrame();
    render.setContext(nullptr);
    display.renderList().flush(display);
    display.device3D()->readPixels(platform::PixelRect{0, 0, fixture::ViewWidth, fixture::ViewHeight}, pixels);
}

void BM_HardwareRenderFrame(benchmark::State& state)
{
    eventManager.setCreated(true);
    hardwareRendering = true;
    softwareDeviceCountsAsHardware = true;
    fullscreenOption = false;
    frameSleepMilliseconds = -1;
    renderManager.create();
    RefPtr<Display> display = fixture::openDisplay();
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    {
        fixture::HardwareView view(*display);
        if (view.render() == nullptr) {
            state.SkipWithError("no hardware render on this display");
            return;
        }
        Region whole;
        whole.addRect(Rect{0, 0, fixture::ViewWidth, fixture::ViewHeight});
        std::unique_ptr<DrawContext> context =
            view.render()->createDrawContext(display->getBackBuffer(), whole, Point{0, 0});
        std::vector<uint32_t> pixels;
        drawHardwareFrame(view, *context, pixels);
        for (auto _ : state) {
            drawHardwareFrame(view, *context, pixels);
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        }
    }
    display.reset();
    displayManager.destroy();
    hardwareRendering = false;
    softwareDeviceCountsAsHardware = false;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fixture::ViewWidth * fixture::ViewHeight * 4);
}
BENCHMARK(BM_HardwareRenderFrame)->Unit(benchmark::kMillisecond);

void BM_HardwareRenderSoftwareBaseline(benchmark::State& state)
{
    fixture::FixtureView view;
    drawSoftwareFrame(view);
    for (auto _ : state) {
        drawSoftwareFrame(view);
        benchmark::DoNotOptimize(view.frame().pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fixture::ViewWidth * fixture::ViewHeight * 4);
}
BENCHMARK(BM_HardwareRenderSoftwareBaseline)->Unit(benchmark::kMillisecond);

} // namespace
