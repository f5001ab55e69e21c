// kyvdemo script-views: the windows a player or designer reaches only
// through a network lobby or no key at all, each drawn alone over a sample
// session and written as "<png stem>-<view>.png": the connection and score
// lists, the multiplayer end screen, the trigger list, trigger and property
// dialogs, and the live trigger and variable views.
#include "ScriptViewsDemo.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "game/campaign/CampaignData.h"
#include "common/Language.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/net/Client.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/WMultiEndScreen.h"
#include "game/net/WPlayerList.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/window/WWindowManager.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerAction.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerProperty.h"
#include "game/gui/ingame/LiveViews.h"
#include "editor/trigger/WTriggerMenu.h"

using namespace halcyx;

namespace {

// A sample session: the client's lobby of three, the world's seats on two teams, a trigger script and variables.
void fillSession(kyv::Client& client, kyv::World& world)
{
    // The same three players are used twice: first as a lobby message given to the client, then as
    // the base for the world's seats. The caller must have created the world and the campaign data
    // already, since both are written here.
    kyv::LobbyStateMessage lobby;
    lobby.missionPath = "missions/demo/demo.mis";
    const char* names[] = {"Host", "Vesna", "Ortho"};
    for (int32_t i = 0; i < 3; ++i) {
        kyv::PlayerInfo info;
        // The first player takes the client's own id, which makes the local client the host of the
        // sample; the others get 41 and 42.
        info.playerId = i == 0 ? client.playerId() : 40 + i;
        info.setName(names[i]);
        info.colour = i * 3;
        info.active = 1;
        // The flags differ on purpose between players: the third is not in the game, and only the
        // first has its squad received and is loaded, so the lists have more than one state to
        // show.
        info.inGame = i != 2 ? 1 : 0;
        info.squadReceived = i == 0 ? 1 : 0;
        info.loaded = i == 0 ? 1 : 0;
        info.peer = static_cast<uint32_t>(i + 1);
        lobby.players.push_back(info);
    }
    // The lobby is turned into bytes and handed to the client's receive call, so the client gets
    // its state by the message path and not by direct assignment.
    const std::vector<uint8_t> bytes = lobby.toBytes();
    client.receive(bytes.data(), bytes.size(), Network::noPeer);

    world.teams[1].name = WideString("Ashen Wolves");
    world.teams[2].name = WideString("Iron Crows");
    // One entry is kept at index 0 so that the players pushed below land at 1 to 3, equal to their
    // playerIndex.
    world.players.resize(1);
    for (int32_t i = 0; i < 3; ++i) {
        kyv::Player player;
        player.playerIndex = i + 1;
        player.info = lobby.players[static_cast<size_t>(i)];
        // The copied lobby entry is adjusted for a running game: all three are in it, the first
        // two on team 1 and the third on team 2, the teams named above.
        player.info.inGame = 1;
        player.info.team = static_cast<uint16_t>(i == 2 ? 2 : 1);
        player.name = WideString(names[i]);
        player.setHuman();
        world.players.push_back(player);
    }
    world.header.gameType = 1;

    for (const char* name : {"before_first_tick", "guards_alerted", "reach_the_gate"}) {
        auto trigger = std::make_unique<kyv::Trigger>();
        trigger->setName(WideString(name));
        // A type without a registered prototype is skipped. Each trigger gets new instances, so no
        // two triggers share a property.
        for (const char* type : {"Center View", "Display World Text"})
            if (const kyv::TriggerProperty* prototype = kyv::TriggerProperty::findPrototype(WideString(type)))
                trigger->addProperty(prototype->newInstance());
        world.triggers.add(std::move(trigger));
    }
    // One trigger is marked as fired so that the views have both kinds to show. The same index is
    // picked again below for the trigger and property dialogs.
    world.triggers.triggerList()[1]->setTriggered(true);
    world.variables.set(WideString("GATE_OPEN"), WideString("FALSE"));
    world.variables.set(WideString("ALARMS"), WideString("2"));
    // This variable goes into the campaign's set, apart from the two in the world's own set above.
    kyv::campaignData->variables.set(WideString("QUARROWBY_EXISTS"), WideString("TRUE"));
    world.timers.setTimer(WideString("reinforcements"), 90, true);
}

} // namespace

int runScriptViewsDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "script-views.png";
    if (!demo::parseOptions("script-views", argc, argv, options))
        return 2;
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo script-views: --data <data-folder> is needed for the pictures\n");
        return 2;
    }
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("script-views", options.dataFolder))
        return 1;
    // Without the text file the language is simply not loaded and the demo carries on.
    if (fileManager.exists(WideString("locale/gui/gui_text.txt")))
        kyv::language.load(WideString("locale"));
    kyv::registerEntityClasses();
    // World and campaign data are globals that fillSession writes to, so both exist before it is
    // called.
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    kyv::campaignData = std::make_unique<kyv::CampaignData>();

    // Each view's name is added to this stem: "out/a.png" gives "out/a-scores.png". A path without
    // the ending is used whole, and so is a bare ".png", because the length must exceed 4.
    const std::string stem = options.pngPath.size() > 4 && options.pngPath.ends_with(".png")
        ? options.pngPath.substr(0, options.pngPath.size() - 4)
        : options.pngPath;
    int result = 0;
    {
        WWindowManager& root = *screen.wm;
        auto* client = new kyv::Client(&root);
        kyv::World& world = *kyv::World::current;
        fillSession(*client, world);
        // A plain pointer into the world's trigger list. It stays usable because the world is
        // released only after the script has played.
        kyv::Trigger* trigger = world.triggers.triggerList()[1];
        const Rect dialogRect{50, 50, 750, 550};
        // The table holds functions that make windows, not the windows themselves, so a view comes
        // into being only when its step runs. The order here is the order of the pictures.
        const std::vector<std::pair<std::string, std::function<WWindow*()>>> views = {
            {"connection", [client] { return new kyv::WPlayerList(client, client, true); }},
            {"scores", [client] { return new kyv::WPlayerList(client, client, false); }},
            {"end", [client] { return new kyv::WMultiEndScreen(client, WideString("gui/back/winscreen.jpg"), true,
                                                               client); }},
            {"triggers", [&root, &world, dialogRect] { return new kyv::WTriggerMenu(&root, dialogRect, &world.triggers); }},
            {"trigger", [&root, trigger, dialogRect] {
                 auto* dialog = new kyv::WEditTriggerMenu(&root, dialogRect, trigger);
                 dialog->showActions(true);
                 return dialog;
             }},
            {"property", [&root, trigger, dialogRect] {
                 // The dialog is given a copy, so the trigger's own action is not the object being
                 // edited. Index 1 needs at least two actions in the list.
                 return new kyv::WEditTriggerPropertyMenu(&root, dialogRect, trigger->actionList()[1]->copy(), true);
             }},
            {"live-triggers", [&root] { return new kyv::WLiveTriggerMenu(&root); }},
            {"live-vars", [&root] { return new kyv::WLiveVarMenu(&root); }},
        };
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        // The steps run later, in play, so the current window is kept in a shared slot: the step
        // that makes it and the step that deletes it hold the same pointer.
        auto shown = std::make_shared<WWindow*>(nullptr);
        for (const auto& view : views) {
            const auto& [name, make] = view;
            script->then([shown, make = view.second] { *shown = make(); });
            script->wait(3);
            script->writePicture(*screen.display, stem + "-" + name + ".png", result);
            // Each window is deleted before the next one is made; otherwise the earlier view would
            // still be on screen in the following picture.
            script->then([shown] {
                delete *shown;
                *shown = nullptr;
            });
        }
        screen.play(*script);
        // The client goes after the last view that used it and before the world and campaign data.
        // The screen closes last, when no view is left.
        delete client;
    }
    kyv::campaignData.reset();
    kyv::World::current.reset();
    screen.close();
    return result;
}
