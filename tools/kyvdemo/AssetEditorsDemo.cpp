// kyvdemo entity-editor and sprite-editor: the two asset editors drawn headless.
#include "AssetEditorsDemo.h"

#include <cstdio>
#include <string>

#include "DemoSupport.h"
#include "common/Language.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/window/WWindowManager.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WSpriteEditor.h"

using namespace halcyx;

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
    const bool parsed = demo::parseOptions("sprite-editor", argc, argv, options, [&](const std::string& a) {
        if (a.rfind("--frame=", 0) != 0)
            return false;
        frame = std::atoi(a.c_str() + 8);
        return true;
    });
    if (!parsed)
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
