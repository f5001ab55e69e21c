// Painting a screen of windows through the window manager's frame: an
// 800 x 600 screen of 200 windows (20 panels of 9 widgets each) painted whole,
// against an idle frame where one 32 x 32 rectangle is dirty, and against
// filling the whole screen with one rectangle through a draw context (the
// cost of the pixels alone) and a plain copy of the frame's bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/image/Image32.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"

namespace {

using namespace halcyx;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

// A display whose back buffer lives in memory and whose present does nothing.
class MemoryScreen : public Display {
public:
    MemoryScreen() : back_(makeRef<Image32>(Size{kWidth, kHeight})) {}
    void destroy() override {}
    bool setMode(const DisplayMode&) override { return true; }
    bool setMode(int32_t, int32_t, int32_t) override { return true; }
    void getModes(std::vector<DisplayMode*>& modes) override { modes.clear(); }
    WideString preferredRenderName(bool) const override { return WideString("software"); }
    bool acceptsRenderDevice(bool, RenderDevice*) const override { return true; }
    Image* getBackBuffer() override { return back_.get(); }
    bool isReady() override { return true; }
    void present(const Region&, const Region*) override {}
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return false; }
    std::unique_ptr<DrawContext> createDrawContext(Image* target, const Region& region, const Point& origin) override
    {
        return std::make_unique<DrawContext>(target, region, origin);
    }
    void lockBackBuffer() override { back_->beginAccess(); }
    void unlockBackBuffer() override { back_->endAccess(); }

private:
    RefPtr<Image32> back_;
};

class PlainStyle : public Style {
public:
    WideString name() const override { return WideString("bench"); }
};

// A window that fills itself with its colour.
class Panel : public WWindow {
public:
    Panel(WWindow* parent, const Rect& r, Color32 fill) : WWindow(parent, r), fill_(fill) {}
    void draw(DrawContext& context) override { context.rect(Rect{0, 0, width(), height()}, fill_, true); }

private:
    Color32 fill_;
};

// The manager over the screen with 20 panels of 160 x 150, each holding a
// 3 x 3 grid of 48 x 44 widgets: 200 windows.
struct Screen {
    // No application: nothing here runs modally.
    Screen() : display(makeRef<MemoryScreen>()), style(makeRef<PlainStyle>()), manager(nullptr, style.get())
    {
        manager.attachDisplay(display.get());
        for (int32_t row = 0; row < 4; ++row) {
            for (int32_t col = 0; col < 5; ++col) {
                auto* panel = new Panel(&manager, Rect{col * 160, row * 150, col * 160 + 160, row * 150 + 150},
                                        Color32::rgb(40, 40, static_cast<uint8_t>(60 + 10 * col)));
                for (int32_t i = 0; i < 9; ++i) {
                    const int32_t x = 8 + (i % 3) * 50;
                    const int32_t y = 8 + (i / 3) * 46;
                    new Panel(panel, Rect{x, y, x + 48, y + 44}, Color32::rgb(200, static_cast<uint8_t>(20 * i), 80));
                }
            }
        }
        manager.draw();
    }

    RefPtr<MemoryScreen> display;
    RefPtr<PlainStyle> style;
    WWindowManager manager;
};

void BM_PaintWholeScreen200Windows(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        screen.manager.invalidate();
        benchmark::DoNotOptimize(screen.manager.draw());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_PaintWholeScreen200Windows);

void BM_PaintIdleFrameOneDirtyRect(benchmark::State& state)
{
    Screen screen;
    int32_t step = 0;
    for (auto _ : state) {
        const int32_t x = (step * 37) % (kWidth - 32);
        const int32_t y = (step * 23) % (kHeight - 32);
        ++step;
        screen.manager.addDirtyRect(Rect{x, y, x + 32, y + 32});
        benchmark::DoNotOptimize(screen.manager.draw());
    }
}
BENCHMARK(BM_PaintIdleFrameOneDirtyRect);

void BM_BaselineFillScreenOnce(benchmark::State& state)
{
    RefPtr<Image32> back = makeRef<Image32>(Size{kWidth, kHeight});
    Region whole;
    whole.addRect(Rect{0, 0, kWidth, kHeight});
    DrawContext context(back.get(), whole, Point{0, 0});
    Image::Access access(back.get());
    for (auto _ : state) {
        context.rect(Rect{0, 0, kWidth, kHeight}, Color32::rgb(40, 40, 60), true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_BaselineFillScreenOnce);

void BM_BaselineMemcpyFrame(benchmark::State& state)
{
    std::vector<uint8_t> from(size_t{kWidth} * kHeight * 4, 0x5A);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_BaselineMemcpyFrame);

} // namespace
