// One world tick over 1,000 and 5,000 entities, against a plain loop that
// calls one virtual operation on each of as many objects: what the tick's
// fixed passes (real-time, slow, entity pass and sweep, wind, match) cost
// beyond reaching every entity once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/world/World.h"

namespace {

// An actor whose per-tick work is a counter, so the passes themselves are measured.
class TickedActor : public kyv::Entity {
public:
    bool isActor() override { return true; }
    void update() override { ++updates; }
    void realTimeUpdate(float) override { ++updates; }
    int64_t updates = 0;
};

// The baseline's object: one virtual operation.
class Ticked {
public:
    virtual ~Ticked() = default;
    virtual void update() { ++updates; }
    int64_t updates = 0;
};

void BM_WorldTick(benchmark::State& state)
{
    kyv::World world;
    world.reset();
    for (int64_t i = 0; i < state.range(0); ++i)
        world.entities().addEntity(std::make_unique<TickedActor>());
    for (auto _ : state) {
        world.seedTick();
        world.tick();
        ++world.tickCount;
        world.worldTime = static_cast<float>(world.tickCount) * world.tickLength;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldTick)->Arg(1000)->Arg(5000);

void BM_VirtualLoopBaseline(benchmark::State& state)
{
    std::vector<std::unique_ptr<Ticked>> objects;
    for (int64_t i = 0; i < state.range(0); ++i)
        objects.push_back(std::make_unique<Ticked>());
    for (auto _ : state) {
        for (const std::unique_ptr<Ticked>& object : objects)
            object->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VirtualLoopBaseline)->Arg(1000)->Arg(5000);

} // namespace
