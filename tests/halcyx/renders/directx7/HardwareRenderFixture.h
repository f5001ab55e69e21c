#pragma once
// The software render's fixture view drawn by the hardware render: a window
// display of the platform (DirectDraw 7 with the drawing service as its 3D
// device when hardware rendering is on), the render the render manager makes
// for it, and the same map, scene and frame order as the software view.
// Header only, for the tests, the benchmark and the demonstration tool.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/RenderList.h"
#include "halcyx/renders/RenderManager.h"
#include "halcyx/renders/directx7/DirectX7Render.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace halcyx::fixture {

// The background of the view, as the software view clears it.
constexpr uint32_t BackgroundArgb = 0xFF181C24u;

// A windowed display of the view's size from the display manager (created
// on the way), active; null when none can be made.
inline RefPtr<Display> openDisplay()
{
    if (!displayManager.create())
        return nullptr;
    RefPtr<Display> display = displayManager.createDisplay(WideString());
    if (!display || !display->setMode(ViewWidth, ViewHeight, 0))
        return nullptr;
    static_cast<Win32WindowDisplay&>(*display).window().setActive(true);
    return display;
}

// The fixture view drawn by the hardware render on a DirectDraw 7 display:
// the same map, scene and frame order as the software render's view.
class HardwareView {
public:
    explicit HardwareView(Display& display) : display_(dynamic_cast<DD7Display*>(&display))
    {
        defaultCornerLights =
            CornerLights{ColorVector::white, ColorVector::white, ColorVector::white, ColorVector::white};
        files_ = makeRef<MemoryFiles>();
        fileManager.addDevice(files_.get());
        content_ = makeContent(map_, *files_);
        makeScene(content_, scene_);
        if (display_ == nullptr)
            return;
        RefPtr<Render> made = renderManager.createRender(display_, true);
        render_ = RefPtr<DirectX7Render>(dynamic_cast<DirectX7Render*>(made.get()));
        if (!render_)
            return;
        render_->attachMap(&map_);
        render_->setViewportCentered(Rect{0, 0, ViewWidth, ViewHeight});
    }
    ~HardwareView()
    {
        render_.reset();
        fileManager.removeDevice(files_.get());
    }
    HardwareView(const HardwareView&) = delete;
    HardwareView& operator=(const HardwareView&) = delete;

    // Draws the view as the map does, the background first, and flushes the
    // frame's labels; the frame read back from the device.
    std::vector<uint32_t> draw()
    {
        DirectX7Render& render = *render_;
        // A context for the frame: a rebuild of the display replaces its back buffer.
        Region whole;
        whole.addRect(Rect{0, 0, ViewWidth, ViewHeight});
        const std::unique_ptr<DrawContext> context =
            render.createDrawContext(display_->getBackBuffer(), whole, Point{0, 0});
        render.setContext(context.get());
        render.beginFrame();
        display_->device3D()->clear(nullptr, BackgroundArgb);
        for (TileRenderInfo& t : scene_.tiles)
            render.drawTile(t);
        for (SpriteRenderInfo& s : scene_.sprites)
            render.drawSprite(s);
        for (const Scene::Box& b : scene_.boxes)
            render.drawBox3D(b.box, scene_.projection, b.colour, b.filled);
        render.objectsDrawn();
        render.endFrame();
        render.setContext(nullptr);
        display_->renderList().flush(*display_);
        std::vector<uint32_t> pixels;
        display_->device3D()->readPixels(platform::PixelRect{0, 0, ViewWidth, ViewHeight}, pixels);
        return pixels;
    }

    DirectX7Render* render() const { return render_.get(); }
    DD7Display& display() const { return *display_; }
    Scene& scene() { return scene_; }
    const FixtureContent& content() const { return content_; }

private:
    DD7Display* display_;
    RefPtr<MemoryFiles> files_;
    FixtureMap map_;
    FixtureContent content_;
    Scene scene_;
    RefPtr<DirectX7Render> render_;
};

} // namespace halcyx::fixture
