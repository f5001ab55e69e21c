// kyvdemo render: the software render drawing the fixture view: 300 ground
// tiles lit corner by corner, 50 two-layer soldiers in team colours, boxes,
// and the probe crates of the render's tests in the top-left corner.
#include "RenderDemo.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/halcyx/software/SoftwareRenderFixture.h"

using namespace halcyx;

int runRenderDemo(int argc, char** argv)
{
    std::string pngPath = "render.png";
    std::string dataFolder;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            pngPath = argv[++i];
        } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            dataFolder = argv[++i];
        } else {
            std::fprintf(stderr, "kyvdemo render: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    // The search path first: setting it replaces the devices, the fixture's among them.
    if (!dataFolder.empty())
        fileManager.setSearchPath(WideString::fromUtf8((std::filesystem::path(dataFolder) / "core").string().c_str()));

    fixture::FixtureView view;
    const auto start = std::chrono::steady_clock::now();
    view.draw();
    const auto end = std::chrono::steady_clock::now();
    std::printf("drew the fixture view in %.2f ms (caches filled on the way)\n",
                std::chrono::duration<double, std::milli>(end - start).count());

    const WideString fontPath("gui/font/normal.tga");
    if (!dataFolder.empty() && fileManager.exists(fontPath)) {
        Font* font = fontManager.createFont(WideString("font_normal"), 0, fontPath);
        view.render().drawLabel(view.context(), font,
                                WideString("Software render: 300 tiles, 50 sprites, 4 boxes"),
                                Point{8, fixture::ViewHeight - 24}, ColorVector(0.95f, 0.9f, 0.6f));
    } else if (!dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo render: no font strip in %s, no caption\n", dataFolder.c_str());
    }

    Image32& frame = view.frame();
    std::vector<uint32_t> pixels(static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height()));
    for (int32_t y = 0; y < frame.height(); ++y)
        for (int32_t x = 0; x < frame.width(); ++x)
            pixels[static_cast<size_t>(y) * frame.width() + x] = frame.getPixel(Point{x, y}).value() & 0xFFFFFFu;
    if (!writeRgbPng(pngPath, frame.width(), frame.height(), pixels)) {
        std::fprintf(stderr, "kyvdemo render: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    std::printf("wrote %s\n", pngPath.c_str());
    fontManager.clear();
    return 0;
}
