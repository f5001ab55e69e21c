// The built-in demo mission's world tick with its computer brains awake,
// against the same world's tick with every brain asleep, in the same run:
// what the brains' thinking (target scans, lines of sight, routes) adds to a
// tick. Each benchmark opens the mission afresh and times its first ticks,
// run as the game's frames run them. Goal: the awake tick within 3 x the
// asleep one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/LocalTickGate.h"
#include "game/world/SpawnDriver.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

constexpr int32_t demoTicks = 400;

// The demo mission open in a fresh current world on the build's content.
class DemoMission {
public:
    explicit DemoMission(bool brainsAsleep)
    {
        halcyx::setReportSink([](const char*) {});
        kyv::World::clearMessageQueue();
        kyv::registerEntityClasses();
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(KYV_BENCH_DATA_DIR "/core"));
        kyv::language.load(halcyx::WideString("locale"));
        ready = kyv::gameData.load();
        kyv::World::current = std::make_unique<kyv::World>();
        world().reset();
        if (ready)
            world().openMission(halcyx::WideString("missions/demo/demo.mis"), true, nullptr);
        ready = ready && !world().players.empty() && seatSquad();
        if (!brainsAsleep)
            return;
        kyv::EntityTable& table = world().entities();
        for (uint32_t i = 0; i < table.slotCount(); ++i) {
            kyv::Entity* entity = table.slot(i).entity;
            if (entity != nullptr && entity != &table.nullEntity())
                entity->setSleeping(true);
        }
    }
    ~DemoMission()
    {
        kyv::World::current.reset();
        kyv::World::clearMessageQueue();
        kyv::gameData.release();
        halcyx::fileManager.setSearchPath(halcyx::WideString());
        halcyx::setReportSink(nullptr);
    }
    DemoMission(const DemoMission&) = delete;
    DemoMission& operator=(const DemoMission&) = delete;

    kyv::World& world() { return *kyv::World::current; }

    // One tick, as a frame of the game runs it through a local gate.
    void tick()
    {
        struct OneTickGate : kyv::LocalTickGate {
            int32_t last = 0;
            bool canRunTick(const kyv::World& w) override { return w.tickCount < last && LocalTickGate::canRunTick(w); }
        } gate;
        gate.last = world().tickCount + 1;
        frameMs_ += 100;
        world().updateFrame(frameMs_, &gate, nullptr);
    }

    bool ready = false;

private:
    // Seats one player with the demo squad in the mission's first seat, as a single-player game does.
    bool seatSquad()
    {
        kyv::SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        for (const char* name : {"entities/squad/demo/soldier_1.ent", "entities/squad/demo/soldier_2.ent",
                                 "entities/squad/demo/soldier_3.ent"}) {
            halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(halcyx::WideString(name), halcyx::openRead);
            if (!file)
                return false;
            local.squad.push_back(file);
        }
        std::vector<kyv::SpawnParticipant> participants{local};
        return kyv::SpawnDriver::run(world(), kyv::GameOptions(), false, participants) == 0;
    }

    int64_t frameMs_ = 0;
};

void runDemoTicks(benchmark::State& state, bool brainsAsleep)
{
    DemoMission mission(brainsAsleep);
    if (!mission.ready) {
        state.SkipWithError("the demo mission did not open");
        return;
    }
    for (auto _ : state)
        mission.tick();
    state.counters["ticks"] = static_cast<double>(mission.world().tickCount);
    state.SetItemsProcessed(state.iterations());
}

void BM_DemoTickBrainsAwake(benchmark::State& state)
{
    runDemoTicks(state, false);
}
BENCHMARK(BM_DemoTickBrainsAwake)->Iterations(demoTicks)->Unit(benchmark::kMicrosecond);

void BM_DemoTickBrainsAsleep(benchmark::State& state)
{
    runDemoTicks(state, true);
}
BENCHMARK(BM_DemoTickBrainsAsleep)->Iterations(demoTicks)->Unit(benchmark::kMicrosecond);

} // namespace
