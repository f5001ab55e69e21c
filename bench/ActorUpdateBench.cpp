// The per-tick update of 1,000 living actors with no timer and no think due
// (goal: under 1 ms), against a plain loop that calls one virtual operation
// on each of 1,000 objects.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/actor/Actor.h"
#include "game/world/World.h"

namespace {

constexpr int64_t actorUpdateCount = 1000;

// The baseline's object: one virtual operation.
class PlainUpdated {
public:
    virtual ~PlainUpdated() = default;
    virtual void update() { ++updates; }
    int64_t updates = 0;
};

void BM_ActorUpdate(benchmark::State& state)
{
    kyv::World world;
    world.reset();
    world.gameTimeMs = 1000;
    std::vector<kyv::Actor*> actors;
    for (int64_t i = 0; i < actorUpdateCount; ++i) {
        auto* actor = static_cast<kyv::Actor*>(world.entities().addEntity(std::make_unique<kyv::Actor>()));
        actor->init();
        actor->setNextEngineThink(0.0f);
        // Alive, with the glow check far ahead: nothing is due.
        kyv::ActorStatus status = *actor->getStatus();
        status.hitPoints = 10;
        actor->setStatus(status);
        actors.push_back(actor);
    }
    for (kyv::Actor* actor : actors)
        actor->update(); // sets every glow check 10 s ahead of the clock
    for (auto _ : state) {
        for (kyv::Actor* actor : actors)
            actor->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * actorUpdateCount);
}
BENCHMARK(BM_ActorUpdate);

void BM_ActorUpdatePlainLoopBaseline(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainUpdated>> objects;
    for (int64_t i = 0; i < actorUpdateCount; ++i)
        objects.push_back(std::make_unique<PlainUpdated>());
    for (auto _ : state) {
        for (const std::unique_ptr<PlainUpdated>& object : objects)
            object->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * actorUpdateCount);
}
BENCHMARK(BM_ActorUpdatePlainLoopBaseline);

} // namespace
