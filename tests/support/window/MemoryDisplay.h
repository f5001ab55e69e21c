#pragma once
// A display whose back buffer is a 32-bit image in memory. It writes down
// what the window manager asks of it (the regions presented, the cursor
// handed over, lock brackets) and can stand for a display with a cursor of
// its own or one rendered in hardware. Its draw contexts are plain ones, or
// recording ones once a log is given.
#include <memory>
#include <vector>

#include "halcyx/display/Cursor.h"
#include "halcyx/display/Display.h"
#include "halcyx/image/Image32.h"
#include "tests/support/window/RecordingDrawContext.h"

namespace windowtest {

using namespace halcyx;

class MemoryDisplay : public Display {
public:
    // A back buffer of the size, cleared to opaque black.
    explicit MemoryDisplay(int32_t width = 800, int32_t height = 600);

    void destroy() override;
    bool setMode(const DisplayMode& mode) override;
    // Makes a new back buffer of the size (any depth) and sends "display change".
    bool setMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    void getModes(std::vector<DisplayMode*>& modes) override;
    bool isHardwareRendering() const override { return hardwareRendering; }
    WideString preferredRenderName(bool wantHardware) const override;
    bool acceptsRenderDevice(bool wantHardware, RenderDevice* device) const override;
    bool setCursor(Cursor* cursor) override;
    void setCursorThreaded(bool threaded) override { cursorThreaded = threaded; }
    void setMouseCapture(bool captured) override { mouseCaptured = captured; }
    bool supportsDisplayCursor() const override { return hasDisplayCursor; }
    Image* getBackBuffer() override { return back_.get(); }
    bool isReady() override { return ready; }
    // Keeps a copy of the region (and of the region left out, when given).
    void present(const Region& dirty, const Region* leaveOut) override;
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return fullscreen; }
    std::unique_ptr<DrawContext> createDrawContext(Image* target, const Region& region, const Point& origin) override;
    void lockBackBuffer() override;
    void unlockBackBuffer() override;

    // Fills the back buffer with a colour.
    void fill(const Color32& colour);
    // The back buffer's pixel (opaque black outside).
    Color32 pixel(int32_t x, int32_t y) const;
    // Contexts made from now on log into the log (null: plain contexts again).
    void recordInto(std::shared_ptr<DrawLog> log) { log_ = std::move(log); }

    // What the display was asked, for the tests to look at and reset.
    std::vector<Region> presented;   // every region presented, in order
    int32_t leaveOutCount = 0;       // presents that named a region to leave out
    std::vector<Cursor*> cursorsSet; // every cursor handed over (null: hidden)
    bool cursorThreaded = false;
    bool mouseCaptured = false;
    bool fullscreen = false;
    int32_t lockDepth = 0;
    int32_t lockCount = 0;
    // Settings.
    bool hardwareRendering = false;
    bool hasDisplayCursor = false;
    bool ready = true;

private:
    RefPtr<Image32> back_;
    std::shared_ptr<DrawLog> log_;
};

} // namespace windowtest
