// kyvdemo editor: the world editor's main window over the generated demo
// mission, drawn through the software render: the menus, the mode boxes,
// the tile palette (or, with "--panel level", the level panel), the map with
// the editor's overlays and the height slider.
#include "EditorDemo.h"

#include <algorithm>
#include <cstdio>

#include "DemoSupport.h"
#include "common/Language.h"
#include "common/Options.h"
#include "editor/WEditorMain.h"
#include "editor/WEditorMap.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "halcyx/window/WWindowManager.h"

using namespace halcyx;

int runEditorDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "editor.png";
    // "--panel level" opens the editor in that panel's mode.
    std::string panel;
    bool panelNext = false;
    const auto extra = [&](const std::string& argument) {
        if (panelNext) {
            panel = argument;
            panelNext = false;
            return true;
        }
        panelNext = argument == "--panel";
        return panelNext;
    };
    if (!demo::parseOptions("editor", argc, argv, options, extra))
        return 2;
    if (panelNext || !(panel.empty() || panel == "level")) {
        std::fprintf(stderr, "kyvdemo editor: --panel takes \"level\"\n");
        return 2;
    }
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo editor: --data <data-folder> is needed for the demo mission\n");
        return 2;
    }
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("editor", options.dataFolder))
        return 1;
    if (fileManager.exists(WideString("locale/gui/gui_text.txt")))
        kyv::language.load(WideString("locale"));
    // The settings as a first start gives them (no settings file is read): the editor's view
    // fields, "Show Tile Graphic" among them, get their defaults only from this exchange.
    kyv::options.exchange();
    kyv::registerEntityClasses();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    RefPtr<SoftwareRender> render = makeRef<SoftwareRender>(screen.display.get(), nullptr);
    kyv::World::current->map().setRender(render.get());

    int result = 0;
    {
        WWindowManager& root = *screen.wm;
        auto* editor = new kyv::WEditorMain(&root, nullptr);
        if (!editor->load(WideString("missions/demo/demo.mis"), false)) {
            std::fprintf(stderr, "kyvdemo editor: cannot open missions/demo/demo.mis in %s\n",
                         options.dataFolder.c_str());
            result = 1;
        }
        if (panel == "level")
            editor->setMode(kyv::WEditorMain::LevelMode);
        // The view opens on the middle of the map's heights, above the demo's ground: the
        // picture looks at the middle of the placed tiles instead.
        MapManager& map = kyv::World::current->map();
        IntegerBox tiles{Integer3(0, 0, 0), Integer3(0, 0, 0)};
        bool any = false;
        map.forEachTile([&](MapObjectCore& t) {
            const Integer3& p = t.box.minimum;
            if (!any)
                tiles = IntegerBox{p, p};
            any = true;
            tiles.minimum = Integer3(std::min(tiles.minimum.x, p.x), std::min(tiles.minimum.y, p.y),
                                     std::min(tiles.minimum.z, p.z));
            tiles.maximum = Integer3(std::max(tiles.maximum.x, p.x), std::max(tiles.maximum.y, p.y),
                                     std::max(tiles.maximum.z, p.z));
        });
        if (any)
            editor->mapView()->centerOn(Vector3(static_cast<float>(tiles.minimum.x + tiles.maximum.x) * 0.125f,
                                                static_cast<float>(tiles.minimum.y) * 0.25f,
                                                static_cast<float>(tiles.minimum.z + tiles.maximum.z) * 0.125f));
        // The software render draws the tiles of the map it is attached to.
        render->attachMap(&map);
        editor->mapView()->invalidate();
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
        delete editor;
    }
    kyv::World::current->map().setRender(nullptr);
    kyv::World::current.reset();
    screen.close();
    return result;
}
