// kyvdemo render: the software render drawing the fixture view: 300 ground
// tiles lit corner by corner, 50 two-layer soldiers in team colours, boxes,
// and the probe crates of the render's tests in the top-left corner.
#include "RenderDemo.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DemoSupport.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

using namespace halcyx;

int runRenderDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "render.png";
    if (!demo::parseOptions("render", argc, argv, options))
        return 2;

    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    // The search path first: setting it replaces the devices, the fixture's among them.
    if (!options.dataFolder.empty())
        fileManager.setSearchPath(
            WideString::fromUtf8((std::filesystem::path(options.dataFolder) / "core").string().c_str()));

    fixture::FixtureView view;
    const auto start = std::chrono::steady_clock::now();
    view.draw();
    const auto end = std::chrono::steady_clock::now();
    std::printf("drew the fixture view in %.2f ms (caches filled on the way)\n",
                std::chrono::duration<double, std::milli>(end - start).count());

    const WideString fontPath("gui/font/normal.tga");
    if (!options.dataFolder.empty() && fileManager.exists(fontPath)) {
        Font* font = fontManager.createFont(WideString("font_normal"), 0, fontPath);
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
    fontManager.clear();
    return 0;
}
