// kyvdemo map: the generated house drawn through the map view: one view
// update (roof probes, culling, lighting with sun shadows) and one full draw
// of the software render into a memory back buffer.
#include "MapDemo.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

using namespace halcyx;

namespace {

// Inside the house of the generated map (map units 36..60 by 36..54), on the ground storey's floor.
const Vector3 HouseFocus(12.0f, 0.25f, 11.25f);
// A low sun from the viewer's side, so that the walls and posts cast shadows a tile long.
const float LowSun[3] = {0.5f, -0.6f, 0.62449980f};

} // namespace

int runMapDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "map.png";
    std::string expected;
    const auto checksumOption = [&expected](const std::string& a) {
        const std::string prefix = "--checksum=";
        if (a.compare(0, prefix.size(), prefix) != 0)
            return false;
        expected = a.substr(prefix.size());
        return true;
    };
    if (!demo::parseOptions("map", argc, argv, options, checksumOption))
        return 2;
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo map: --data <data-folder> is needed for the generated map\n");
        return 2;
    }

    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    fileManager.setSearchPath(
        WideString::fromUtf8((std::filesystem::path(options.dataFolder) / "core").string().c_str()));
    defaultCornerLights = CornerLights{ColorVector::white, ColorVector::white, ColorVector::white, ColorVector::white};

    MapManager map;
    {
        BIStream in(fileManager.open(WideString("maps/one_region.map"), openRead).detach(), false);
        if (!in.good() || !map.read(in, nullptr, 0, 1, 1)) {
            std::fprintf(stderr, "kyvdemo map: cannot read maps/one_region.map in %s\n", options.dataFolder.c_str());
            return 1;
        }
    }

    RefPtr<fixture::MemoryDisplay> display = makeRef<fixture::MemoryDisplay>();
    RefPtr<SoftwareRender> render = makeRef<SoftwareRender>(display.get(), nullptr);
    map.setRender(render.get());
    render->attachMap(&map);
    render->setViewportCentered(Rect{0, 0, fixture::ViewWidth, fixture::ViewHeight});
    Region whole;
    whole.addRect(Rect{0, 0, fixture::ViewWidth, fixture::ViewHeight});
    DrawContext context(&display->image(), whole, Point{0, 0});
    // A new back buffer holds whatever its memory held: black where no tile is drawn.
    context.rect(Rect{0, 0, fixture::ViewWidth, fixture::ViewHeight}, Color32::black, true);
    render->setContext(&context);

    // The game's view: shadows on, roofs popping, no editor.
    mapViewOptions = MapViewOptions();
    map.setSunDirection(LowSun);
    map.cameraFocus = HouseFocus;
    map.projection().setOrigin(HouseFocus);
    map.resetView();
    const std::vector<MapEntity*> noObjects;
    map.updateView(render.get(), nullptr, 0, 1, nullptr, noObjects, nullptr);
    map.invalidateView();
    map.drawView(render.get(), nullptr);
    render->setContext(nullptr);

    const uint64_t checksum = fixture::frameChecksum(display->image());
    if (!demo::writeImagePng(display->image(), options.pngPath)) {
        std::fprintf(stderr, "kyvdemo map: cannot write %s\n", options.pngPath.c_str());
        return 1;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, checksum);
    std::printf("wrote %s\nframe checksum %s\n", options.pngPath.c_str(), text);
    map.setRender(nullptr);
    if (!expected.empty() && expected != text) {
        std::fprintf(stderr, "kyvdemo map: the frame's checksum %s differs from the expected %s\n", text,
                     expected.c_str());
        return 1;
    }
    return 0;
}
