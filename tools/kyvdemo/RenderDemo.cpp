// kyvdemo render: the software render drawing the fixture view: 300 ground
// tiles lit corner by corner, 50 two-layer soldiers in team colours, boxes,
// and the probe crates of the render's tests in the top-left corner. With
// --hardware the hardware render draws the same view on the platform's
// drawing service (a software GL counts as hardware here).
#include "RenderDemo.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DemoSupport.h"
#include "PngWriter.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/renders/RenderManager.h"
#include "tests/halcyx/renders/directx7/HardwareRenderFixture.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

using namespace halcyx;

namespace {

// The view through the hardware render, read back from the device.
int drawHardware(const demo::DemoOptions& options)
{
    // The switches below are set before the render manager is created and the display opened, so
    // that both steps run with them in place.
    demo::useOffscreenWithoutDesktop();
    eventManager.setCreated(true);
    hardwareRendering = true;
    softwareDeviceCountsAsHardware = true;
    fullscreenOption = false;
    frameSleepMilliseconds = -1;
    if (!renderManager.create()) {
        std::fprintf(stderr, "kyvdemo render: no render devices\n");
        return 1;
    }
    RefPtr<Display> display = fixture::openDisplay();
    if (!display) {
        std::fprintf(stderr, "kyvdemo render: no display\n");
        return 1;
    }
    // A failed write is kept here instead of returning at once, so the display is still taken down
    // in order. The inner block ends the view's life before the display it was built on is
    // released.
    int result = 0;
    {
        fixture::HardwareView view(*display);
        if (view.render() == nullptr) {
            std::fprintf(stderr, "kyvdemo render: the display has no hardware render\n");
            return 1;
        }
        // Only the draw call is timed, not the setup of device and display. It is the view's first
        // frame, so the figure includes work that a later frame might not repeat.
        const auto start = std::chrono::steady_clock::now();
        const std::vector<uint32_t> frame = view.draw();
        const auto end = std::chrono::steady_clock::now();
        std::printf("drew the fixture view through the hardware render in %.2f ms (textures made on the way)\n",
                    std::chrono::duration<double, std::milli>(end - start).count());
        // The PNG writer takes 0x00RRGGBB, so the top byte of each pixel is cleared: 0xFF102030
        // becomes 0x00102030.
        std::vector<uint32_t> rgb(frame.size());
        for (size_t i = 0; i < frame.size(); ++i)
            rgb[i] = frame[i] & 0xFFFFFFu;
        // An empty frame shares the message of a failed write. The writer also refuses a frame
        // whose pixel count is not exactly width times height.
        if (frame.empty() || !writeRgbPng(options.pngPath, fixture::ViewWidth, fixture::ViewHeight, rgb)) {
            std::fprintf(stderr, "kyvdemo render: cannot write %s\n", options.pngPath.c_str());
            result = 1;
        } else {
            std::printf("wrote %s\n", options.pngPath.c_str());
        }
    }
    // This reference is dropped before the manager is destroyed; the other order would leave it
    // pointing at a display whose manager is gone.
    display.reset();
    displayManager.destroy();
    return result;
}

} // namespace

int runRenderDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "render.png";
    bool hardware = false;
    // The extra handler answers true only for --hardware, after noting it, and false for
    // everything else.
    if (!demo::parseOptions("render", argc, argv, options, [&hardware](const std::string& a) {
            if (a != "--hardware")
                return false;
            hardware = true;
            return true;
        }))
        return 2;

    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    // The search path first: setting it replaces the devices, the fixture's among them.
    if (!options.dataFolder.empty())
        fileManager.setSearchPath(
            WideString::fromUtf8((std::filesystem::path(options.dataFolder) / "core").string().c_str()));

    // The hardware path leaves here with its own exit code, so it never builds the software
    // fixture and draws no caption.
    if (hardware)
        return drawHardware(options);

    fixture::FixtureView view;
    // The clock starts after the fixture is built, so the time covers drawing alone, cache filling
    // included.
    const auto start = std::chrono::steady_clock::now();
    view.draw();
    const auto end = std::chrono::steady_clock::now();
    std::printf("drew the fixture view in %.2f ms (caches filled on the way)\n",
                std::chrono::duration<double, std::milli>(end - start).count());

    // The caption is optional. Without a data folder it is left out silently; with a folder that
    // lacks the font a note goes to stderr, and the picture is still written and the exit code
    // stays 0.
    const WideString fontPath("gui/font/normal.tga");
    if (!options.dataFolder.empty() && fileManager.exists(fontPath)) {
        Font* font = fontManager.createFont(WideString("font_normal"), 0, fontPath);
        // The label goes into the same frame after the timed draw, so it lies over the scene and
        // does not count in the time. In the 600-pixel frame its y is 576.
        view.render().drawLabel(view.context(), font, WideString("Software render: 300 tiles, 50 sprites, 4 boxes"),
                                Point{8, fixture::ViewHeight - 24}, ColorVector(0.95f, 0.9f, 0.6f));
    } else if (!options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo render: no font strip in %s, no caption\n", options.dataFolder.c_str());
    }

    if (!demo::writeImagePng(view.frame(), options.pngPath)) {
        std::fprintf(stderr, "kyvdemo render: cannot write %s\n", options.pngPath.c_str());
        return 1;
    }
    std::printf("wrote %s\n", options.pngPath.c_str());
    // The fonts are released only after the caption has been drawn and the picture written.
    fontManager.clear();
    return 0;
}
