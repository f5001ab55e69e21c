// kyvdemo entity-editor, sprite-editor and tile-editor: the asset editors drawn headless.
#include "AssetEditorsDemo.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "common/Language.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/window/WWindowManager.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WSpriteEditor.h"
#include "halcyx/image/Image32.h"
#include "tile/TileImport.h"
#include "tile/WTileAnimation.h"
#include "tile/WTileMain.h"

using namespace halcyx;

namespace {

// The demo's options and "--frame=N".
bool parseWithFrame(const char* name, int argc, char** argv, demo::DemoOptions& options, int32_t& frame)
{
    return demo::parseOptions(name, argc, argv, options, [&](const std::string& a) {
        if (a.rfind("--frame=", 0) != 0)
            return false;
        frame = std::atoi(a.c_str() + 8);
        return true;
    });
}

} // namespace

int runEntityEditorDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "entity_editor.png";
    if (!demo::parseOptions("entity-editor", argc, argv, options))
        return 2;
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("entity-editor", options.dataFolder))
        return 1;
    kyv::language.load(WideString("locale"));
    kyv::registerEntityClasses();
    kyv::World::current = std::make_unique<kyv::World>();
    int result = 0;
    {
        WWindowManager& root = *screen.wm;
        auto* editor = new kyv::WEntityEditor(&root, Rect{0, 0, root.width(), root.height()}, nullptr);
        editor->setFolder(WideString("entities/actors/.ent"));
        editor->fillFileList();
        const auto& rows = editor->fileList()->getItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->text() == WideString("soldier_leather"))
                editor->fileList()->selectIndex(static_cast<int32_t>(i), true);
        editor->openSelectedFile();
        if (editor->entity() == nullptr) {
            std::fprintf(stderr, "kyvdemo entity-editor: entities/actors/soldier_leather.ent cannot be read\n");
            result = 1;
        }
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
    }
    screen.close();
    kyv::World::current.reset();
    return result;
}

int runSpriteEditorDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "sprite_editor.png";
    int32_t frame = 2;
    if (!parseWithFrame("sprite-editor", argc, argv, options, frame))
        return 2;
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("sprite-editor", options.dataFolder))
        return 1;
    kyv::language.load(WideString("locale"));
    int result = 0;
    {
        WWindowManager& root = *screen.wm;
        auto* editor = new kyv::WSpriteEditor(&root, Rect{0, 0, root.width(), root.height()}, nullptr);
        editor->setOpenPath(WideString("sprites/units/soldier.spr"));
        if (!editor->readFile()) {
            std::fprintf(stderr, "kyvdemo sprite-editor: sprites/units/soldier.spr cannot be read\n");
            result = 1;
        } else {
            const int32_t walk = std::max(0, editor->sprite()->findSequence(WideString("walk")));
            editor->fillSequenceList(walk, frame);
            editor->preview()->rotation = 2;
        }
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
    }
    screen.close();
    return result;
}

namespace {

// Frame f of a rendered barrel: a lit body that rises by one pixel a frame, its lid blinking.
RefPtr<Image32> barrelFrame(int32_t f)
{
    RefPtr<Image32> image = makeRef<Image32>(Size{48, 56});
    for (int32_t y = 0; y < 56; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            const bool body = x >= 12 && x < 36 && y >= 14 - f && y < 50 - f;
            const bool lid = body && y < 20 - f;
            const uint8_t shade = static_cast<uint8_t>(90 + 3 * (x - 12));
            image->setPixel(Point{x, y}, !body ? Color32::rgb(0, 0, 0, 0)
                                : lid      ? Color32::rgb(f % 2 ? 220 : 160, 200, 60)
                                           : Color32::rgb(shade, shade / 2, 30));
        }
    return image;
}

} // namespace

int runTileEditorDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "tile_editor.png";
    int32_t frame = 2;
    if (!parseWithFrame("tile-editor", argc, argv, options, frame))
        return 2;
    demo::DemoScreen screen;
    if (!screen.open("tile-editor", options.dataFolder))
        return 1;
    kyv::language.load(WideString("locale"));
    int result = 0;
    {
        WWindowManager& root = *screen.wm;
        auto* editor = new kyv::WTileMain(&root, Rect{0, 0, root.width(), root.height()}, nullptr);
        std::vector<RefPtr<Image32>> frames;
        std::vector<Image*> pictures;
        for (int32_t f = 0; f < 4; ++f) {
            frames.push_back(barrelFrame(f));
            pictures.push_back(frames.back().get());
        }
        kyv::TileConfig config;
        config.box = Integer3(4, 5, 4);
        config.foot = Point{24, 50};
        config.type = 2;
        config.material = 2;
        kyv::TilePair tile;
        if (!kyv::buildTile(config, pictures, tile)) {
            std::fprintf(stderr, "kyvdemo tile-editor: the frames do not make a tile\n");
            result = 1;
        } else {
            editor->showTile(tile);
            editor->preview()->setFrameNumber(frame);
        }
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
    }
    screen.close();
    return result;
}
