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
#include "game/gui/character/WMultiEquip.h"
#include "game/gui/character/WMultiRecruit.h"
#include "game/gui/character/WCharacter.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/image/Image.h"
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

// The start both demos share: the options with a second picture's flag, the
// screen with timers, the language, the race tables, the entity classes and a
// world. 0 when ready; else the exit code (2 for bad options, 1 for a failure).
int openGameDemo(const char* command, int argc, char** argv, const char* secondFlag, std::string& secondPng,
                 demo::DemoOptions& options, demo::DemoScreen& screen)
{
    const auto extra = [&](const std::string&) { return false; };
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == secondFlag && i + 1 < argc) {
            secondPng = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    if (!demo::parseOptions(command, static_cast<int>(rest.size()), rest.data(), options, extra))
        return 2;
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo %s: --data <data-folder> is needed\n", command);
        return 2;
    }
    screen.timers = true;
    if (!screen.open(command, options.dataFolder))
        return 1;
    kyv::language.load(WideString("locale"));
    if (!kyv::gameData.load()) {
        std::fprintf(stderr, "kyvdemo %s: the race tables cannot be read in %s\n", command, options.dataFolder.c_str());
        screen.close();
        return 1;
    }
    kyv::registerEntityClasses();
    kyv::World::current = std::make_unique<kyv::World>();
    return 0;
}

} // namespace

int runCharacterDemo(int argc, char** argv)
{
    std::string reviewPng = "review.png";
    demo::DemoOptions options;
    options.pngPath = "creation.png";
    demo::DemoScreen screen;
    if (const int failed = openGameDemo("character", argc, argv, "--review-png", reviewPng, options, screen))
        return failed;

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

namespace {

// A point of the picture and the colour range it must fall in (each channel within the bounds).
struct PictureProbe {
    const char* what;
    Point at;
    uint8_t low[3];
    uint8_t high[3];
};

// Checks the back buffer at each probe's point; says which fail and sets the result to 1.
void probePicture(Display& display, const std::vector<PictureProbe>& probes, int& result)
{
    Image* back = display.getBackBuffer();
    if (back == nullptr)
        return;
    for (const PictureProbe& probe : probes) {
        const Color32 c = back->readPixel(probe.at, nullptr);
        const uint8_t rgb[3] = {c.r, c.g, c.b};
        bool inside = true;
        for (int k = 0; k < 3; ++k)
            inside = inside && rgb[k] >= probe.low[k] && rgb[k] <= probe.high[k];
        std::printf("probe %s at (%d, %d): %d %d %d%s\n", probe.what, probe.at.x, probe.at.y, rgb[0], rgb[1], rgb[2],
                    inside ? "" : " (outside)");
        if (!inside)
            result = 1;
    }
}

} // namespace

int runSquadsDemo(int argc, char** argv)
{
    std::string equipPng = "equip.png";
    demo::DemoOptions options;
    options.pngPath = "select.png";
    demo::DemoScreen screen;
    if (const int failed = openGameDemo("squads", argc, argv, "--equip-png", equipPng, options, screen))
        return failed;
    kyv::World::current->reset();

    int result = 0;
    {
        auto client = std::make_unique<kyv::Client>(screen.wm.get());
        client->gameOptions().gamePoints = 1000;
        client->gameOptions().maxSquadMembers = 4;
        client->gameOptions().squadSelectTime = 300;
        std::vector<kyv::EntityHandle> offered;
        for (const char* name : {"Ivo Voss", "Mara Kestrel", "Oskar Brandt"}) {
            kyv::Actor& stock = character("KYV", name);
            stock.setDisplayName(WideString(name));
            stock.markStockCharacter();
            offered.push_back(stock.handle());
        }
        kyv::Actor& made = character("KYV", "Tamsin");
        made.setDisplayName(WideString("Tamsin Ashgrove"));
        const kyv::EntityHandle equipped = made.handle();
        // The catalogue is built here: its wait window would run the script's next steps while it loads.
        kyv::WMultiEquip::buildCatalogue(nullptr);
        kyv::WMultiRecruit* select = nullptr;
        kyv::WMultiEquip* equip = nullptr;
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->then([&] {
            select = new kyv::WMultiRecruit(*client, offered);
            // Two stock characters taken into the squad.
            for (int32_t row : {0, 1}) {
                select->listBox()->selectIndex(row, false);
                select->onAddPressed();
            }
        });
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        script->then([&] {
            // The squad panel's first two portraits show the characters' faces; the third is empty.
            probePicture(*screen.display,
                         {{"first squad portrait's face", Point{663, 140}, {55, 40, 20}, {140, 110, 60}},
                          {"second squad portrait's face", Point{743, 140}, {55, 40, 20}, {140, 110, 60}},
                          {"empty third squad slot", Point{663, 270}, {35, 40, 45}, {85, 90, 95}}},
                         result);
            select->close(kExitCancel);
            equip = new kyv::WMultiEquip(client.get(), equipped);
        });
        script->wait(4);
        script->writePicture(*screen.display, equipPng, result);
        script->then([&] {
            // The catalogue's first item described under its green title rule; the character's face.
            probePicture(*screen.display,
                         {{"catalogue item's title rule", Point{500, 52}, {110, 190, 80}, {150, 240, 115}},
                          {"character's face", Point{100, 80}, {55, 40, 20}, {150, 120, 75}}},
                         result);
            equip->close(kExitCancel);
            screen.app.quit();
        });
        screen.play(*script);
        client.reset();
    }
    kyv::WMultiEquip::catalogue() = kyv::EntityHandle();
    kyv::World::current.reset();
    kyv::gameData.release();
    screen.close();
    return result;
}
