// kyvdemo editor: the world editor's main window over the generated demo
// mission, drawn through the software render: the menus, the mode boxes,
// the tile palette, the map with the editor's overlays and the height slider.
#include "EditorDemo.h"

#include <cstdio>

#include "DemoSupport.h"
#include "common/Language.h"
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
    if (!demo::parseOptions("editor", argc, argv, options))
        return 2;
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
        // The software render draws the tiles of the map it is attached to.
        render->attachMap(&kyv::World::current->map());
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
