// Every way a session ends with the loot panel open: the player clicked Take
// All on an ammunition box, then quits, presses F9 or Ctrl+L and loads, or
// the mission ends, or the network game is decided. As the front end goes on
// after a session, the client goes once its run has returned and the window
// manager polls afterwards. The in-game window and its panels go while the
// client is whole, and no order reaches a client going or gone (the
// sanitizer build reports any use of its freed memory).
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/EndScreenRequest.h"
#include "game/gui/ingame/WLoot.h"
#include "game/gui/saveload/PendingSaveGame.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/net/GameCommand.h"
#include "game/world/WorldHandler.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/MenuKit.h"
#include "tests/support/window/WindowLifeline.h"

namespace ingametest {
namespace {

// The box's rounds and the box itself, whose inventory lists them.
class LootEndRounds : public Entity {
public:
    bool isLootable() override { return true; }
    bool isCollectable() override { return true; }
    bool isAmmo() override { return true; }
};

class LootEndBox : public TestUnit {
public:
    void listItems(std::vector<EntityHandle>& out) override { out = items; }
    std::vector<EntityHandle> items;
};

class LootSessionEndTest : public MenuFixture {
protected:
    LootSessionEndTest()
    {
        pendingSaveGame = WideString();
        std::filesystem::create_directories(folder / "user/save");
        writeFile("user/save/quicksave.sav", "saved");
        writeFile("keys.cfg", "{F9} = {quickLoad}\n{<ctrl>L} = {load}\n");
        Client::setCommandObserver([this](const GameCommand& command) {
            (clientGoing ? late : given).push_back(command.code);
        });
    }
    ~LootSessionEndTest() override
    {
        Client::setCommandObserver({});
        pendingSaveGame = WideString();
        showDeathScreen = showFailScreen = showWinScreen = false;
    }

    // A fresh session's client, world seats, a selected squad member beside a box of rounds and the window
    // past its opening cooldown; the box's loot panel opened as the world opens it, and Take All clicked.
    WGameMain& lootingSession(bool network)
    {
        client = std::make_unique<Client>(&bed.manager());
        client->setAllLoaded(true);
        seatPlayers();
        world().multiplayer = network ? 1 : 0;
        TestUnit* member = addUnit(Local);
        member->setSelected(true, 1);
        auto* box = static_cast<LootEndBox*>(world().entities().addEntity(std::make_unique<LootEndBox>()));
        box->actor = false;
        box->items.push_back(world().entities().addEntity(std::make_unique<LootEndRounds>())->handle());
        WGameMain& screen = openMain();
        bed.frames(10);
        world().handler->openLoot(member->handle(), box->handle());
        EXPECT_EQ(screen.mode(), WGameMain::ModeLoot);
        if (WLoot* loot = screen.lootPanel())
            loot->onTakeAll(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
        return screen;
    }

    bool clientGoing = false;
    std::vector<uint8_t> given; // orders queued while the client was there
    std::vector<uint8_t> late;  // orders queued to a client going or gone
};

TEST_F(LootSessionEndTest, EveryWayASessionEndsWithTheLootPanelOpenLeavesNothingReachingAGoneClient)
{
    constexpr halcyx::KeyModifiers ctrl = halcyx::kModCtrl | halcyx::kModLeftCtrl;
    const auto key = [](const char* name) { return WGameMain::keyCodeFromName(WideString(name)); };
    struct Row {
        const char* ending;
        bool network;
        // Ends the session from the running window; false when the window stays open (a quit ends the modal
        // runs without closing it).
        std::function<bool(WGameMain&)> end;
    };
    const Row rows[] = {
        {"quit (the window's close, SIGTERM)", false,
         [&](WGameMain&) {
             bed.app().quit();
             return false;
         }},
        {"F9", false,
         [&](WGameMain& screen) {
             screen.onKeyPress(key("F9"), 0, 0);
             return true;
         }},
        {"Ctrl+L and a saved game chosen", false,
         [&](WGameMain& screen) {
             bed.input().idle(2).then([&] {
                 for (halcyx::WWindow* over : {static_cast<halcyx::WWindow*>(client.get()),
                                               static_cast<halcyx::WWindow*>(&screen)})
                     if (auto* load = childOf<WSaveLoad>(over)) {
                         load->chosenPath = WideString("user/save/quicksave.sav");
                         load->close(halcyx::kExitOk);
                         return;
                     }
             });
             screen.onKeyPress(key("L"), 0, ctrl);
             return true;
         }},
        {"the mission ends", false,
         [&](WGameMain&) {
             world().endMission(MissionExit::MainMenu);
             return true;
         }},
        {"a network game decided", true,
         [&](WGameMain&) {
             world().outcomeTick = 160;
             player(Local).hasWon = 1;
             world().endMission(MissionExit::WinScreen);
             return true;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ending);
        clientGoing = false;
        given.clear();
        late.clear();
        pendingSaveGame = WideString();
        WGameMain& screen = lootingSession(row.network);
        const windowtest::WindowLifeline screenAlive(&screen);
        ASSERT_EQ(given.size(), 1u) << "Take All reached the client";
        ASSERT_EQ(given.front(), static_cast<uint8_t>(GameCommand::TakeAll));

        const bool closes = row.end(screen);
        EXPECT_EQ(screen.isClosing(), closes);
        // The run has returned (a network game's host leaves it with the lobby's run): the front end's client
        // goes, then the window manager polls again.
        main = nullptr;
        clientGoing = true;
        client.reset();
        EXPECT_FALSE(screenAlive.alive()) << "the window went with its client";
        bed.app().setExitCode(0);
        bed.frames(2);
        EXPECT_TRUE(late.empty()) << "an order given to a client going or gone";
        EXPECT_EQ(WGameMain::current, nullptr);
    }
}

} // namespace
} // namespace ingametest
