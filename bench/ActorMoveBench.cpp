// One movement step of 200 walkers on open ground, each on a lane of its own
// (goal: a step, which runs one touch search of its own, within the time of
// ten touch searches), against 200 touch searches of a walker's footprint on
// the same map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game/core/Derived.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/TouchSearch.h"

namespace {

constexpr int32_t walkerCount = 200;
// World units a frame of the walk covers: short, so that a route lasts many steps.
constexpr float walkerStep = 0.02f;
constexpr float laneLength = 200.0f;

// A walker that plays a one-frame walk of fixed steps instead of a sprite's.
class BenchWalker : public kyv::Actor {
public:
    void setPosture(const halcyx::WideString& name, const halcyx::WideString& /*second*/) override
    {
        currentAction_ = name;
        if (name == kyv::actorname::Walk || name == kyv::actorname::Run)
            setFrameList({0}, {walkerStep});
        else
            setFrameList({}, {});
    }
    void makeReady(float z)
    {
        attributes_.final.derived.values[kyv::Derived::MaxHitPoints] = 30;
        attributes_.final.derived.values[kyv::Derived::MaxActionPoints] = 10;
        attributes_.final.derived.values[kyv::Derived::MaxCarryWeight] = 100;
        status_.hitPoints = 30;
        offset = halcyx::Vector3(-0.75f, 0.0f, -0.75f);
        box = halcyx::IntegerBox{{0, 0, 0}, {6, 14, 6}};
        position = halcyx::Vector3(4.0f, 0.0f, z);
        updateMapPlacement();
    }
    // Walks to the far end of its lane, or back.
    void walkOn()
    {
        const float x = position.x < laneLength * 0.5f ? laneLength : 4.0f;
        moveTo(halcyx::Vector3(x, 0.0f, position.z), false, 0.0f, 1.0f, false);
        while (route() != nullptr && !route()->finished)
            route()->continueSearch();
    }
};

// A world with one wide slab of ground, its top at height 0.
struct GroundWorld {
    GroundWorld()
    {
        world.reset();
        world.map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        ground.kind = halcyx::MapObjectCore::KindPlacedTile;
        ground.box = halcyx::IntegerBox{{0, -4, 0}, {1024, 0, 1024}};
        world.map().linkToCells(ground);
    }
    ~GroundWorld() { world.map().unlinkFromCells(ground); }
    kyv::World world;
    halcyx::MapObjectCore ground;
};

void BM_ActorMoveStep(benchmark::State& state)
{
    GroundWorld ground;
    std::vector<BenchWalker*> walkers;
    for (int32_t i = 0; i < walkerCount; ++i) {
        auto* walker = static_cast<BenchWalker*>(ground.world.entities().addEntity(std::make_unique<BenchWalker>()));
        walker->init();
        walker->makeReady(4.0f + static_cast<float>(i));
        walker->walkOn();
        walkers.push_back(walker);
    }
    for (auto _ : state) {
        for (BenchWalker* walker : walkers) {
            if (walker->route() == nullptr)
                walker->walkOn();
            walker->moveStep();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * walkerCount);
}
BENCHMARK(BM_ActorMoveStep);

void BM_ActorMoveTouchSearchBaseline(benchmark::State& state)
{
    GroundWorld ground;
    std::vector<kyv::Actor*> walkers;
    for (int32_t i = 0; i < walkerCount; ++i) {
        auto* walker = static_cast<BenchWalker*>(ground.world.entities().addEntity(std::make_unique<BenchWalker>()));
        walker->init();
        walker->makeReady(4.0f + static_cast<float>(i));
        walkers.push_back(walker);
    }
    int64_t found = 0;
    for (auto _ : state) {
        for (kyv::Actor* walker : walkers) {
            // The footprint of the walker's next step, as the step tests it.
            const halcyx::Integer3 a(walker->box.minimum.x + 1, walker->box.minimum.y, walker->box.minimum.z);
            const halcyx::Integer3 b(a.x + 6, a.y + 14, a.z + 6);
            halcyx::TouchSearch search(a, b, walker);
            search.anyKind = 1;
            search.fullHeight = 1;
            ground.world.map().runSearch(search);
            found += search.result != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * walkerCount);
}
BENCHMARK(BM_ActorMoveTouchSearchBaseline);

} // namespace
