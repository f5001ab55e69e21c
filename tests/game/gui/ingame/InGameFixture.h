#pragma once
// What the in-game window tests share: a window test bed with a running time
// manager, a scratch folder the file manager searches (for binding files),
// a current world with the "no player" record, the local player (record 1,
// the client's player id) and another player, units of either squad whose
// answers the test sets, bare actors of a race, and the in-game main window
// over the client.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/campaign/CampaignData.h"
#include "common/Options.h"
#include "game/core/Attributes.h"
#include "game/core/ShippedKeyBindings.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/net/Client.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/time/TimeManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace ingametest {

using namespace kyv;
using halcyx::WideString;

// A unit whose answers the test sets: an actor of a player, alive, with a
// race, a brain, and a target when it is a brain.
class TestUnit : public Entity {
public:
    bool isActor() override { return actor; }
    bool isAlive() override { return alive; }
    bool isMale() override { return male; }
    const Attributes* getAttributes() override { return &attributes; }
    EntityHandle getBrain() override { return brain; }
    bool isEngaged() override { return engaged; }
    EntityHandle getTarget() override { return target; }
    void setOwner(int32_t player) { playerIndex_ = player; }

    bool actor = true;
    bool alive = true;
    bool male = true;
    bool engaged = false;
    Attributes attributes;
    EntityHandle brain;
    EntityHandle target;
};

class InGameFixture : public ::testing::Test {
protected:
    // Player records: 0 none, 1 the local player, 2 another seat.
    static constexpr int32_t Local = 1;
    static constexpr int32_t Other = 2;

    InGameFixture()
    {
        halcyx::setReportSink([](const char*) {});
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        folder = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder.string().c_str()));
        options.keyBindings = WideString("keys.cfg");
        // The bindings the game's data folder holds; a test that binds keys of its own writes over them.
        writeFile("keys.cfg", shippedKeyBindingsText());
        options.messageFlow = 2;
        registerEntityClasses();
        World::clearMessageQueue();
        World::current = std::make_unique<World>();
        world().reset();
        campaignData = std::make_unique<CampaignData>();
        client = std::make_unique<Client>(&bed.manager());
        client->setAllLoaded(true);
        seatPlayers();
    }

    ~InGameFixture() override
    {
        closeMain();
        client.reset();
        campaignData.reset();
        World::current.reset();
        World::clearMessageQueue();
        halcyx::fileManager.setSearchPath(WideString());
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::setReportSink(nullptr);
    }

    World& world() { return *World::current; }
    // The current world's player records: none, the local player and another human seat.
    void seatPlayers()
    {
        world().players.clear();
        for (int32_t i = 0; i < 3; ++i) {
            Player player;
            player.playerIndex = i;
            player.info.playerId = i == Local ? client->playerId() : 100 + i;
            player.setHuman();
            world().players.push_back(player);
        }
    }
    Player& player(int32_t index) { return world().players[static_cast<size_t>(index)]; }

    // The in-game main window over the client.
    WGameMain& openMain()
    {
        main = new WGameMain(client.get(), client.get());
        return *main;
    }
    // Deletes the window, or lets the window manager do it when it closed itself (either replaces the world).
    void closeMain()
    {
        // A window that closed itself goes at the window manager's next poll.
        if (main != nullptr && main->isClosing())
            bed.frames(1);
        else
            delete main;
        main = nullptr;
    }

    // A unit of the player, added to its squad unless told otherwise.
    TestUnit* addUnit(int32_t owner, bool member = true)
    {
        auto* unit = static_cast<TestUnit*>(world().entities().addEntity(std::make_unique<TestUnit>()));
        unit->setOwner(owner);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        if (member)
            player(owner).members.push_back(unit->handle());
        return unit;
    }

    // A bare actor of the race without a history (what a creation screen starts from).
    Actor& addBlank(const WideString& race)
    {
        auto* actor = static_cast<Actor*>(world().entities().addEntity(std::make_unique<Actor>()));
        actor->init();
        actor->setItemType(race);
        ActorAttributes blocks;
        blocks.initForRace(race);
        actor->setBaseAttributes(blocks.base);
        return *actor;
    }
    Actor& addBlank(const char* race) { return addBlank(WideString(race)); }

    // Writes a file into the scratch folder.
    void writeFile(const std::string& name, const std::string& text) const
    {
        halcyx::test::writeBytes(folder / name, text);
    }

    windowtest::WindowTestBed bed;
    std::filesystem::path folder;
    std::unique_ptr<Client> client;
    WGameMain* main = nullptr;
};

} // namespace ingametest
