#pragma once
// Shared pieces of the movie tests: a display over an image of the test's
// choosing and a window that keeps the regions it is asked to redraw.
#include <utility>
#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/math/Region.h"
#include "halcyx/movie/MoviePlayer.h"

namespace halcyx::test {

// A display whose back buffer is the test's image.
class ImageDisplay : public Display {
public:
    explicit ImageDisplay(RefPtr<Image> back) : back_(std::move(back)) {}

    void destroy() override {}
    bool setMode(const DisplayMode&) override { return true; }
    bool setMode(int32_t, int32_t, int32_t) override { return true; }
    void getModes(std::vector<DisplayMode*>&) override {}
    WideString preferredRenderName(bool) const override { return WideString("software"); }
    bool acceptsRenderDevice(bool, RenderDevice*) const override { return true; }
    Image* getBackBuffer() override { return back_.get(); }
    bool isReady() override { return true; }
    void present(const Region&, const Region*) override {}
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return true; }
    void lockBackBuffer() override {}
    void unlockBackBuffer() override {}

private:
    RefPtr<Image> back_;
};

// The window: keeps every region it is asked to redraw.
struct RecordingWindow : InvalidationTarget {
    std::vector<Region> regions;
    void invalidateArea(const Region& region) override { regions.push_back(region); }
};

} // namespace halcyx::test
