#include "CharacterDemo.h"

#include <cstdio>
#include <memory>
#include <string>

#include "DemoSupport.h"
#include "common/Language.h"
#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/GameData.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/character/CharacterRules.h"
#include "game/gui/character/WCharacter.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"

using namespace halcyx;

namespace {

// An actor of the world, made a character of the race (and named) through the rules when asked.
kyv::Actor& character(const char* race, const char* name)
{
    auto* actor = static_cast<kyv::Actor*>(kyv::World::current->entities().addEntity(std::make_unique<kyv::Actor>()));
    actor->init();
    kyv::ActorAttributes scratch;
    kyv::AttributeChanges history;
    history.setRace(scratch, WideString(race), true);
    if (name != nullptr) {
        history.setName(scratch, WideString(name), true);
        actor->setCharacterChanges(history, true);
    } else {
        actor->setItemType(WideString(race));
        actor->setBaseAttributes(scratch.base);
    }
    return *actor;
}

} // namespace

int runCharacterDemo(int argc, char** argv)
{
    std::string reviewPng = "review.png";
    demo::DemoOptions options;
    options.pngPath = "creation.png";
    const auto extra = [&](const std::string&) { return false; };
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--review-png" && i + 1 < argc) {
            reviewPng = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    if (!demo::parseOptions("character", static_cast<int>(rest.size()), rest.data(), options, extra))
        return 2;
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo character: --data <data-folder> is needed\n");
        return 2;
    }
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("character", options.dataFolder))
        return 1;
    kyv::language.load(WideString("locale"));
    if (!kyv::gameData.load()) {
        std::fprintf(stderr, "kyvdemo character: the race tables cannot be read in %s\n", options.dataFolder.c_str());
        screen.close();
        return 1;
    }
    kyv::registerEntityClasses();
    kyv::World::current = std::make_unique<kyv::World>();

    int result = 0;
    {
        kyv::Actor& blank = character("Hornmaw", nullptr);
        kyv::Actor& made = character("KYV", "Tamsin");
        kyv::Attributes base = *made.getBaseAttributes();
        base.traits.values[kyv::Traits::Experience] = 12500;
        base.perks.ranks[0] = 1;
        base.skills.tags[0] = 1;
        made.setBaseAttributes(base);

        const kyv::EntityHandle newOne = blank.handle();
        const kyv::EntityHandle review = made.handle();
        kyv::WCharacter* open = nullptr;
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->then([&] {
            open = new kyv::WCharacter(screen.wm.get(), &newOne,
                                       kyv::character::Creation | kyv::character::NewCharacter);
        });
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        script->then([&] {
            open->close(kExitCancel);
            open = new kyv::WCharacter(screen.wm.get(), &review, 0);
        });
        script->wait(4);
        script->writePicture(*screen.display, reviewPng, result);
        script->then([&] {
            open->close(kExitCancel);
            screen.app.quit();
        });
        screen.play(*script);
    }
    kyv::World::current.reset();
    kyv::gameData.release();
    screen.close();
    return result;
}
