#pragma once
// A world for the controller tests: a computer player 1 whose units carry
// recording brains, a human player 2 of another side, a game clock the test
// sets, sight the test decides and an AI table event list.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/EntityTable.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv::controllertest {

// A world whose sight between two entities the test decides.
class SightWorld : public World {
public:
    bool recordsSight(EntityHandle viewer, EntityHandle target) override
    {
        return sight.count({viewer.value(), target.value()}) != 0;
    }
    std::set<std::pair<uint32_t, uint32_t>> sight;
};

// A brain that keeps the events handed to it and may be asleep.
class RecordingBrain : public Entity, public GameEventReceiver {
public:
    void onGameEvent(const GameEvent& event) override { heard.push_back(event); }
    GameEventReceiver* gameEventReceiver() override { return this; }
    bool isSleeping() override { return sleeping; }
    void setSleeping(bool value) override { sleeping = value; }
    std::vector<GameEvent> heard;
    bool sleeping = false;
};

// A unit whose life, hiding and carried tag the test sets.
class TestUnit : public Entity {
public:
    bool isAlive() override { return alive; }
    bool isHidden() override { return hidden; }
    bool hasItemTagged(const halcyx::WideString& tag) override { return tag.compare(carries) == 0; }
    bool alive = true;
    bool hidden = false;
    halcyx::WideString carries;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reports().clear();
        halcyx::setReportSink(&ControllerTest::keepReport);
        previousLinks_ = EntityLinks::install(&EntityLinkService::standard());
        World::current = std::make_unique<SightWorld>();
        world().reset();
        world().players.resize(3);
        for (int32_t i = 0; i < 3; ++i)
            world().players[static_cast<size_t>(i)].playerIndex = i;
        controller = Controller::createInWorld();
        world().players[1].controller = controller->handle();
        world().players[1].setComputer(); // takes the controller above and sets its player index
        world().players[2].setHuman();
        world().gameTimeMs = 200000;
        gameData.events.clear();
        for (const char* name :
             {"seeTarget", "seeCorpse", "tookDamage", "hearCombat", "caughtThief", "overrideFlee", "seeTrap"})
            gameData.events.emplace_back(name);
    }
    void TearDown() override
    {
        gameData.release();
        World::current.reset();
        EntityLinks::install(previousLinks_);
        halcyx::setReportSink(nullptr);
    }

    SightWorld& world() { return static_cast<SightWorld&>(*World::current); }
    EntityTable& table() { return world().entities(); }

    // A unit of a player at a position; squad units get a recording brain and join the squad.
    TestUnit* addUnit(int32_t player, halcyx::Vector3 at)
    {
        auto* unit = static_cast<TestUnit*>(table().addEntity(std::make_unique<TestUnit>()));
        unit->setPlayerIndex(player);
        unit->position = at;
        if (player == 1) {
            auto* brain = static_cast<RecordingBrain*>(table().addEntity(std::make_unique<RecordingBrain>()));
            unit->setAttached(brain->handle());
            brain->setAttached(unit->handle());
            world().players[1].members.push_back(unit->handle());
        }
        return unit;
    }
    static RecordingBrain& brainOf(Entity* unit) { return *static_cast<RecordingBrain*>(unit->attached().get()); }

    // An event stamped with the current game clock.
    static GameEvent event(const char* name, Entity* origin, Entity* subject, float strength = 1.0f)
    {
        return GameEvent(halcyx::WideString(name), origin != nullptr ? origin->handle() : EntityHandle(),
                         subject != nullptr ? subject->handle() : EntityHandle(),
                         subject != nullptr ? subject->position : halcyx::Vector3(), strength);
    }

    static std::string& reports()
    {
        static std::string text;
        return text;
    }
    static void keepReport(const char* line) { reports() += line; }

    Controller* controller = nullptr;

private:
    EntityLinks* previousLinks_ = nullptr;
};

} // namespace kyv::controllertest
