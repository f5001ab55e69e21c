#pragma once
// A small world for the brain tests: a map, an entity table, a world time
// and game clock the test sets, and an AI table the test fills.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "halcyx/map/MapManager.h"

namespace braintest {

class BrainTestWorld : public kyv::EntityWorld {
public:
    BrainTestWorld()
    {
        map.reset();
        map.buildGrid(halcyx::IntegerBox{{-256, 0, -256}, {512, 256, 512}});
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return time; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    int64_t gameClockMs() const override { return clockMs; }

    float time = 10.0f;
    int64_t clockMs = 10000;
    kyv::EntityTable table;
    halcyx::MapManager map;
};

// An entity that keeps every event it is handed.
class EventSink : public kyv::Entity, public kyv::GameEventReceiver {
public:
    void onGameEvent(const kyv::GameEvent& event) override { events.push_back(event); }
    std::vector<kyv::GameEvent> events;
};

// Fills the AI table's event list (and clears it again at the end).
class AiTableScope {
public:
    explicit AiTableScope(std::vector<const char*> eventNames)
    {
        kyv::gameData.events.clear();
        for (const char* name : eventNames)
            kyv::gameData.events.emplace_back(name);
    }
    ~AiTableScope() { kyv::gameData.release(); }
    AiTableScope(const AiTableScope&) = delete;
    AiTableScope& operator=(const AiTableScope&) = delete;
};

// Adds an entity of class T to the world's table; the table owns it.
template <class T> T* addEntity(BrainTestWorld& world)
{
    return static_cast<T*>(world.table.addEntity(std::make_unique<T>()));
}

} // namespace braintest
